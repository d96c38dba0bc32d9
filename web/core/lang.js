// The interface language. Every screen is written in Japanese; for the other
// languages the visible text is rewritten after drawing, by exact-text dictionaries
// and ordered pattern rules. Papers and stored values always stay Japanese.
// Each screen adds its own entries from a dictionary file in its own folder through
// i18nTexts, i18nRules and i18nToasts; this file only holds the machinery.

/** The current interface language code. */
var LANG = 'ja';

/** Set while a language switch redraws the screen, so render does not translate twice. */
var SKIP_SCOPE_LANG = false;

const LANG_ORDER = Object.freeze(['ja', 'zh', 'en', 'ko', 'vi']);
const HTML_LANG = Object.freeze({ ja: 'ja', zh: 'zh-CN', en: 'en', ko: 'ko-KR', vi: 'vi-VN' });
const DOC_TITLE = Object.freeze({
  ja: 'ORBELA株式会社 業務管理システム',
  zh: 'ORBELA株式会社 业务管理系统',
  en: 'ORBELA Business Suite',
  ko: 'ORBELA 주식회사 업무 관리 시스템',
  vi: 'Hệ thống quản lý kinh doanh ORBELA',
});
const LANG_BTN = Object.freeze({ ja: '日', zh: '中', en: 'EN', ko: '한', vi: 'VI' });
const LANG_LABEL = Object.freeze({ ja: '日本語', zh: '中文', en: 'English', ko: '한국어', vi: 'Tiếng Việt' });
const LANG_TOAST = Object.freeze({
  ja: '表示言語：日本語',
  zh: '表示言語：中文（帳票は日本語のまま）',
  en: 'Language: English (documents stay Japanese)',
  ko: '표시 언어: 한국어(문서는 일본어 유지)',
  vi: 'Ngôn ngữ: Tiếng Việt (chứng từ giữ tiếng Nhật)',
});
const EN_MON = Object.freeze(['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec']);
const EN_WEEKDAY = Object.freeze(['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat']);

/** Exact Japanese text → translation, one map per language other than Japanese. */
const I18N = { zh: new Map(), en: new Map(), ko: new Map(), vi: new Map() };
/** Ordered [pattern, replacement] pairs per language; the first match wins. */
const I18N_RULES = { zh: [], en: [], ko: [], vi: [] };
/** Japanese toast message → { zh, en, ko, vi }. */
const TOAST_I18N = new Map();
/** Source text → its result, per language, for this page load and language. */
const TR_CACHE = { zh: new Map(), en: new Map(), ko: new Map(), vi: new Map() };

/**
 * Names, amounts and numbers pass through here too: past this many distinct texts a
 * language's cache starts over, so it cannot grow with everything ever shown.
 */
const TR_CACHE_MAX = 6000;

/** Only a text holding kana, kanji or full-width forms can be Japanese to translate. */
const JA_CHAR = /[\u3000-\u30ff\u3400-\u9fff\uf900-\ufaff\uff00-\uffef]/;

/** Adds exact-text entries: { 'Japanese text': { zh, en, ko, vi } }; a later entry wins. */
function i18nTexts(table) {
  for (const ja of Object.keys(table)) {
    const t = table[ja];
    for (const lang of ['zh', 'en', 'ko', 'vi']) {
      if (t[lang] != null && t[lang] !== '') I18N[lang].set(ja, t[lang]);
    }
  }
}

/** Appends pattern rules to a language's list, in order: [[regex, replacement], ...]. */
function i18nRules(lang, rules) {
  const list = I18N_RULES[lang];
  if (!list) return;
  for (const r of rules) list.push(r);
}

/** Adds toast messages: { 'Japanese message': { zh, en, ko, vi } }, merged per language. */
function i18nToasts(table) {
  for (const ja of Object.keys(table)) {
    const had = TOAST_I18N.get(ja) || {};
    TOAST_I18N.set(ja, Object.assign({}, had, table[ja]));
  }
}

/** The argument for the current language; Korean and Vietnamese fall back to Japanese. */
function obL(ja, zh, en, ko, vi) {
  const pick = { ja, zh, en, ko, vi }[LANG];
  return pick == null || pick === '' ? ja : pick;
}

/** Empties the four caches. */
function clearTrCache() {
  for (const lang of Object.keys(TR_CACHE)) TR_CACHE[lang].clear();
}

/** The first rule that matches, applied to its first match; null when none does. */
function applyRules(text, rules) {
  for (const [re, repl] of rules) {
    const m = re.exec(text);
    if (!m) continue;
    const out = typeof repl === 'function'
      ? repl(...m.slice(1))
      : repl.replace(/\$(\d)/g, (_, n) => (m[Number(n)] == null ? '' : m[Number(n)]));
    return text.slice(0, m.index) + out + text.slice(m.index + m[0].length);
  }
  return null;
}

/**
 * The translation of one text in the current language (or the given tables): the
 * dictionary's entry, else the first matching rule, else the text unchanged.
 */
function trText(text, dict, rules) {
  const lang = LANG;
  const cache = TR_CACHE[lang];
  if (!cache || !text || !JA_CHAR.test(text)) return text;
  const own = dict === undefined && rules === undefined;
  if (own) {
    const hit = cache.get(text);
    if (hit !== undefined) return hit;
  }
  const d = dict || I18N[lang];
  let out = d instanceof Map ? d.get(text) : Object.prototype.hasOwnProperty.call(d, text) ? d[text] : undefined;
  if (out === undefined) {
    const ruled = applyRules(text, rules || I18N_RULES[lang]);
    out = ruled == null ? text : ruled;
  }
  if (own) {
    if (cache.size >= TR_CACHE_MAX) cache.clear();
    cache.set(text, out);
  }
  return out;
}

/** A toast message in the interface language: its own entry, else dictionary and rules. */
function toastText(msg) {
  if (LANG === 'ja') return msg;
  const own = TOAST_I18N.get(msg);
  if (own && own[LANG]) return own[LANG];
  return trText(msg);
}

/** Apr 1, 2026, and with the weekday asked for, Apr 1, 2026 (Wed). */
function obEnDate(y, m, d, withWeekday) {
  const base = EN_MON[Number(m) - 1] + ' ' + Number(d) + ', ' + Number(y);
  if (!withWeekday) return base;
  const wd = new Date(Number(y), Number(m) - 1, Number(d), 12).getDay();
  return base + ' (' + EN_WEEKDAY[wd] + ')';
}

/**
 * Appends rules given as rows [regex, zh, en, ko, vi] (a replacement, or null where a
 * language has no rule), keeping the rows' order in every language.
 */
function i18nRuleRows(rows) {
  const langs = ['zh', 'en', 'ko', 'vi'];
  for (const row of rows) {
    langs.forEach((lang, i) => {
      const repl = row[i + 1];
      if (repl != null) I18N_RULES[lang].push([row[0], repl]);
    });
  }
}

/** Exact-text entries given as rows [ja, zh, en, ko, vi]; compact for long dictionaries. */
function i18nRows(rows) {
  const table = {};
  for (const [ja, zh, en, ko, vi] of rows) table[ja] = { zh, en, ko, vi };
  i18nTexts(table);
}
