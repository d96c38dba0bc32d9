// The rows of a CSV or TSV text, kept as positions in the text. A bank statement of
// thousands of rows is read without holding an array and strings per row: the import
// reads only the cells the column mapping names, straight from the text, and only
// the rows shown in the preview are cut into cells.

/** The row holds a double quote. */
const CSV_QUOTE = 1;
/** The row holds a carriage return other than the one ending its line. */
const CSV_CR = 2;

/** White space as String.prototype.trim sees it. */
function isTrimSpace(c) {
  return c === 32 || (c >= 9 && c <= 13) || c === 0xa0 || c === 0x1680 || (c >= 0x2000 && c <= 0x200a) ||
    c === 0x2028 || c === 0x2029 || c === 0x202f || c === 0x205f || c === 0x3000 || c === 0xfeff;
}

/** @typedef {{text: string, delim: string, D: number, at: Int32Array, n: number, dFrom: number, dAt: number, qFrom: number, qAt: number}} CsvText */

/**
 * The rows of a CSV or TSV text: `at[3i]` is where row i starts, `at[3i+1]` where it
 * ends (before its line feed, and before a carriage return ending the line), `at[3i+2]`
 * its CSV_ flags. Rows whose cells are all blank are left out. The delimiter is a tab
 * when the first line splits into more fields by tab than by comma.
 * The dFrom/dAt and qFrom/qAt pairs remember the last search for a delimiter and a quote.
 * @returns {CsvText}
 */
function csvScan(text) {
  let s = String(text == null ? '' : text);
  if (s.charCodeAt(0) === 0xfeff) s = s.slice(1);
  const nl = s.indexOf('\n');
  const first = nl < 0 ? s : s.slice(0, nl);
  const delim = first.split('\t').length > first.split(',').length ? '\t' : ',';
  const D = delim.charCodeAt(0);
  const len = s.length;
  // Three numbers a row, in one typed array: thousands of rows make no garbage.
  let lines = 1;
  for (let i = s.indexOf('\n'); i >= 0; i = s.indexOf('\n', i + 1)) lines++;
  const at = new Int32Array(3 * lines);
  let n = 0;
  // The next quote and carriage return are looked for once each, not from every line:
  // a file with one quote near its end is not searched to its end line by line.
  let q = -1;
  let cr = -1;
  let pos = 0;
  while (pos < len) {
    let lf = -1;
    let i = pos;
    let flags = 0;
    let open = false;
    // The row ends at the first line feed after an even number of quotes.
    for (;;) {
      if (lf < i) { lf = s.indexOf('\n', i); if (lf < 0) lf = len; }
      if (q < i) { q = s.indexOf('"', i); if (q < 0) q = len; }
      if (q >= lf) break;
      flags |= CSV_QUOTE;
      const close = s.indexOf('"', q + 1);
      if (close < 0) { open = true; lf = len; break; }
      i = close + 1;
    }
    // A carriage return ending the line is dropped; one inside quotes left open to the end is kept.
    const end = !open && lf > pos && s.charCodeAt(lf - 1) === 13 ? lf - 1 : lf;
    if (cr < pos) { cr = s.indexOf('\r', pos); if (cr < 0) cr = len; }
    if (cr < end) flags |= CSV_CR;
    if (!csvRowBlank(s, pos, end, D, flags)) {
      at[3 * n] = pos;
      at[3 * n + 1] = end;
      at[3 * n + 2] = flags;
      n++;
    }
    pos = lf + 1;
  }
  return { text: s, delim, D, at, n, dFrom: 0, dAt: -1, qFrom: 0, qAt: -1 };
}

/** A row whose cells are all blank: only delimiters, quotes and white space, and then its cells say so. */
function csvRowBlank(s, a, b, D, flags) {
  for (let i = a; i < b; i++) {
    const c = s.charCodeAt(i);
    if (c !== D && c !== 34 && !isTrimSpace(c)) return false;
  }
  // Quotes can make a cell of a delimiter or of a quote.
  return !(flags & CSV_QUOTE) || !csvCells(s, a, b, D, flags).some((c) => c.trim() !== '');
}

/**
 * The cells of the row from a to b. Outside quotes a quote starts quoting (anywhere in
 * a cell; the quote is not kept), the delimiter ends the cell and a carriage return is
 * dropped; inside quotes two quotes are one quote, a single quote ends quoting, and
 * anything else is kept.
 */
