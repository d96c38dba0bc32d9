// Reading old quotations and invoices from workbooks (.xlsx, .xls) and CSV files with
// SheetJS: each sheet with a line table (a header row naming 品名 and 数量/単価/金額)
// becomes one document; the rows above it give number, date, customer and subject.

const X_NAME_WORDS = ['品名', '商品名', '名称', '内容', '摘要', '項目', '工事内容'];
const X_SCORE_WORDS = [...X_NAME_WORDS, '数量', '個数', '単価', '金額', '単位', '税率'];
const X_COLUMN_WORDS = Object.freeze({
  name: X_NAME_WORDS, spec: ['仕様', '規格', '型番'], qty: ['数量', '個数'], unit: ['単位'],
  price: ['単価', '価格'], amount: ['金額'], rate: ['税率'],
});
const X_END_HEADS = ['小計', '消費税', '税込', '税抜', '合計', '総計', '総額', '備考', '注意事項', '納期', '支払条件', '有効期限',
  'お振込先', '振込先', '御見積', '見積書', '請求書'];
const X_REPEATED_HEADS = ['品名', '商品名', '名称', '摘要', '内容'];
const X_HEADER_ROWS = 40;

const cellText = (/** @type {any} */ v) => (v == null ? '' : v instanceof Date ? '' : String(v));

/** A number of a cell: numbers as they are; text without ¥, commas, blanks and 円, ▲ as minus; else 0. */
function xNum(value) {
  if (typeof value === 'number') return Number.isFinite(value) ? value : 0;
  if (typeof value !== 'string') return 0;
  const s = value.replace(/[¥￥,，\s円]/g, '').replace(MINUS_SIGNS, '-');
  const n = parseFloat(s);
  return Number.isFinite(n) ? n : 0;
}

/**
 * A date of a head cell as ISO text, else "". Date cells come as dates; a text date
 * (2026/4/1, 2026-04-01, 2026年4月1日) is read. A plain number never is: an amount such
 * as 45,000 in the head would otherwise become a day of 2023.
 */
function xDateStr(value) {
  if (value instanceof Date) {
    if (Number.isNaN(value.getTime())) return '';
    // Half a minute of slack: a date cell read as local midnight may lack a few seconds.
    const d = new Date(value.getTime() + 30000);
    return fmtISO(d);
  }
  if (typeof value !== 'string') return '';
  const m = /(\d{4})\s*[/\-.年]\s*(\d{1,2})\s*[/\-.月]\s*(\d{1,2})/.exec(value);
  if (!m || +m[2] < 1 || +m[2] > 12 || +m[3] < 1 || +m[3] > 31) return '';
  return m[1] + '-' + pad(m[2]) + '-' + pad(m[3]);
}

/** A document number in a text: an optional 1-3 letter prefix and "-", 4 digits or more, digits and hyphens. */
function xCleanNo(text) {
  const m = /(?:[A-Za-z]{1,3}-)?\d{4}[\d-]*/.exec(String(text == null ? '' : text));
  return m ? m[0].replace(/-+$/, '') : '';
}

/** The index of the header row among the first rows, or -1. @param {any[][]} rows */
function xHeaderRow(rows) {
  let best = -1;
  let bestScore = 0;
  const n = Math.min(rows.length, X_HEADER_ROWS);
  for (let r = 0; r < n; r++) {
    const joined = rows[r].map(cellText).join('').replace(/\s+/g, '');
    if (!X_NAME_WORDS.some((w) => joined.includes(w))) continue;
    if (!['数量', '単価', '金額'].some((w) => joined.includes(w))) continue;
    const score = X_SCORE_WORDS.filter((w) => joined.includes(w)).length;
    if (score > bestScore) { best = r; bestScore = score; }
  }
  return best;
}

/** Column index of each field in the header row (-1 when absent). @param {any[]} header */
function xColumns(header) {
  const cells = header.map((v) => cellText(v).replace(/\s+/g, ''));
  /** @type {Record<string, number>} */
  const cols = {};
  for (const [key, words] of Object.entries(X_COLUMN_WORDS)) {
    cols[key] = -1;
    for (const w of words) {
      const at = cells.findIndex((c) => c.includes(w));
      if (at >= 0) { cols[key] = at; break; }
    }
  }
  if (cols.spec === cols.name) cols.spec = -1;
  return cols;
}

/** Head fields from the rows up to the one after the header. */
function xHead(doc, rows, upTo, fileName) {
  let found = false;
  const texts = [];
  for (let r = 0; r <= upTo && r < rows.length; r++) {
    const row = rows[r];
    texts.push(row.map(cellText).join(' '));
    for (let c = 0; c < row.length; c++) {
      const v = row[c];
      const t = v instanceof Date ? '' : cellText(v).trim();
      if (!t && !(v instanceof Date)) continue;
      let next = '';
      let nextVal = null;
      for (let k = c + 1; k < row.length; k++) {
        if (row[k] instanceof Date || cellText(row[k]).trim()) { nextVal = row[k]; next = cellText(row[k]).trim(); break; }
      }
      if (!found && /^(見積番号|請求番号|見積No|請求No|Quote|Invoice)/i.test(t)) {
        doc.no = xCleanNo(next) || xCleanNo(t);
        found = !!doc.no;
      }
      if (!doc.date) doc.date = xDateStr(v) || (/日|date/i.test(t) ? xDateStr(nextVal) : '');
      if (!doc.customer && /(御中|様)$/.test(t) && t.length < 40 && !/ORBELA|弊社|当社/.test(t)) {
        let name = t.replace(/\s*(御中|様)$/, '');
        // A head with the honorific in a cell of its own: the name is the cell before it.
        if (!name) for (let k = c - 1; k >= 0 && !name; k--) name = cellText(row[k]).trim();
        doc.customer = name;
      }
      if (!doc.subject && /^(件名|案件名|工事名)/.test(t)) {
        doc.subject = t.replace(/^(件名|案件名|工事名)\s*[:：]?\s*/, '') || next;
      }
    }
  }
  const all = texts.join(' ');
  // Only a number with a letter prefix is taken from loose text: bare digits there are
  // years, telephone numbers or amounts.
  if (!doc.no) { const m = /[A-Za-z]{1,3}-\d{4}[\d-]*/.exec(all); doc.no = m ? m[0].replace(/-+$/, '') : ''; }
  if (!doc.date) doc.date = xDateStr(all);
  doc.kind = all.includes('請求') || String(fileName).includes('請求') ? 'invoice' : 'quote';
}

