// Reading a bank statement: splitting the CSV, reading its dates and amounts, guessing
// which column is which, and storing its credit rows as bank rows. Japanese banks write
// 和暦 dates, ▲ for minus, full-width digits, and a separate withdrawal column.

/** Screen state of the receivables screen (page memory only). */
var RECV = { tab: 'open', sel: {}, rows: [], header: [], map: { date: -1, amount: -1, desc: -1, io: -1 }, srcName: '' };

/** The bank rows (created empty when missing). */
function bankOf() {
  if (!Array.isArray(S.bank)) S.bank = [];
  return S.bank;
}

/**
 * Rows of cells of a CSV or TSV text; rows whose cells are all blank are dropped.
 * Lines without quotes (most of a bank statement) are split whole; a line with a
 * quote is scanned for quotes, delimiters and line ends, and its cells are cut out
 * in pieces, across line breaks when a quoted cell holds some.
 */
function parseCSVText(text) {
  let s = String(text == null ? '' : text);
  if (s.charCodeAt(0) === 0xfeff) s = s.slice(1);
  const nl = s.indexOf('\n');
  const first = nl < 0 ? s : s.slice(0, nl);
  const delim = first.split('\t').length > first.split(',').length ? '\t' : ',';
  const D = delim.charCodeAt(0);
  /** @type {string[][]} */
  const rows = [];
  const keep = (row) => { if (row.some((c) => c.trim() !== '')) rows.push(row); };
  let pos = 0;
  while (pos < s.length) {
    let end = s.indexOf('\n', pos);
    if (end < 0) end = s.length;
    const q = s.indexOf('"', pos);
    if (q < 0 || q > end) {
      const line = s.slice(pos, end);
      keep((line.includes('\r') ? line.replace(/\r/g, '') : line).split(delim));
      pos = end + 1;
      continue;
    }
    const row = [];
    let cell = '';
    let quoted = false;
    let from = pos;
    let i = pos;
    for (; i < s.length; i++) {
      const c = s.charCodeAt(i);
      if (quoted) {
        if (c !== 34) continue;
        cell += s.slice(from, i);
        // Two quotes inside quotes are one quote.
        if (s.charCodeAt(i + 1) === 34) { cell += '"'; i++; } else quoted = false;
        from = i + 1;
      } else if (c === 34) {
        cell += s.slice(from, i);
        quoted = true;
        from = i + 1;
      } else if (c === D) {
        row.push(cell + s.slice(from, i));
        cell = '';
        from = i + 1;
      } else if (c === 10) break;
      else if (c === 13) {
        cell += s.slice(from, i);
        from = i + 1;
      }
    }
    row.push(cell + s.slice(from, i));
    keep(row);
    pos = i + 1;
  }
  return rows;
}

/** First year of each Japanese era, by its letter and its name. */
const ERA_START = Object.freeze({ R: 2018, 令和: 2018, H: 1988, 平成: 1988, S: 1925, 昭和: 1925 });
const ERA_DATE = /(令和|平成|昭和|[RHS])\s*(\d{1,2}|元)\s*[./\-年]\s*(\d{1,2})\s*[./\-月]\s*(\d{1,2})/i;
const YMD_DATE = /(\d{4})\s*[./\-年]\s*(\d{1,2})\s*[./\-月]\s*(\d{1,2})/;

function plainYmd(y, m, d) {
  const mm = Number(m);
  const dd = Number(d);
  if (!(mm >= 1 && mm <= 12 && dd >= 1 && dd <= 31)) return '';
  return y + '-' + pad(mm) + '-' + pad(dd);
}

const PLAIN_DATE = /^(\d{4})[./-](\d{1,2})[./-](\d{1,2})$/;

/** Dates read, by cell text: a statement repeats each day's date on many rows. */
const NORM_DATE_SEEN = new Map();

/** ISO date of a statement's date cell ("2024/4/5", "2024年4月5日", "20240405", "R6.4.5", "令和6年4月5日"); "" when unreadable. */
function normDate(value) {
  const raw = String(value == null ? '' : value).trim();
  let iso = NORM_DATE_SEEN.get(raw);
  if (iso === undefined) {
    if (NORM_DATE_SEEN.size >= 4096) NORM_DATE_SEEN.clear();
    iso = readDate(raw);
    NORM_DATE_SEEN.set(raw, iso);
  }
  return iso;
}

