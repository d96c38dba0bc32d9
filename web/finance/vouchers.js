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

/** The lines of a sales voucher from the invoice's totals, each given to line(name, dr, cr, tax). */
function salesLines(t, acc, line) {
  line(acc.ar, t.total, 0, '対象外');
  if (t.subs[10]) line(acc.sales10, 0, t.subs[10], '課税売上10%');
  if (t.subs[8]) line(acc.sales8, 0, t.subs[8], '課税売上8%');
  if (t.subs[0]) line(acc.sales0, 0, t.subs[0], '非課税売上');
  if (t.tax[10]) line(acc.tax10, 0, t.tax[10], '対象外');
  if (t.tax[8]) line(acc.tax8, 0, t.tax[8], '対象外');
}

function salesVoucher(inv, n, acc, names) {
  const cust = names.get(inv.customerId) || '';
  const lines = [];
  salesLines(invoiceTotals(inv), acc, (name, dr, cr, tax) => lines.push(vLine(name, dr, cr, tax)));
  return {
    id: 'auto-i-' + inv.id, date: inv.date || '', voucher: voucherNo('S', n), source: 'auto',
    memo: (inv.no || '') + '　' + cust + (inv.subject ? '　' + inv.subject : ''), lines,
  };
}

/**
 * The lines of a payment's voucher, each given to line(name, dr, cr, tax). Against an
 * invoice it settles the receivable; a fee the payer kept back is booked as our
 * expense. A payment without an invoice was never a receivable: it is booked as a
 * sale at 10 % tax included.
 */
function paymentLines(p, inv, acc, line) {
  const amount = parseNum(p.amount);
  const fee = parseNum(p.fee);
  line(paymentDebitAccount(p.method, acc), amount, 0, '対象外');
  if (inv) {
    if (fee) line(acc.fee, fee, 0, '対象外');
    line(acc.ar, 0, amount + fee, '対象外');
  } else {
    const split = receiptTax(amount);
    line(acc.sales10, 0, split.net, '課税売上10%');
    if (split.tax) line(acc.tax10, 0, split.tax, '対象外');
  }
}

function paymentVoucher(p, n, acc, invoices, names) {
  const inv = p.invoiceId ? invoices.get(p.invoiceId) : null;
  const cust = inv ? names.get(inv.customerId) || '' : '';
  const lines = [];
  paymentLines(p, inv, acc, (name, dr, cr, tax) => lines.push(vLine(name, dr, cr, tax)));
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

/** The invoices by id (the first of a repeated id). */
function invoicesById() {
  /** @type {Map<string, any>} */
  const invoices = new Map();
  for (const inv of coll('invoices')) if (inv && !invoices.has(inv.id)) invoices.set(inv.id, inv);
  return invoices;
}

/** The derived vouchers; with a month, only those of that month (numbered as among all). */
function deriveAutoVouchers(month) {
  const acc = accountOf();
  const names = customerNames();
  const invoices = invoicesById();
  const inMonth = (r) => !month || monthOf(r.date) === month;
  const out = [];
  byDate(coll('invoices')).forEach((inv, i) => { if (inMonth(inv)) out.push(salesVoucher(inv, i + 1, acc, names)); });
  byDate(coll('payments')).forEach((p, i) => { if (inMonth(p)) out.push(paymentVoucher(p, i + 1, acc, invoices, names)); });
  return out;
}

/**
 * Every voucher's place in the book, by date and then by voucher number as text (equal
 * ones keep the order derived sales, payments, manual), without building the derived
 * vouchers: { date, no, kind ('S', 'P' or 'J' for manual), rec, n }. A screen that
 * shows a part builds only the vouchers it draws (voucherOf).
 */
function voucherEntries(month) {
  const inMonth = (r) => !month || monthOf(r.date) === month;
  const out = [];
  byDate(coll('invoices')).forEach((inv, i) => {
    if (inMonth(inv)) out.push({ date: String(inv.date || ''), no: voucherNo('S', i + 1), kind: 'S', rec: inv, n: i + 1 });
  });
  byDate(coll('payments')).forEach((p, i) => {
    if (inMonth(p)) out.push({ date: String(p.date || ''), no: voucherNo('P', i + 1), kind: 'P', rec: p, n: i + 1 });
  });
  for (const v of coll('journal')) if (v && inMonth(v)) out.push({ date: String(v.date || ''), no: String(v.voucher || ''), kind: 'J', rec: v, n: 0 });
  return out.sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : a.no < b.no ? -1 : a.no > b.no ? 1 : 0));
}

/** What building derived vouchers needs, read once per drawing. */
function voucherContext() {
  return { acc: accountOf(), names: customerNames(), invoices: invoicesById() };
}

/** The voucher of an entry of voucherEntries (a stored voucher without source counts as manual). */
function voucherOf(e, ctx) {
  if (e.kind === 'S') return salesVoucher(e.rec, e.n, ctx.acc, ctx.names);
  if (e.kind === 'P') return paymentVoucher(e.rec, e.n, ctx.acc, ctx.invoices, ctx.names);
  return e.rec.source ? e.rec : Object.assign({}, e.rec, { source: 'manual' });
}