function csvCells(s, a, b, D, flags) {
  if (!flags) return s.slice(a, b).split(String.fromCharCode(D));
  const row = [];
  let cell = '';
  let quoted = false;
  let from = a;
  for (let i = a; i < b; i++) {
    const c = s.charCodeAt(i);
    if (quoted) {
      if (c !== 34) continue;
      cell += s.slice(from, i);
      if (i + 1 < b && s.charCodeAt(i + 1) === 34) { cell += '"'; i++; } else quoted = false;
      from = i + 1;
    } else if (c === 34) {
      cell += s.slice(from, i);
      quoted = true;
      from = i + 1;
    } else if (c === D) {
      row.push(cell + s.slice(from, i));
      cell = '';
      from = i + 1;
    } else if (c === 13) {
      cell += s.slice(from, i);
      from = i + 1;
    }
  }
  row.push(cell + s.slice(from, b));
  return row;
}

/** The cells of row r of a scanned text. */
function csvRow(st, r) {
  return csvCells(st.text, st.at[3 * r], st.at[3 * r + 1], st.D, st.at[3 * r + 2]);
}

/** Rows of cells of a CSV or TSV text; rows whose cells are all blank are dropped. */
function parseCSVText(text) {
  const st = csvScan(text);
  const rows = [];
  for (let r = 0; r < st.n; r++) rows.push(csvRow(st, r));
  return rows;
}

/**
 * The first delimiter at or after p (the text's length when none). The last search is
 * remembered: reading the rows in order searches the text once, even for a statement
 * of a single column, where the next delimiter is never found.
 * @param {CsvText} st
 */
function csvNextDelim(st, p) {
  if (p < st.dFrom || p > st.dAt) {
    st.dAt = st.text.indexOf(st.delim, p);
    if (st.dAt < 0) st.dAt = st.text.length;
  }
  st.dFrom = p;
  return st.dAt;
}

/** The first quote at or after p (the text's length when none), remembered as csvNextDelim does. */
function csvNextQuote(st, p) {
  if (p < st.qFrom || p > st.qAt) {
    st.qAt = st.text.indexOf('"', p);
    if (st.qAt < 0) st.qAt = st.text.length;
  }
  st.qFrom = p;
  return st.qAt;
}

/**
 * Where the cells 0 to `upto` of row r lie in the text, without cutting them out:
 * cell k is text from A[k] to B[k]. Returns the number of cells found (at most
 * upto + 1), or -1 when a cell needs unquoting or a carriage return dropping, and
 * `csvRow` has to read the row.
 * @param {CsvText} st
 * @param {Int32Array} A
 * @param {Int32Array} B
 */
function csvCellRanges(st, r, upto, A, B) {
  const s = st.text;
  const b = st.at[3 * r + 1];
  const flags = st.at[3 * r + 2];
  if (flags & CSV_CR) return -1;
  let p = st.at[3 * r];
  let k = 0;
  for (;;) {
    let e = csvNextDelim(st, p);
    if (e > b) e = b;
    if (flags) {
      const q = csvNextQuote(st, p);
      if (q === p && p < b) {
        // A cell quoted whole, as amounts with grouping commas are.
        const close = csvNextQuote(st, p + 1);
        if (close >= b) return -1;
        e = close + 1;
        if (e < b && s.charCodeAt(e) !== st.D) return -1;
        A[k] = p + 1;
        B[k] = close;
      } else if (q < e) return -1;
      else {
        A[k] = p;
        B[k] = e;
      }
    } else {
      A[k] = p;
      B[k] = e;
    }
    k++;
    if (k > upto || e >= b) return k;
    p = e + 1;
  }
}

/** True when the text from a to b is empty or white space. */
function rangeBlank(s, a, b) {
  for (let i = a; i < b; i++) if (!isTrimSpace(s.charCodeAt(i))) return false;
  return true;
}

/** The text from a to b, trimmed. */
function rangeTrimmed(s, a, b) {
  while (a < b && isTrimSpace(s.charCodeAt(a))) a++;
  while (b > a && isTrimSpace(s.charCodeAt(b - 1))) b--;
  return s.slice(a, b);
}
