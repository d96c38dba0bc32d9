// The interface language. The page is written in Japanese; until the translation
// layer is part of the page, every text is shown as written and these functions do
// what they do for Japanese. The translation layer replaces this file.

/** The current interface language code. */
var LANG = 'ja';

/** Set while a language switch redraws the screen, so render does not translate twice. */
var SKIP_SCOPE_LANG = false;

/** The argument for the current language; Korean and Vietnamese fall back to Japanese. */
function obL(ja, zh, en, ko, vi) {
  const pick = { ja, zh, en, ko, vi }[LANG];
  return pick == null || pick === '' ? ja : pick;
}

/** A toast message in the interface language. */
function toastText(msg) {
  return msg;
}

/** Translates the texts under a root element; nothing to do in Japanese. */
function applyLangScope(root) {
  return root;
}

/** Brings the whole page to the interface language: in Japanese, the date chip. */
function applyLang() {
  const chip = document.getElementById('chipToday');
  if (chip) chip.textContent = todayChipText();
}

/** Records the frame's Japanese texts before any translation; none to keep in Japanese. */
function snapshotStatic() {}

/** The top-bar language button's text. */
function updateLangBtn() {
  const el = document.getElementById('langBtnTxt');
  if (el) el.textContent = '日';
}

/** The language stored in the document, when this page can show it: so far only Japanese. */
function langAtBoot(code) {
  LANG = 'ja'; // a stored other code waits for the translation layer
  document.documentElement.lang = 'ja';
  document.title = 'ORBELA株式会社 業務管理システム';
}
