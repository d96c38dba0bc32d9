// Translating the drawn page, and switching the language. Texts are rewritten node
// by node with nodeValue and setAttribute, never as markup: a translated sentence
// can carry a customer's name.

/** The frame's text nodes with their Japanese text, recorded once at boot. */
const STATIC_NODES = [];
/** The frame's elements that carry a title or placeholder. */
const STATIC_ATTRS = [];
/** The frame parts whose texts are written in the page's markup. */
const STATIC_ROOTS = ['sideNav', 'tabBar', 'menuSheet', 'topbar', 'loginRoot', 'resetRoot'];
const LANG_ATTRS = ['placeholder', 'title'];
/** Text nodes this page translated, with what it wrote: a second pass leaves them be. */
let TR_WRITTEN = new WeakMap();
/** Element → { attribute: [Japanese, translation written] }, to put the Japanese back. */
let TR_ATTRS = new WeakMap();

/** Records the frame's Japanese texts, before anything is translated. */
function snapshotStatic() {
  if (STATIC_NODES.length) return;
  for (const id of STATIC_ROOTS) {
    const root = document.getElementById(id);
    if (!root) continue;
    const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    for (let n = walker.nextNode(); n; n = walker.nextNode()) {
      if (n.nodeValue.trim()) STATIC_NODES.push([n, n.nodeValue]);
    }
    for (const el of root.querySelectorAll('[title],[placeholder]')) STATIC_ATTRS.push(el);
  }
}

/** Whether an element's subtree is left as written: papers, scripts, typed text. */
function keepsOwnText(el) {
  const tag = el.tagName;
  if (tag === 'SCRIPT' || tag === 'STYLE' || tag === 'TEXTAREA') return true;
  const cls = el.classList;
  return !!cls && (cls.contains('paper') || cls.contains('r80'));
}

/** The translation of one attribute of an element, when it has one to translate. */
function translateAttrs(el) {
  for (const a of LANG_ATTRS) {
    const v = el.getAttribute(a);
    if (!v) continue;
    const had = TR_ATTRS.get(el);
    if (had && had[a] && had[a][1] === v) continue;
    const t = v.trim();
    const out = trText(t);
    if (out === t) continue;
    el.setAttribute(a, out);
    const seen = TR_ATTRS.get(el) || {};
    seen[a] = [v, out];
    TR_ATTRS.set(el, seen);
  }
}

/** Puts back the Japanese of attributes still holding what translation wrote there. */
function restoreAttrs(el) {
  const seen = TR_ATTRS.get(el);
  if (!seen) return;
  for (const a of Object.keys(seen)) if (el.getAttribute(a) === seen[a][1]) el.setAttribute(a, seen[a][0]);
  TR_ATTRS.delete(el);
}

function translateTextNode(n) {
  const raw = n.nodeValue;
  if (TR_WRITTEN.get(n) === raw) return;
  const t = raw.trim();
  if (!t) return;
  const out = trText(t);
  if (out === t) return;
  const lead = raw.length - raw.trimStart().length;
  const val = raw.slice(0, lead) + out + raw.slice(lead + t.length);
  n.nodeValue = val;
  TR_WRITTEN.set(n, val);
}

function translateTree(el) {
  for (let n = el.firstChild; n; n = n.nextSibling) {
    if (n.nodeType === 3) translateTextNode(n);
    else if (n.nodeType === 1) {
      const child = /** @type {Element} */ (n);
      if (keepsOwnText(child)) {
        // a text area's content is what the user typed; its hint is ours
        if (child.tagName === 'TEXTAREA') translateAttrs(child);
        continue;
      }
      if (child.tagName === 'OPTION' && !child.hasAttribute('value')) child.setAttribute('value', child.textContent.trim());
      if (child.hasAttribute('title') || child.hasAttribute('placeholder')) translateAttrs(child);
      translateTree(child);
    }
  }
}

/** Translates the texts, placeholders and titles under a root, outside printed pages. */
function applyLangScope(root) {
  if (LANG === 'ja' || !root || !TR_CACHE[LANG]) return root;
  if (root.nodeType === 1 && keepsOwnText(root)) return root;
  if (root.nodeType === 1 && (root.hasAttribute('title') || root.hasAttribute('placeholder'))) translateAttrs(root);
  translateTree(root);
  return root;
}

/** Brings the whole page to the interface language, from the frame's Japanese. */
function applyLang() {
  for (const [n, ja] of STATIC_NODES) n.nodeValue = ja;
  for (const el of STATIC_ATTRS) restoreAttrs(el);
  const chip = document.getElementById('chipToday');
  if (chip) chip.textContent = todayChipText();
  if (LANG === 'ja') return;
  applyLangScope(document.body);
}

/** Page language attribute and window title of the current language. */
function markPageLang() {
  document.documentElement.lang = HTML_LANG[LANG] || 'ja';
  document.title = DOC_TITLE[LANG] || DOC_TITLE.ja;
  linkWebFonts();
  paintVersionTitle();
}

/** The language stored in the document, when it is one of ours; Japanese otherwise. */
function langAtBoot(code) {
  LANG = LANG_ORDER.includes(code) ? code : 'ja';
  clearTrCache();
  markPageLang();
}

/** The top-bar language button's text. */
function updateLangBtn() {
  const el = document.getElementById('langBtnTxt');
  if (el) el.textContent = LANG_BTN[LANG] || '日';
}

/** Switches the interface language, stores it for every device and redraws. */
function setLang(code) {
  if (!LANG_ORDER.includes(code)) return;
  LANG = code;
  clearTrCache();
  TR_WRITTEN = new WeakMap();
  if (!S.meta || typeof S.meta !== 'object') S.meta = {};
  S.meta.lang = code;
  markPageLang();
  updateLangBtn();
  save();
  SKIP_SCOPE_LANG = true;
  try {
    render();
  } finally {
    SKIP_SCOPE_LANG = false;
  }
  applyLang();
  const cards = pageFn('setLoginTexts');
  if (cards) cards();
  updateLangBtn();
}

/** The language menu's buttons, the current language marked. */
function langPopHTML() {
  return LANG_ORDER.map((code) => '<button type="button" data-act="pickLang" data-val="' + code + '">' +
    (code === LANG ? '● ' : '') + esc(LANG_LABEL[code]) + '</button>').join('');
}

function openLangMenu() {
  const pop = document.getElementById('langPop');
  if (!pop) return;
  if (!pop.hidden) {
    closeLangMenu();
    return;
  }
  pop.innerHTML = langPopHTML();
  pop.hidden = false;
}

function closeLangMenu() {
  const pop = document.getElementById('langPop');
  if (!pop || pop.hidden) return;
  pop.hidden = true;
  pop.innerHTML = '';
}

/** A choice from the language menu: switch, then say so in the new language. */
function pickLang(code) {
  closeLangMenu();
  if (!LANG_ORDER.includes(code)) return;
  setLang(code);
  toast(LANG_TOAST[code], 'ok');
}

Object.assign(ACTIONS, {
  openLangMenu: () => openLangMenu(),
  pickLang: (id, val) => pickLang(val),
});
