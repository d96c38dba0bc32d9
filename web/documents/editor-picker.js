// The item picker of the document editor: search the items by keyword, category and
// rate, and add one as a line priced for the draft's customer.

const PICKER_MAX = 60;
const PICKER_RATES = Object.freeze([['', 'すべて'], ['10', '10%'], ['8', '8%（軽減）'], ['0', '非課税']]);

/** The picker's filters; reset each time it opens. */
var PICKER = { q: '', cat: '', rate: '' };

/**
 * The items' search texts, normalised once per opening of the picker rather than on
 * every keystroke: [item, text] in stored order. Null until built, just after opening.
 * @type {[any, string][] | null}
 */
var PICKER_TEXTS = null;

function pickerTexts() {
  if (!PICKER_TEXTS) {
    PICKER_TEXTS = coll('items').filter((it) => it && it.id)
      .map((it) => [it, norm([it.code, it.name, it.spec, it.cat].map((v) => (v == null ? '' : v)).join(' '))]);
  }
  return PICKER_TEXTS;
}

/** The items that match the filters, in stored order. */
function pickerMatches() {
  const q = norm(PICKER.q);
  const keep = (it) => (!PICKER.cat || it.cat === PICKER.cat) &&
    (!PICKER.rate || String(it.rate == null ? 10 : it.rate) === PICKER.rate);
  if (!q) return coll('items').filter((it) => it && it.id && keep(it));
  return pickerTexts().filter(([it, text]) => text.includes(q) && keep(it)).map(([it]) => it);
}

function pickerRowHTML(it, customerId) {
  const prices = it.prices && typeof it.prices === 'object' ? it.prices : {};
  const remembered = !!customerId && Object.prototype.hasOwnProperty.call(prices, customerId);
  const rate = Number(it.rate == null ? 10 : it.rate);
  return '<tr><td><b>' + esc(it.name) + '</b>' + (it.spec ? '<div class="pk-spec">' + esc(it.spec) + '</div>' : '') + '</td>' +
    '<td>' + esc(it.cat || '') + '</td>' +
    // The same price itemPriceFor gives, read from the row's own record: no look-up per row.
    '<td class="r">' + yen(parseNum(remembered ? prices[customerId] : it.price)) + (remembered ? '<div class="pk-memo">実績単価</div>' : '') + '</td>' +
    '<td>' + (rate === 0 ? '非課税' : esc(String(rate)) + '%') + '</td>' +
    `<td><button type="button" class="btn sm primary" data-act="pickItemToEditor" data-id="${esc(it.id)}">追加</button></td></tr>`;
}

/** The table of the first matches and their count. */
function pickerListHTML() {
  const all = pickerMatches();
  const customerId = EDIT ? EDIT.data.customerId : '';
  const rows = all.slice(0, PICKER_MAX).map((it) => pickerRowHTML(it, customerId)).join('');
  return '<table class="tbl pk-table"><thead><tr><th>商品名／仕様</th><th>分類</th><th>単価</th><th>税率</th><th></th></tr></thead>' +
    '<tbody>' + (rows || '<tr><td colspan="5" class="pk-none">該当する商品がありません</td></tr>') + '</tbody></table>' +
    '<div class="pk-count">' + all.length + '件（最大' + PICKER_MAX + '件表示）</div>';
}

/** One filter changed: the list is drawn again. */
function pickerFilter(key, value) {
  PICKER[/** @type {'q'} */ (key)] = value == null ? '' : String(value);
  const el = document.getElementById('pickerList');
  if (el) {
    el.innerHTML = pickerListHTML();
    applyLangScope(el);
  }
}

function pickerFiltersHTML() {
  const cats = itemCats().map((c) => `<option value="${esc(c)}">${esc(c)}</option>`).join('');
  const rates = PICKER_RATES.map(([v, l]) => `<option value="${v}">${l}</option>`).join('');
  return '<div class="pk-filters">' +
    '<label>キーワード<input type="text" data-pk="q" placeholder="商品名・仕様・分類"></label>' +
    `<label>分類<select data-pk="cat"><option value="">すべて</option>${cats}</select></label>` +
    `<label>税率<select data-pk="rate">${rates}</select></label></div>`;
}

/** The item search dialog of the editor. */
function openItemPicker() {
  PICKER = { q: '', cat: '', rate: '' };
  PICKER_TEXTS = null;
  setTimeout(pickerTexts, 0); // ready before the first keystroke, without delaying the dialog
  openForm({
    title: '商品を検索して明細に追加',
    wide: true,
    submitText: '閉じる',
    html: pickerFiltersHTML() + `<div id="pickerList">${pickerListHTML()}</div>`,
    onMount: (box) => {
      for (const el of $$('[data-pk]', box)) {
        el.addEventListener(el.tagName === 'SELECT' ? 'change' : 'input', () => pickerFilter(el.getAttribute('data-pk'), el.value));
      }
    },
  });
}

/** The picker's "追加": the item as a new line of the open draft. */
function pickItemToEditor(itemId) {
  const it = itemOf(itemId);
  if (!it || !EDIT) return;
  EDIT.data.lines.push({
    id: uid('ln'), itemId: it.id, name: it.name || '', spec: it.spec || '', cat: it.cat || '', unit: it.unit || '',
    rate: lineRate(it), qty: 1, disc: 0, price: itemPriceFor(it.id, EDIT.data.customerId),
  });
  renderLineTable();
  closeModal();
  toast('「' + (it.name || '') + '」を明細に追加しました', 'ok');
}

Object.assign(ACTIONS, {
  openItemPicker: () => openItemPicker(),
  pickItemToEditor: (id) => pickItemToEditor(id),
});
