// Reading and writing numbers, amounts and HTML text.

const NUM_TEXT = /^[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?$/;

/**
 * Number read from typed text: "¥", commas, white space and "円" removed, full-width
 * digits made ASCII, then plain decimal notation (sign, decimals, exponent); anything
 * else is 0. Full-width commas and minus signs are not converted.
 * @returns {number}
 */
function parseNum(v) {
  if (typeof v === 'number') return Number.isFinite(v) ? v : 0;
  if (v == null) return 0;
  const s = String(v)
    .replace(/[¥,\s円]/g, '')
    .replace(/[０-９]/g, (c) => String.fromCharCode(c.charCodeAt(0) - 0xfee0));
  if (!NUM_TEXT.test(s)) return 0;
  const n = Number(s);
  return Number.isFinite(n) ? n : 0;
}

/**
 * Rounds half up to a whole number, after cutting the float noise of a product
 * (1.5 × 333 is 499.5 and gives 500; 4.35 × 100 is 434.99999999999994 and gives 435).
 */
function roundHalfUp(x) {
  // Whole numbers (most products of a quantity and a yen price) need no rounding.
  if (Number.isInteger(x)) return x === 0 ? 0 : x;
  if (!Number.isFinite(x)) return 0;
  const r = Math.round(Number(x.toPrecision(15)));
  return r === 0 ? 0 : r; // no -0
}

/** The value as a whole number with Japanese digit grouping: 1234567.5 -> "1,234,568". */
function num(v) {
  const n = roundHalfUp(parseNum(v));
  const digits = String(Math.abs(n)).replace(/\B(?=(\d{3})+(?!\d))/g, ',');
  return n < 0 ? '-' + digits : digits;
}

/** Amount with the yen sign: "¥1,234". */
function yen(v) {
  return '¥' + num(v);
}

/** The value as text, left-padded with zeros to the length (default 2). */
function pad(v, len) {
  const s = v == null ? '' : String(v);
  const n = len == null ? 2 : len;
  return s.length >= n ? s : '0'.repeat(n - s.length) + s;
}

const ESC_MAP = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };

/** Text safe inside HTML (element content and quoted attributes). */
function esc(v) {
  if (v == null) return '';
  return String(v).replace(/[&<>"']/g, (c) => ESC_MAP[/** @type {'&'} */ (c)]);
}

const KANJI_DIGITS = ['', '一', '二', '三', '四', '五', '六', '七', '八', '九'];
const KANJI_PLACES = ['千', '百', '十', ''];
const KANJI_GROUPS = ['', '万', '億', '兆'];

/**
 * An amount in kanji numerals: 140800 -> "十四万八百". Sign and fraction are dropped;
 * 0 is "零". A digit 1 in the thousands, hundreds or tens place written first in its
 * group is written as the place sign alone (111 -> 百一十一). Up to 10^16 − 1.
 */
function kanjiNum(v) {
  const n = Math.trunc(Math.abs(parseNum(v)));
  if (n === 0) return '零';
  const text = String(n); // plain digits below 10^21
  const groups = [];
  for (let end = text.length; end > 0; end -= 4) groups.push(text.slice(Math.max(0, end - 4), end).padStart(4, '0'));
  let out = '';
  for (let g = groups.length - 1; g >= 0; g--) {
    const digits = groups[g];
    if (digits === '0000') continue;
    let first = true;
    for (let p = 0; p < 4; p++) {
      const d = digits.charCodeAt(p) - 48;
      if (d === 0) continue;
      out += (d === 1 && first && p < 3 ? '' : KANJI_DIGITS[d]) + KANJI_PLACES[p];
      first = false;
    }
    out += KANJI_GROUPS[g] || '';
  }
  return out;
}

/** "金 " + kanji amount + "円也". */
function kanjiAmount(v) {
  return '金 ' + kanjiNum(v) + '円也';
}