/**
 * The document of one sheet's rows, or null when it holds no line table.
 * @param {any[][]} rows @param {string} fileName @param {string} sheetName
 */
function excelSheetDoc(rows, fileName, sheetName) {
  const h = xHeaderRow(rows);
  if (h < 0) return null;
  const cols = xColumns(rows[h]);
  const doc = importDoc(!sheetName || sheetName === 'Sheet1' ? fileName : fileName + '／' + sheetName, 'Excel取込');
  const cell = (/** @type {any[]} */ row, /** @type {string} */ key) => (cols[key] >= 0 ? row[cols[key]] : '');
  for (let r = h + 1; r < rows.length; r++) {
    const row = rows[r];
    const joined = row.map(cellText).join('').replace(/\s+/g, '');
    if (!joined && !row.some((v) => v instanceof Date)) continue;
    if (doc.items.length && X_END_HEADS.some((w) => joined.startsWith(w))) break;
    const name = cellText(cell(row, 'name')).trim();
    const spec = cellText(cell(row, 'spec')).trim();
    const qty = xNum(cell(row, 'qty'));
    const price = xNum(cell(row, 'price'));
    const amount = xNum(cell(row, 'amount'));
    const last = doc.items[doc.items.length - 1];
    if (!name) {
      if (spec && last && !qty && !price && !amount) last.spec = last.spec ? last.spec + ' ' + spec : spec;
      continue;
    }
    if (last && !qty && !price && !amount) {
      last.spec = last.spec ? last.spec + ' ' + name : name;
      continue;
    }
    if (X_REPEATED_HEADS.some((w) => name.startsWith(w))) continue;
    const unitPrice = price || (amount && qty ? Math.round(amount / qty) : 0);
    const rateCell = cell(row, 'rate');
    // An empty rate cell means the usual 10 %; a typed 0 stays 0 % (tax-free lines).
    let rate = cols.rate < 0 || cellText(rateCell).trim() === '' ? 10 : xNum(rateCell);
    if (rate !== 0 && Math.abs(rate) < 1) rate = Math.round(rate * 10000) / 100;
    doc.items.push(importItem(name, spec, qty || 1, cols.unit >= 0 ? cellText(cell(row, 'unit')) : '', unitPrice, rate));
  }
  if (!doc.items.length) return null;
  xHead(doc, rows, h + 1, fileName);
  return importFoldDiscounts(doc);
}

/** The workbook of a file: CSV as text (UTF-8, else Shift_JIS), others from their bytes. @param {File} file */
async function xReadBook(file, opts) {
  if (/csv$/i.test(file.name)) {
    const text = (await readTextFile(file)).replace(/^\uFEFF/, '');
    return XLSX.read(text, Object.assign({ type: 'string' }, opts));
  }
  return XLSX.read(new Uint8Array(await file.arrayBuffer()), Object.assign({ type: 'array' }, opts));
}

/** The documents of a workbook or CSV file; a file without any table gives one empty quotation. @param {File} file */
async function excelParseFile(file) {
  if (typeof XLSX === 'undefined' || !XLSX || !XLSX.read) throw new Error('Excelエンジンが見つかりません');
  if (file.size > IMPORT_LIMITS.fileMB * 1048576) throw importLimitError('ファイルが大きすぎます（上限 ' + IMPORT_LIMITS.fileMB + 'MB）');
  const maxRows = IMPORT_LIMITS.sheetRows;
  // Reading stops one row past the limit, so a sheet claiming a million rows costs nothing.
  const book = await xReadBook(file, { cellDates: true, sheetRows: maxRows + 1, dense: true });
  const docs = [];
  for (const name of book.SheetNames) {
    const ws = book.Sheets[name];
    const full = ws && (ws['!fullref'] || ws['!ref']);
    if (full && XLSX.utils.decode_range(full).e.r + 1 > maxRows) {
      throw importLimitError('行が多すぎます（上限 ' + maxRows + '行）');
    }
    try {
      const rows = XLSX.utils.sheet_to_json(ws, { header: 1, raw: true, defval: '' });
      const doc = excelSheetDoc(rows, file.name, name);
      if (doc) docs.push(doc);
    } catch {
      // A sheet that cannot be read is left out; the others still count.
    }
  }
  if (!docs.length) docs.push(Object.assign(importDoc(file.name, 'Excel取込'), { kind: 'quote' }));
  return docs;
}