function readDate(raw) {
  const plain = PLAIN_DATE.exec(raw);
  if (plain) return plainYmd(plain[1], plain[2], plain[3]);
  const v = raw.normalize('NFKC');
  const ymd = plainYmd;
  let m = YMD_DATE.exec(v);
  if (m) return ymd(m[1], m[2], m[3]);
  m = ERA_DATE.exec(v);
  if (m) {
    const start = ERA_START[m[1].length === 1 ? m[1].toUpperCase() : m[1]];
    return ymd(String(start + (m[2] === '元' ? 1 : Number(m[2]))), m[3], m[4]);
  }
  if (/^\d{8}$/.test(v)) return ymd(v.slice(0, 4), v.slice(4, 6), v.slice(6, 8));
  return '';
}

/** A statement's amount: full-width forms folded, ▲ and △ read as minus; 0 when unreadable. */
function bankAmount(cell) {
  const raw = String(cell == null ? '' : cell);
  const plain = plainAmount(raw);
  if (plain >= 0) return plain;
  const s = String(cell == null ? '' : cell).normalize('NFKC').replace(/\s/g, '').replace(/[−ー－]/g, '-');
  const neg = /^[▲△-]/.test(s);
  const n = parseNum(s.replace(/^[▲△+-]/, ''));
  return neg ? -n : n;
}

/** Digits with grouping commas, as most amount cells are, read without folding; -1 for anything else. */
function plainAmount(raw) {
  if (!raw) return -1;
  let n = 0;
  let digits = 0;
  for (let i = 0; i < raw.length; i++) {
    const c = raw.charCodeAt(i);
    if (c >= 48 && c <= 57) { n = n * 10 + (c - 48); digits++; } else if (c !== 44 || i === 0) return -1;
  }
  // Past 15 digits a sum of digits can round differently from Number().
  return digits <= 15 ? n : Number(raw.replace(/,/g, ''));
}

const BANK_WORDS = Object.freeze({
  date: ['日付', '日期', '取引日', '年月日', '処理日', '入金日'],
  amount: ['金額', '入金額', '取引金額', '入金', 'ご入金'],
  desc: ['摘要', '備考', '内容', '説明', '依頼人', '相手先'],
  io: ['入出金', '種別', '区別', '区分'],
});
/** Words that make a header cell no amount of credits: withdrawals, and dates such as 入金日. */
const NOT_AMOUNT = /出金|支払|引出|引落|日/;
/** An 入出金 cell of a debit. */
const BANK_OUT = /出金|引落|引き落とし|支払|振込手数料|手数料/;

/** Column guesses from the header: the first cell containing one of the key's words. */
function bankGuessMap(header) {
  const find = (key) => header.findIndex((h) => BANK_WORDS[key].some((w) => h.includes(w)) &&
    (key !== 'amount' || !NOT_AMOUNT.test(h)));
  const map = { date: find('date'), amount: find('amount'), desc: find('desc'), io: find('io') };
  if (map.date < 0 && map.amount < 0) {
    map.date = 0;
    map.amount = header.length > 1 ? 1 : 0;
  } else if (map.date < 0) map.date = map.amount === 0 ? 1 : 0;
  else if (map.amount < 0) map.amount = header.length > 1 && map.date === 0 ? 1 : 0;
  return map;
}

function bankCell(row, key) {
  const k = RECV.map[key];
  return k >= 0 && row && k < row.length ? String(row[k] == null ? '' : row[k]) : '';
}
function bankRowDate(row) { return normDate(bankCell(row, 'date')); }
function bankRowAmount(row) { return bankAmount(bankCell(row, 'amount')); }
function bankRowDesc(row) { return RECV.map.desc >= 0 ? bankCell(row, 'desc').trim() : ''; }

/** A debit row: its 入出金 cell says so, or its amount is negative (a withdrawal in a signed column). */
function bankRowOut(row) {
  if (RECV.map.io >= 0 && BANK_OUT.test(bankCell(row, 'io'))) return true;
  return bankRowAmount(row) < 0;
}

/** 1 when the first row is a header (no readable date), else 0. */
function bankDataStart() {
  return RECV.rows.length && !bankRowDate(RECV.rows[0]) ? 1 : 0;
}