/** The lines of an entry's voucher, each given to line(name, dr, cr, tax), without building it. */
function entryLines(e, ctx, line) {
  if (e.kind === 'S') salesLines(invoiceTotals(e.rec), ctx.acc, line);
  else if (e.kind === 'P') paymentLines(e.rec, e.rec.invoiceId ? ctx.invoices.get(e.rec.invoiceId) : null, ctx.acc, line);
  else for (const l of voucherLines(e.rec)) line(l.name, l.dr, l.cr, l.tax);
}

/**
 * Every voucher, derived and manual, by date and then by voucher number as text;
 * with a month, only the vouchers of that month (numbered as among all).
 */
function allVouchers(month) {
  const ctx = voucherContext();
  return voucherEntries(month).map((e) => voucherOf(e, ctx));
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
    for (const l of voucherLines(v)) addToTotals(m, l.name, l.dr, l.cr);
  }
  return [...m.values()];
}

function addToTotals(m, rawName, dr, cr) {
  const name = String(rawName == null ? '' : rawName);
  let e = m.get(name);
  if (!e) m.set(name, (e = { name, dr: 0, cr: 0, bal: 0 }));
  e.dr += parseNum(dr);
  e.cr += parseNum(cr);
  e.bal = e.dr - e.cr;
}

/**
 * The trial balance's figures by account name, for screens that look accounts up and
 * need no order: the derived lines are summed without building their vouchers.
 * @returns {Map<string, {name:string, dr:number, cr:number, bal:number}>}
 */
function accountTotals() {
  const m = new Map();
  const acc = accountOf();
  const invoices = invoicesById();
  const add = (name, dr, cr) => addToTotals(m, name, dr, cr);
  for (const inv of coll('invoices')) if (inv) salesLines(invoiceTotals(inv), acc, add);
  for (const p of coll('payments')) if (p) paymentLines(p, p.invoiceId ? invoices.get(p.invoiceId) : null, acc, add);
  for (const v of coll('journal')) if (v) for (const l of voucherLines(v)) add(l.name, l.dr, l.cr);
  return m;
}

/**
 * The book's sources apart, each by date with records of one date in stored order:
 * the invoices (sales vouchers S, numbered by position), the payments (P) and the
 * manual vouchers (J). Merged by date and voucher number, S before P before J where
 * both are equal, they are the order of voucherEntries; walking them apart spares
 * building and sorting the place of every voucher.
 */
function bookSources() {
  return [['S', 'invoices'], ['P', 'payments'], ['J', 'journal']].map(([kind, name], rank) => ({ kind, rank, list: byDate(coll(name)) }));
}

/** The entry (as voucherEntries gives it, with its source's rank and its position there) of a source's record. */
function sourceEntry(src, i) {
  const rec = src.list[i];
  const j = src.kind === 'J';
  return { date: String(rec.date || ''), no: j ? String(rec.voucher || '') : voucherNo(src.kind, i + 1), kind: src.kind, rec, n: j ? 0 : i + 1, rank: src.rank, pos: i };
}

/** Order of the book's entries: date, voucher number as text, then source and position. */
function cmpEntries(a, b) {
  return cmpText(a.date, b.date) || cmpText(a.no, b.no) || a.rank - b.rank || a.pos - b.pos;
}

/**
 * Every account name used by the vouchers, with its debits, credits, balance and
 * number of lines, in the order the names first occur in the book (the trial
 * balance's order), from one walk of the sources without merging them.
 * @returns {{name:string, dr:number, cr:number, bal:number, rows:number}[]}
 */
function bookAccounts(sources, ctx) {
  /** @type {Map<string, any>} */
  const m = new Map();
  /** @type {any} */
  let at = null;
  let lineNo = 0;
  const see = (rawName, dr, cr) => {
    const name = String(rawName == null ? '' : rawName);
    const line = lineNo++;
    let a = m.get(name);
    if (!a) m.set(name, (a = { name, dr: 0, cr: 0, bal: 0, rows: 0, first: null, line: 0 }));
    a.dr += parseNum(dr);
    a.cr += parseNum(cr);
    a.rows++;
    // Most lines are later than their name's first one: the date alone tells.
    if (a.first && at.date > a.first.date) return;
    const e = sourceEntry(at.src, at.i);
    // A name's later line in the same voucher compares equal and is not earlier.
    if (!a.first || cmpEntries(e, a.first) < 0) {
      a.first = e;
      a.line = line;
    }
  };
  for (const src of sources) {
    for (let i = 0; i < src.list.length; i++) {
      const rec = src.list[i];
      at = { src, i, date: String(rec.date || '') };
      lineNo = 0;
      entryLines({ kind: src.kind, rec }, ctx, see);
    }
  }
  const out = [...m.values()].sort((a, b) => cmpEntries(a.first, b.first) || a.line - b.line);
  return out.map((a) => ({ name: a.name, dr: a.dr, cr: a.cr, bal: a.dr - a.cr, rows: a.rows }));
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
