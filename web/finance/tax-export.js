// One month of sales bookkeeping for the tax accountant: the journal of the month's
// invoices and payments, the consumption-tax summary by rate and the sales per
// customer, each as a CSV file. Computed from the month's records; nothing is stored.
// The journal rows come from the same vouchers as the journal screen, numbered
// within the month, so both always book a payment the same way.

/** The chosen month; empty means the current month. */
var TAX_MONTH = '';

function taxMonthSel() {
  return TAX_MONTH || thisMonth();
}

function setTaxMonth(month) {
  TAX_MONTH = String(month || '');
  render();
}

/** Whether a date lies in the month ("2025-03"). */
function inMonthTest(month) {
  // A whole month is a prefix of its dates: no slice of every date of ten years.
  const whole = typeof month === 'string' && month.length === 7;
  return (d) => (whole && typeof d === 'string' ? d.startsWith(month) : monthOf(d) === month);
}

function monthRecords(name, month) {
  const inMonth = inMonthTest(month);
  const out = [];
  for (const r of coll(name)) if (r && inMonth(r.date)) out.push(r);
  return byDate(out);
}

/**
 * The month's invoices and payments by date, and the invoices those payments settle
 * (whatever month they are of, by id), found in one pass over the invoices: a screen
 * that needs both figures and rows reads them once.
 */
function taxMonthRecords(month) {
  const payments = monthRecords('payments', month);
  const wanted = new Set(payments.map((p) => p.invoiceId));
  const inMonth = inMonthTest(month);
  /** @type {Map<string, any>} */
  const settled = new Map();
  const invoices = [];
  for (const inv of coll('invoices')) {
    if (!inv) continue;
    if (inMonth(inv.date)) invoices.push(inv);
    if (wanted.has(inv.id) && !settled.has(inv.id)) settled.set(inv.id, inv);
  }
  return { invoices: byDate(invoices), payments, settled };
}

function taxStats(month, recs) {
  const { invoices, payments } = recs || taxMonthRecords(month);
  const s = { invoices, s10: 0, s8: 0, s0: 0, t10: 0, t8: 0, tot: 0, paid: 0, payCount: 0, taxTotal: 0, net: 0 };
  for (const inv of invoices) {
    const t = invoiceTotals(inv);
    s.s10 += t.subs[10];
    s.s8 += t.subs[8];
    s.s0 += t.subs[0];
    s.t10 += t.tax[10];
    s.t8 += t.tax[8];
    s.tot += t.total;
  }
  for (const p of payments) {
    s.paid += parseNum(p.amount);
    s.payCount++;
  }
  s.taxTotal = s.t10 + s.t8;
  s.net = s.s10 + s.s8 + s.s0;
  return s;
}

/**
 * A voucher as rows of the accountant's file: the n-th debit beside the n-th credit,
 * so a sale's first row holds the receivable and the first sales line. Lines of 0
 * yen are not written (an invoice without 10 % lines has no 10 % row).
 */
function voucherTaxRows(v) {
  const debits = v.lines.filter((l) => parseNum(l.dr));
  const credits = v.lines.filter((l) => parseNum(l.cr));
  const rows = [];
  for (let i = 0; i < Math.max(debits.length, credits.length); i++) {
    const d = debits[i];
    const c = credits[i];
    rows.push({
      v: v.voucher, date: v.date,
      dr: d ? d.name : '', drAmt: d ? parseNum(d.dr) : '',
      cr: c ? c.name : '', crAmt: c ? parseNum(c.cr) : '',
      memo: v.memo, tax: (c && c.tax) || (d && d.tax) || '対象外',
      drTax: d ? d.tax || '対象外' : '', crTax: c ? c.tax || '対象外' : '',
    });
  }
  return rows;
}

function taxEntries(month, recs) {
  const { invoices, payments, settled } = recs || taxMonthRecords(month);
  const acc = accountOf();
  const names = customerNames();
  const rows = [];
  invoices.forEach((inv, i) => rows.push(...voucherTaxRows(salesVoucher(inv, i + 1, acc, names))));
  payments.forEach((p, i) => rows.push(...voucherTaxRows(paymentVoucher(p, i + 1, acc, settled, names))));
  return rows;
}

/** The month as six digits for file names. */
function month6(month) {
  return String(month).replace('-', '');
}

function taxJournalCSV() {
  const month = taxMonthSel();
  const rows = [['伝票番号', '日付', '借方勘定科目', '借方金額', '貸方勘定科目', '貸方金額', '摘要', '税区分']];
  for (const e of taxEntries(month)) rows.push([e.v, yenDate(e.date), e.dr, e.drAmt, e.cr, e.crAmt, e.memo, e.tax]);
  csvDownload(`仕訳帳_${month6(month)}.csv`, rows);
}

function taxSummaryCSV() {
  const month = taxMonthSel();
  const s = taxStats(month);
  csvDownload(`消費税集計_${month6(month)}.csv`, [
    ['対象月', '10%対象売上(税抜)', '消費税10%', '8%対象売上(税抜)', '消費税8%', '非課税売上', '合計(税込)', '請求件数'],
    [month, s.s10, s.t10, s.s8, s.t8, s.s0, s.tot, s.invoices.length],
  ]);
}

/**
 * The month's sales and receipts per customer. Payments of a customer without an
 * invoice in the month, and payments without an invoice, get rows of their own so
 * the receipts add up to the month's total.
 */
function taxCustomerRows(month) {
  /** @type {Map<string, {name:string, count:number, net:number, tax:number, total:number, paid:number}>} */
  const groups = new Map();
  const custNames = customerNames();
  const group = (custId, name) => {
    let g = groups.get(custId);
    if (!g) groups.set(custId, (g = { name, count: 0, net: 0, tax: 0, total: 0, paid: 0 }));
    return g;
  };
  const nameOf = (custId) => custNames.get(custId) || '（得意先なし）';
  for (const inv of monthRecords('invoices', month)) {
    const t = invoiceTotals(inv);
    const g = group(inv.customerId || '', nameOf(inv.customerId));
    g.count++;
    g.net += t.subtotal;
    g.tax += t.taxTotal;
    g.total += t.total;
  }
  /** @type {Map<string, any>} */
  const invoices = new Map();
  for (const inv of coll('invoices')) if (inv && !invoices.has(inv.id)) invoices.set(inv.id, inv);
  for (const p of monthRecords('payments', month)) {
    const inv = p.invoiceId ? invoices.get(p.invoiceId) : null;
    const g = inv ? group(inv.customerId || '', nameOf(inv.customerId)) : group('\u0000none', '（請求書なしの入金）');
    g.paid += parseNum(p.amount);
  }
  return [...groups.values()];
}

function taxCustomerCSV() {
  const month = taxMonthSel();
  const rows = [['得意先', '請求件数', '税抜売上', '消費税', '税込売上', '入金額', '当月請求－当月入金']];
  for (const g of taxCustomerRows(month)) rows.push([g.name, g.count, g.net, g.tax, g.total, g.paid, Math.max(0, g.total - g.paid)]);
  csvDownload(`得意先別売上_${month6(month)}.csv`, rows);
}

Object.assign(ACTIONS, {
  taxJournalCSV: () => taxJournalCSV(),
  taxSummaryCSV: () => taxSummaryCSV(),
  taxCustomerCSV: () => taxCustomerCSV(),
  setTaxMonth: (id, val) => setTaxMonth(val),
});
