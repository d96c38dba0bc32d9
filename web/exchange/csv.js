// The one CSV writer: UTF-8 with a byte-order mark, CR LF between rows, cells quoted
// only when they must be, so that spreadsheet programs open the files directly.

const CSV_TYPE = 'text/csv;charset=utf-8';
const CSV_BOM = '\uFEFF';
/** Decimals kept for fractional numbers (quantities in m, ㎡, kg). */
const CSV_DECIMALS = 3;

/**
 * A number in plain decimal form: no digit grouping, no exponent, fractions taken to
 * three decimals (so 0.1 + 0.2 is written 0.3). Not a finite number: an empty cell.
 */
function csvNumber(n) {
  if (!Number.isFinite(n)) return '';
  if (Number.isInteger(n)) {
    // Beyond 1e21 String() switches to exponent form; integers that large are exact.
    return Math.abs(n) < 1e21 ? String(n) : BigInt(n).toString();
  }
  const f = 10 ** CSV_DECIMALS;
  const r = Math.round(n * f) / f;
  if (Object.is(r, -0) || r === 0) return '0';
  return Math.abs(r) < 1e21 ? String(r) : BigInt(Math.round(r)).toString();
}

/**
 * A text cell that a spreadsheet would take for a formula (equals, plus, minus, at sign, tab or CR at the
 * start) gets a leading apostrophe, so it is shown as the text it is. Numbers are
 * written by csvNumber and never pass here, so -3000 stays a number.
 */
function csvGuardText(s) {
  return /^[=+\-@\t\r]/.test(s) ? "'" + s : s;
}

/** One value as a cell of the file. */
function csvCell(v) {
  if (v == null) return '';
  const s = typeof v === 'number' ? csvNumber(v) : csvGuardText(String(v));
  return /[",\r\n]/.test(s) ? '"' + s.replace(/"/g, '""') + '"' : s;
}

/** The rows as text: joined by CR LF, no line break at the end. */
function csvBody(rows) {
  const out = [];
  for (const row of rows || []) out.push((row || []).map(csvCell).join(','));
  return out.join('\r\n');
}

/** The whole file as text: byte-order mark and the rows. */
function csvText(rows) {
  return CSV_BOM + csvBody(rows);
}

/** Writes the rows as a CSV file, offers it as a download and says so. */
function csvDownload(fileName, rows) {
  downloadBlob(new Blob([csvText(rows)], { type: CSV_TYPE }), fileName);
  toast('CSVを書き出しました（Excelで開けます）', 'ok');
}
