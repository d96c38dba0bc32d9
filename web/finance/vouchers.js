// Vouchers: sales and payment vouchers derived from the invoices and payments every
// time they are needed (never stored, so they always agree with the sales data), and
// the manual vouchers of the journal. Ledger and trial balance read them all.

/** The account of a payment's debit side: cash for cash, the bank account otherwise. */
function paymentDebitAccount(method, acc) {
  return method === '現金' ? acc.cash : acc.bank;
}

/** A line of a voucher. */
function vLine(name, dr, cr, tax) {
  return { name, dr, cr, tax: tax || '対象外' };
}

function salesVoucher(inv, n, acc, names) {
  const t = invoiceTotals(inv);
  const cust = names.get(inv.customerId) || '';
  const lines = [vLine(acc.ar, t.total, 0)];
  if (t.subs[10]) lines.push(vLine(acc.sales10, 0, t.subs[10], '課税売上10%'));
  if (t.subs[8]) lines.push(vLine(acc.sales8, 0, t.subs[8], '課税売上8%'));
  if (t.subs[0]) lines.push(vLine(acc.sales0, 0, t.subs[0], '非課税売上'));
  if (t.tax[10]) lines.push(vLine(acc.tax10, 0, t.tax[10]));
  if (t.tax[8]) lines.push(vLine(acc.tax8, 0, t.tax[8]));
  return {
    id: 'auto-i-' + inv.id, date: inv.date || '', voucher: voucherNo('S', n), source: 'auto',
    memo: (inv.no || '') + '　' + cust + (inv.subject ? '　' + inv.subject : ''), lines,
  };
}

/**
 * A payment's voucher. Against an invoice it settles the receivable; a fee the
 * payer kept back is booked as our expense. A payment without an invoice was never
 * a receivable: it is booked as a sale at 10 % tax included.
 */
function paymentVoucher(p, n, acc, invoices, names) {
  const amount = parseNum(p.amount);
  const fee = parseNum(p.fee);
  const inv = p.invoiceId ? invoices.get(p.invoiceId) : null;
  const cust = inv ? names.get(inv.customerId) || '' : '';
  const debit = paymentDebitAccount(p.method, acc);
  const lines = [vLine(debit, amount, 0)];
  if (inv) {
    if (fee) lines.push(vLine(acc.fee, fee, 0));
    lines.push(vLine(acc.ar, 0, amount + fee));
  } else {
    const split = receiptTax(amount);
    lines.push(vLine(acc.sales10, 0, split.net, '課税売上10%'));
    if (split.tax) lines.push(vLine(acc.tax10, 0, split.tax));
  }
  return {
    id: 'auto-p-' + p.id, date: p.date || '', voucher: voucherNo('P', n), source: 'auto',
    memo: '入金　' + (inv ? (inv.no || '') + '　' : '') + cust, lines,
  };
}

/** Plain order of two texts (ISO dates and voucher numbers need no locale rules, which are slow). */
function cmpText(a, b) {
  return a < b ? -1 : a > b ? 1 : 0;
}

/** By date ascending; records of one date keep their stored order. */
function byDate(list) {
  return list.filter(Boolean).sort((a, b) => cmpText(String(a.date || ''), String(b.date || '')));
}

/** The derived vouchers; with a month, only those of that month (numbered as among all). */
function deriveAutoVouchers(month) {
  const acc = accountOf();
  const names = customerNames();
  /** @type {Map<string, any>} */
  const invoices = new Map();
  for (const inv of coll('invoices')) if (inv && !invoices.has(inv.id)) invoices.set(inv.id, inv);
  const inMonth = (r) => !month || monthOf(r.date) === month;
  const out = [];
  byDate(coll('invoices')).forEach((inv, i) => { if (inMonth(inv)) out.push(salesVoucher(inv, i + 1, acc, names)); });
  byDate(coll('payments')).forEach((p, i) => { if (inMonth(p)) out.push(paymentVoucher(p, i + 1, acc, invoices, names)); });
  return out;
}

/**
 * Every voucher, derived and manual, by date and then by voucher number as text;
 * with a month, only the vouchers of that month (numbered as among all).
 */
function allVouchers(month) {
  const inMonth = (v) => !month || monthOf(v.date) === month;
  const manual = [];
  for (const v of coll('journal')) if (v && inMonth(v)) manual.push(v.source ? v : Object.assign({}, v, { source: 'manual' }));
  const all = deriveAutoVouchers(month).concat(manual);
  return all.sort((a, b) => cmpText(String(a.date || ''), String(b.date || '')) || cmpText(String(a.voucher || ''), String(b.voucher || '')));
}

function voucherLines(v) {
  return Array.isArray(v.lines) ? v.lines.filter(Boolean) : [];
}

/** The rows of one account with the running balance (debit − credit, whatever its side). */
function accountLedger(name, vouchers) {
  const rows = [];
  let bal = 0;
  for (const v of vouchers || allVouchers()) {
    for (const l of voucherLines(v)) {
      if (l.name !== name) continue;
      const dr = parseNum(l.dr);
      const cr = parseNum(l.cr);
      bal += dr - cr;
      rows.push({ date: v.date, voucher: v.voucher, memo: v.memo, dr, cr, bal });
    }
  }
  return rows;
}

/** Debits, credits and balance of every account name used, in the order they first occur. */
function trialBalance(vouchers) {
  /** @type {Map<string, {name:string, dr:number, cr:number, bal:number}>} */
  const m = new Map();
  for (const v of vouchers || allVouchers()) {
    for (const l of voucherLines(v)) {
      const name = String(l.name == null ? '' : l.name);
      let e = m.get(name);
      if (!e) m.set(name, (e = { name, dr: 0, cr: 0, bal: 0 }));
      e.dr += parseNum(l.dr);
      e.cr += parseNum(l.cr);
      e.bal = e.dr - e.cr;
    }
  }
  return [...m.values()];
}

/** The next manual voucher number: J and one more than the largest number in use. */
function nextVoucherNo() {
  let max = 0;
  for (const v of coll('journal')) {
    const digits = String((v && v.voucher) || '').replace(/\D/g, '');
    if (digits) max = Math.max(max, Number(digits));
  }
  return voucherNo('J', max + 1);
}
