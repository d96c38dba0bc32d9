// Invoice payment state, aging, receivables and monthly aggregates.

/**
 * What a payment settles of its invoice: the amount received and a transfer fee the
 * payer kept back (booked as our expense), so a payment short by the fee pays in full.
 */
function paymentSettles(p) {
  return parseNum(p.amount) + parseNum(p.fee);
}

/** Sum of what all payments made against the invoice settle. */
function invoicePaid(inv) {
  if (!inv || inv.id == null || inv.id === '') return 0;
  let sum = 0;
  for (const p of coll('payments')) if (p && p.invoiceId === inv.id) sum += paymentSettles(p);
  return sum;
}

/** Paid sums of all invoices at once: invoice id -> sum (for screens that list many). */
function paidByInvoice() {
  /** @type {Map<string, number>} */
  const m = new Map();
  for (const p of coll('payments')) {
    if (!p || p.invoiceId == null || p.invoiceId === '') continue;
    m.set(p.invoiceId, (m.get(p.invoiceId) || 0) + paymentSettles(p));
  }
  return m;
}

/** Payment state from the payments, never from a stored status: unpaid, partial or paid. */
function invoiceStatus(inv, paid, total) {
  const p = paid == null ? invoicePaid(inv) : paid;
  if (p <= 0) return 'unpaid';
  // One yen of tolerance. Screens that list many invoices pass the total they already have.
  return p + 1 >= (total == null ? docTotals(inv).total : total) ? 'paid' : 'partial';
}

/**
 * The open rest of an invoice: total less paid, never below 0, and 0 once the invoice
 * counts as paid, so that a paid invoice is never also shown as owing or overdue.
 */
function invoiceRest(inv, paid) {
  const p = paid == null ? invoicePaid(inv) : paid;
  const total = docTotal(inv);
  // The same yen of tolerance as invoiceStatus, on the total computed once.
  if (p > 0 && p + 1 >= total) return 0;
  return Math.max(0, total - p);
}

/** What was paid beyond the total (0 when nothing was). */
function invoiceOverpaid(inv, paid) {
  const p = paid == null ? invoicePaid(inv) : paid;
  return Math.max(0, p - docTotals(inv).total);
}

/**
 * Aging of an unpaid rest, counted in days from the invoice date: null when nothing is
 * open or the invoice is 30 days old or younger.
 * @returns {{days:number, label:string, cls:string}|null}
 */
function agingInfo(inv, paid) {
  if (invoiceRest(inv, paid) <= 0) return null;
  const days = daysSince(inv && inv.date);
  if (days <= 30) return null;
  const cls = days > 90 ? 'b-red' : days > 60 ? 'b-orange' : 'b-amber';
  return { days, label: '滞留' + days + '日', cls };
}

/** Sum of the open rests of all invoices (paid ones, within the yen of tolerance, owe nothing). */
function outstanding() {
  const paid = paidByInvoice();
  let sum = 0;
  for (const inv of coll('invoices')) {
    if (!inv) continue;
    sum += invoiceRest(inv, paid.get(inv.id) || 0);
  }
  return sum;
}

function quotesThisMonth() {
  const m = thisMonth();
  return coll('quotes').filter((q) => q && monthOf(q.date) === m);
}

function invoicesThisMonth() {
  const m = thisMonth();
  return coll('invoices').filter((i) => i && monthOf(i.date) === m);
}

/**
 * One entry per month for the last n months, oldest first, ending with this month:
 * { m, label ("4月"), inv (invoice totals dated in it), paid (payments dated in it) }.
 */
function monthlySales(n) {
  const t = today();
  /** @type {{m:string, label:string, inv:number, paid:number}[]} */
  const out = [];
  /** @type {Map<string, {m:string, label:string, inv:number, paid:number}>} */
  const byMonth = new Map();
  for (let i = Math.max(0, Math.floor(Number(n) || 0)) - 1; i >= 0; i--) {
    const m = monthOf(addMonths(t, -i));
    const e = { m, label: Number(m.slice(5, 7)) + '月', inv: 0, paid: 0 };
    out.push(e);
    byMonth.set(m, e);
  }
  for (const inv of coll('invoices')) {
    const e = inv && byMonth.get(monthOf(inv.date));
    if (e) e.inv += docTotals(inv).total;
  }
  for (const p of coll('payments')) {
    const e = p && byMonth.get(monthOf(p.date));
    if (e) e.paid += parseNum(p.amount);
  }
  return out;
}