/**
 * A row read once: kind 'out' (debit, or no credit in the amount column), 'bad'
 * (unreadable) or 'in', with its date, amount and description.
 */
function bankRowRead(row) {
  const cell = bankCell(row, 'amount');
  const amount = bankAmount(cell);
  const r = { kind: 'in', date: '', amount, desc: '' };
  // A statement with separate columns leaves the credit cell empty on withdrawals.
  if (amount < 0 || cell.trim() === '' || (RECV.map.io >= 0 && BANK_OUT.test(bankCell(row, 'io')))) r.kind = 'out';
  else {
    r.date = bankRowDate(row);
    if (!r.date || !(amount > 0)) r.kind = 'bad';
    else r.desc = bankRowDesc(row);
  }
  return r;
}

/**
 * The stored bank rows counted by date, then amount, then trimmed description; a row
 * of the statement is looked up without building a key of its own.
 * @returns {Map<string, Map<number, Map<string, number>>>}
 */
function bankStoredCounts() {
  const byDate = new Map();
  for (const b of bankOf()) {
    if (!b) continue;
    const date = String(b.date);
    const amount = parseNum(b.amount);
    const desc = String(b.desc || '').trim();
    let byAmount = byDate.get(date);
    if (!byAmount) byDate.set(date, (byAmount = new Map()));
    let byDesc = byAmount.get(amount);
    if (!byDesc) byAmount.set(amount, (byDesc = new Map()));
    byDesc.set(desc, (byDesc.get(desc) || 0) + 1);
  }
  return byDate;
}

/** Drops the statement being imported. */
function bankReset() {
  RECV.rows = [];
  RECV.header = [];
  RECV.map = { date: -1, amount: -1, desc: -1, io: -1 };
  RECV.srcName = '';
}

/** Loads the text of a statement into the screen state; false (with a toast) when it has no rows. */
function bankLoadText(text, name) {
  const rows = parseCSVText(text);
  if (!rows.length) {
    toast('CSVにデータがありません', 'err');
    return false;
  }
  RECV.rows = rows;
  RECV.header = rows[0].map((c) => String(c).trim());
  RECV.map = bankGuessMap(RECV.header);
  RECV.srcName = String(name || '');
  RECV.tab = 'bank';
  render();
  toast(rows.length + '行を読み込みました。列の対応を確認してください', 'ok');
  return true;
}

/** The file chooser's statement. */
function onBankFile(input) {
  const file = input && input.files && input.files[0];
  if (!file) return;
  readTextFile(file, (text) => bankLoadText(text, file.name));
  input.value = '';
}

/**
 * Stores the statement's credit rows. A row already stored is not stored again; the
 * same credit twice in one file (two payments of one amount on one day) is kept
 * twice, because stored rows are counted per key, not just looked up.
 * @returns {{added:number, dup:number, out:number, bad:number}|null}
 */
function bankCommit() {
  if (!RECV.rows.length) return null;
  const stored = bankStoredCounts();
  const res = { added: 0, dup: 0, out: 0, bad: 0 };
  const day = today();
  const rows = bankOf();
  for (let i = bankDataStart(); i < RECV.rows.length; i++) {
    const { kind, date, amount, desc } = bankRowRead(RECV.rows[i]);
    if (kind !== 'in') { res[kind]++; continue; }
    const byAmount = stored.get(date);
    const byDesc = byAmount && byAmount.get(amount);
    const left = byDesc ? byDesc.get(desc) || 0 : 0;
    if (left > 0) {
      byDesc.set(desc, left - 1);
      res.dup++;
      continue;
    }
    rows.push({ id: uid('bk'), date, amount, desc, status: 'pending', invoiceId: '', paymentId: '', importedAt: day });
    res.added++;
  }
  const ok = save();
  bankReset();
  RECV.tab = 'bank';
  render();
  if (ok) {
    toast(res.added + '件を取り込みました' + (res.dup ? '（重複 ' + res.dup + '件を除く）' : '') +
      (res.out ? '（出金 ' + res.out + '件を除外）' : '') + (res.bad ? '（読めない行 ' + res.bad + '件）' : ''), 'ok');
  }
  return res;
}
