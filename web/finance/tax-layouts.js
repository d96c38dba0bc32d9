// The month's journal in the import layouts of accounting programs, besides the
// accountant's own journal file: a generic layout with a tax category on each side,
// and the 25-column journal import of 弥生会計 in Shift_JIS. Same rows as the
// journal file; only the columns and the encoding differ.

/** Header of the generic layout: account, sub-account and tax category per side. */
const TAX_GENERIC_HEAD = Object.freeze(['伝票番号', '日付', '借方勘定科目', '借方補助科目', '借方税区分', '借方金額',
  '貸方勘定科目', '貸方補助科目', '貸方税区分', '貸方金額', '摘要']);

function taxGenericRows(month) {
  const rows = [TAX_GENERIC_HEAD.slice()];
  for (const e of taxEntries(month)) {
    rows.push([e.v, yenDate(e.date), e.dr, '', e.drTax, e.drAmt, e.cr, '', e.crTax, e.crAmt, e.memo]);
  }
  return rows;
}

/**
 * 識別フラグ of the 弥生 journal import: 2000 for a voucher of one row; 2110, 2100
 * and 2101 for the first, middle and last rows of a longer one.
 */
function yayoiFlag(index, count) {
  if (count === 1) return 2000;
  if (index === 0) return 2110;
  return index === count - 1 ? 2101 : 2100;
}

/**
 * The 弥生 import rows (no header): 識別フラグ, 伝票No., 決算, 取引日付, then per side
 * 勘定科目, 補助科目, 部門, 税区分, 金額, 税金額, then 摘要, 番号, 期日, タイプ, 生成元,
 * 仕訳メモ, 付箋1, 付箋2, 調整. Its voucher number is numeric, so vouchers are
 * numbered through the file and our voucher number goes into 仕訳メモ. Tax amounts
 * stay empty: the tax has rows of its own.
 */
function taxYayoiRows(month) {
  const entries = taxEntries(month);
  const rows = [];
  let start = 0;
  let no = 0;
  while (start < entries.length) {
    let end = start + 1;
    while (end < entries.length && entries[end].v === entries[start].v) end++;
    no++;
    for (let i = start; i < end; i++) {
      const e = entries[i];
      rows.push([yayoiFlag(i - start, end - start), no, '', yenDate(e.date),
        e.dr, '', '', e.drTax, e.drAmt, '', e.cr, '', '', e.crTax, e.crAmt, '',
        e.memo, '', '', 0, '', e.v, '', '', 'no']);
    }
    start = end;
  }
  return rows;
}

function taxGenericCSV() {
  const month = taxMonthSel();
  csvDownload(`仕訳_汎用_${month6(month)}.csv`, taxGenericRows(month));
}

function taxYayoiCSV() {
  const month = taxMonthSel();
  const rows = taxYayoiRows(month);
  // A row names its voucher in 仕訳メモ (column 22).
  csvDownloadCP932(`仕訳_弥生_${month6(month)}.csv`, rows, (i) => String(rows[i][21]));
}

Object.assign(ACTIONS, {
  taxGenericCSV: () => taxGenericCSV(),
  taxYayoiCSV: () => taxYayoiCSV(),
});
