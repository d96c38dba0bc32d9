// Reading a bank statement: splitting the CSV, reading its dates and amounts, guessing
// which column is which, and storing its credit rows as bank rows. Japanese banks write
// 和暦 dates, ▲ for minus, full-width digits, and a separate withdrawal column.

/** Screen state of the receivables screen (page memory only). */
var RECV = { tab: 'open', sel: {}, stmt: null, header: [], map: { date: -1, amount: -1, desc: -1, io: -1 }, srcName: '' };

/** Rows of the statement being imported, header row included (0 when none is loaded). */
function bankRowCount() {
  return RECV.stmt ? RECV.stmt.n : 0;
}

/** The cells of row i of the statement being imported. */
function bankRowCells(i) {
  return csvRow(RECV.stmt, i);
}

/** The bank rows (created empty when missing). */
function bankOf() {
  if (!Array.isArray(S.bank)) S.bank = [];
  return S.bank;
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

/** Dates written plainly (2024/04/05, 2024-4-5), by year, month and day. */
const PLAIN_DATE_SEEN = new Map();

/** The digit at i, or a number so far below 0 that a sum of a few digits stays below 0. */
function digitAt(s, i) {
  const c = s.charCodeAt(i) - 48;
  return c >= 0 && c <= 9 ? c : -1e6;
}

/** A slash, dot or hyphen at i. */
function dateSepAt(s, i) {
  const c = s.charCodeAt(i);
  return c === 47 || c === 46 || c === 45;
}

/** normDate of the text from a to b; a plain date (four digits, then one or two twice) is read without cutting it out. */
function rangeDate(s, a, b) {
  const n = b - a;
  let y = -1;
  let m = -1;
  let d = -1;
  if (n >= 8 && n <= 10 && dateSepAt(s, a + 4)) {
    y = digitAt(s, a) * 1000 + digitAt(s, a + 1) * 100 + digitAt(s, a + 2) * 10 + digitAt(s, a + 3);
    let i = -1;
    if (dateSepAt(s, a + 6)) { m = digitAt(s, a + 5); i = a + 6; } else if (dateSepAt(s, a + 7)) { m = digitAt(s, a + 5) * 10 + digitAt(s, a + 6); i = a + 7; }
    if (b - i === 2) d = digitAt(s, i + 1);
    else if (b - i === 3) d = digitAt(s, i + 1) * 10 + digitAt(s, i + 2);
  }
  if (y < 0 || m < 0 || d < 0) return normDate(s.slice(a, b));
  const key = y * 10000 + m * 100 + d;
  let iso = PLAIN_DATE_SEEN.get(key);
  if (iso === undefined) {
    if (PLAIN_DATE_SEEN.size >= 4096) PLAIN_DATE_SEEN.clear();
    iso = plainYmd(s.slice(a, a + 4), m, d);
    PLAIN_DATE_SEEN.set(key, iso);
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
  const n = rangeAmount(raw, 0, raw.length);
  return n === -2 ? Number(raw.replace(/,/g, '')) : n;
}

/**
 * The amount written from a to b as digits with grouping commas; -1 for anything
 * else, -2 past 15 digits (where a sum of digits can round differently from Number()).
 */
function rangeAmount(s, a, b) {
  if (a >= b) return -1;
  let n = 0;
  let digits = 0;
  for (let i = a; i < b; i++) {
    const c = s.charCodeAt(i);
    if (c >= 48 && c <= 57) { n = n * 10 + (c - 48); digits++; } else if (c !== 44 || i === a) return -1;
  }
  return digits <= 15 ? n : -2;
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
  return bankRowCount() && !bankRowDate(bankRowCells(0)) ? 1 : 0;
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
 * Reads the rows of the statement being imported straight from its text, with the
 * current column mapping: `read(i)` gives what bankRowRead gives, in one object reused
 * from row to row, and `amount(i)` what bankRowAmount gives. A row whose cells need
 * unquoting is cut into cells and read as such.
 */
function bankStmtReader() {
  const st = RECV.stmt;
  const s = st.text;
  const col = (key) => (RECV.map[key] >= 0 ? RECV.map[key] : -1);
  const ka = col('amount');
  const kd = col('date');
  const kt = col('desc');
  const ki = col('io');
  const upto = Math.max(0, ka, kd, kt, ki);
  const A = new Int32Array(upto + 1);
  const B = new Int32Array(upto + 1);
  const r = { kind: 'in', date: '', amount: 0, desc: '' };
  // The credit cell of a withdrawal is empty: 0 without reading it as text.
  const amountAt = (n) => {
    if (ka < 0 || ka >= n || A[ka] === B[ka]) return 0;
    const a = rangeAmount(s, A[ka], B[ka]);
    return a >= 0 ? a : bankAmount(s.slice(A[ka], B[ka]));
  };
  return {
    amount(i) {
      const n = csvCellRanges(st, i, upto, A, B);
      return n < 0 ? bankRowAmount(bankRowCells(i)) : amountAt(n);
    },
    read(i) {
      const n = csvCellRanges(st, i, upto, A, B);
      if (n < 0) return Object.assign(r, bankRowRead(bankRowCells(i)));
      r.amount = amountAt(n);
      r.date = '';
      r.desc = '';
      if (r.amount < 0 || ka >= n || rangeBlank(s, A[ka], B[ka]) ||
        (ki >= 0 && ki < n && BANK_OUT.test(s.slice(A[ki], B[ki])))) r.kind = 'out';
      else {
        r.date = kd >= 0 && kd < n ? rangeDate(s, A[kd], B[kd]) : '';
        if (!r.date || !(r.amount > 0)) r.kind = 'bad';
        else {
          r.kind = 'in';
          r.desc = kt >= 0 && kt < n ? rangeTrimmed(s, A[kt], B[kt]) : '';
        }
      }
      return r;
    },
  };
}

/** Data rows of the statement being imported whose amount is not above 0. */
function bankNoAmountRows() {
  const rd = bankStmtReader();
  let n = 0;
  for (let i = bankDataStart(); i < bankRowCount(); i++) if (!(rd.amount(i) > 0)) n++;
  return n;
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
  RECV.stmt = null;
  RECV.header = [];
  RECV.map = { date: -1, amount: -1, desc: -1, io: -1 };
  RECV.srcName = '';
}

/** Loads the text of a statement into the screen state; false (with a toast) when it has no rows. */
function bankLoadText(text, name) {
  const st = csvScan(text);
  if (!st.n) {
    toast('CSVにデータがありません', 'err');
    return false;
  }
  RECV.stmt = st;
  RECV.header = csvRow(st, 0).map((c) => String(c).trim());
  RECV.map = bankGuessMap(RECV.header);
  RECV.srcName = String(name || '');
  RECV.tab = 'bank';
  render();
  toast(st.n + '行を読み込みました。列の対応を確認してください', 'ok');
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
  if (!bankRowCount()) return null;
  const stored = bankStoredCounts();
  const res = { added: 0, dup: 0, out: 0, bad: 0 };
  const day = today();
  const rows = bankOf();
  const rd = bankStmtReader();
  for (let i = bankDataStart(); i < bankRowCount(); i++) {
    const { kind, date, amount, desc } = rd.read(i);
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
