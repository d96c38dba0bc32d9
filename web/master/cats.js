// The editable name lists of the data document (item categories, equipment
// categories, units) and the choose-or-type field that picks from them.

const CAT_DEFAULTS = Object.freeze({ item: DEFAULT_ITEM_CATS, equip: DEFAULT_EQUIP_CATS, unit: DEFAULT_UNITS });
const PICK_NEW = '__new__';

/**
 * The three lists, each reset to its default when missing or empty. Before the data
 * document is loaded, fresh copies of the defaults.
 * @returns {{item: string[], equip: string[], unit: string[]}}
 */
function catsStore() {
  if (!S) return { item: DEFAULT_ITEM_CATS.slice(), equip: DEFAULT_EQUIP_CATS.slice(), unit: DEFAULT_UNITS.slice() };
  if (!S.cats || typeof S.cats !== 'object' || Array.isArray(S.cats)) S.cats = {};
  for (const k of /** @type {('item'|'equip'|'unit')[]} */ (['item', 'equip', 'unit'])) {
    if (!Array.isArray(S.cats[k]) || !S.cats[k].length) S.cats[k] = CAT_DEFAULTS[k].slice();
  }
  return S.cats;
}

// Copies: callers add their own entries to what they get (the editor's item groups).
function itemCats() { return catsStore().item.slice(); }
function equipCats() { return catsStore().equip.slice(); }
function unitOpts() { return catsStore().unit.slice(); }

/** Appends a new name to a list (kind item, equip or unit); blanks and known names are ignored. */
function rememberCat(kind, value) {
  const v = value == null ? '' : String(value).trim();
  if (!v) return;
  const list = catsStore()[/** @type {'item'} */ (kind)];
  if (list && !list.includes(v)) list.push(v);
}

/**
 * A drop-down over the options with a last entry for typing a new value, and the
 * hidden text input (name + "New") that entry shows.
 * @param {string} name @param {string} value @param {string[]} options @param {string} [placeholder]
 */
function pickField(name, value, options, placeholder) {
  const cur = value == null ? '' : String(value);
  const seen = new Set();
  const names = [];
  if (cur && !(options || []).includes(cur)) { names.push(cur); seen.add(cur); }
  for (const o of options || []) {
    const v = o == null ? '' : String(o);
    if (!v || seen.has(v)) continue;
    seen.add(v);
    names.push(v);
  }
  const opts = names.map((v) => `<option value="${esc(v)}"${v === cur ? ' selected' : ''}>${esc(v)}</option>`).join('');
  return `<div class="pick-field"><select name="${esc(name)}" data-pick="1">${opts}` +
    `<option value="${PICK_NEW}">＋ 新規入力（自由入力）</option></select>` +
    `<input type="text" name="${esc(name)}New" data-pick-new="1" class="pick-new" hidden ` +
    `placeholder="${esc(placeholder || '新しい値を入力')}"></div>`;
}

/** The drop-down changed: the typing input shows for the new-value entry, else hides and clears. */
function pickToggle(sel) {
  const input = sel && sel.parentElement ? sel.parentElement.querySelector('[data-pick-new]') : null;
  if (!input) return;
  if (sel.value === PICK_NEW) {
    input.hidden = false;
    input.focus();
  } else {
    input.hidden = true;
    input.value = '';
  }
}

/** The typing input was left: a non-blank value becomes an option (before the last) and is chosen. */
function pickCommit(input) {
  const sel = input && input.parentElement ? input.parentElement.querySelector('select[data-pick]') : null;
  const v = String(input.value || '').trim();
  if (!sel || !v) return;
  let opt = Array.from(sel.options).find((o) => o.value === v);
  if (!opt) {
    opt = document.createElement('option');
    opt.value = v;
    opt.textContent = v;
    sel.insertBefore(opt, sel.options[sel.options.length - 1]);
  }
  sel.value = v;
  input.hidden = true;
  input.value = '';
}

/** The field's value from form data: the choice, or the typed text while "new" is chosen. */
function pickVal(data, name) {
  const v = String(data.get(name) == null ? '' : data.get(name)).trim();
  if (v !== PICK_NEW) return v;
  return String(data.get(name + 'New') == null ? '' : data.get(name + 'New')).trim();
}

// Bound once at the document, so every form that draws a pickField works without binding.
if (typeof document !== 'undefined' && document.addEventListener) {
  document.addEventListener('change', (e) => {
    const el = /** @type {any} */ (e.target);
    if (el && el.matches && el.matches('select[data-pick]')) pickToggle(el);
  });
  document.addEventListener('focusout', (e) => {
    const el = /** @type {any} */ (e.target);
    if (el && el.matches && el.matches('input[data-pick-new]')) pickCommit(el);
  });
}
