// The dashboard's figures, gathered in one pass over each collection: the ten-year
// document has ten thousand invoices, and the home screen is drawn on every render.

const DASH_LATEST_QUOTES = 5;
const DASH_LATEST_RECEIPTS = 3;
const DASH_CHECKS = 5;
const DASH_TOP_UNPAID = 5;
const DASH_AGED_DAYS = 30;
const DASH_BACKUP_DAYS = 7;
const DASH_CHECK_AHEAD_DAYS = 30;
const DASH_WARRANTY_AHEAD_DAYS = 45;
const DASH_STOCK_NAMES = 5;
const DASH_MONTHS = 6;

/** docTotals(doc).total, without building the other figures for a frozen snapshot. */
function dashTotal(doc) {
  return hasSnapshot(doc) ? doc.totals.total : docTotals(doc).total;
}

/** Keeps the `n` first records of a stream by `before(a, b)` (true when a comes first). */
function keepFirst(list, rec, n, before) {
  let i = list.length;
  while (i > 0 && before(rec, list[i - 1])) i--;
  if (i >= n) return;
  list.splice(i, 0, rec);
  if (list.length > n) list.pop();
}

/** Warranty end of an equipment record: installation plus its warranty months. */
function dashWarrantyEnd(e) {
  const own = pageFn('warrantyEnd');
  if (own) return own(e);
  return e && e.install ? addMonths(e.install, parseNum(e.warranty)) : '';
}

/** Invoices: the month's figures, receivables, aging, the six months and the largest unpaid. */
function dashInvoiceFigures(t, month, paid, months) {
  const f = { monthCount: 0, monthSum: 0, outstanding: 0, unpaid: 0, aged: 0, agedSum: 0, top: [] };
  for (const inv of coll('invoices')) {
    if (!inv) continue;
    const total = dashTotal(inv);
    const p = paid.get(inv.id) || 0;
    const ym = monthOf(inv.date);
    if (ym === month) { f.monthCount++; f.monthSum += total; }
    const bar = months.get(ym);
    if (bar) bar.inv += total;
    const rest = Math.max(0, total - p);
    f.outstanding += rest;
    // paid as invoiceStatus says (one yen of tolerance), without reading the totals again
    if (p > 0 && p + 1 >= total) continue;
    f.unpaid++;
    if (rest > 0 && daysBetween(inv.date, t) > DASH_AGED_DAYS) { f.aged++; f.agedSum += rest; }
    if (f.top.length < DASH_TOP_UNPAID || total > f.top[f.top.length - 1].total) {
      keepFirst(f.top, { inv, total, rest, paid: p }, DASH_TOP_UNPAID, (a, b) => a.total > b.total);
    }
  }
  return f;
}

/** Equipment: active count, expired warranties, the next checks and the reminders. */
function dashEquipmentFigures(t) {
  const f = { active: 0, expired: 0, checks: [], soonChecks: [], soonWarranty: [] };
  const checkBy = addDays(t, DASH_CHECK_AHEAD_DAYS);
  const warrantyBy = addDays(t, DASH_WARRANTY_AHEAD_DAYS);
  const byCheck = (a, b) => String(a.nextCheck) < String(b.nextCheck);
  for (const e of coll('equipment')) {
    if (!e || e.status === 'removed') continue;
    f.active++;
    const end = e.install ? dashWarrantyEnd(e) : '';
    if (end && end < t) f.expired++;
    if (e.nextCheck) {
      keepFirst(f.checks, e, DASH_CHECKS, byCheck);
      if (e.nextCheck <= checkBy) keepFirst(f.soonChecks, e, 3, byCheck);
    }
    if (end && end >= t && end <= warrantyBy && f.soonWarranty.length < 3) f.soonWarranty.push({ e, end });
  }
  return f;
}

/** Items at or below their safety stock. */
function dashLowStock() {
  const stockOf = pageFn('itemStock') || ((it) => parseNum(it.stock));
  const minOf = pageFn('itemMinStock') || ((it) => parseNum(it.minStock));
  const low = [];
  for (const it of coll('items')) {
    if (!it) continue;
    const min = minOf(it);
    if (min > 0 && stockOf(it) <= min) low.push(it);
  }
  return low;
}

/** The latest records by date; among equal dates the one added last comes first. */
function dashLatest(list, n) {
  const out = [];
  list.forEach((rec, i) => {
    if (rec) keepFirst(out, { rec, i }, n, (a, b) => String(a.rec.date || '') > String(b.rec.date || '') ||
      (String(a.rec.date || '') === String(b.rec.date || '') && a.i > b.i));
  });
  return out.map((x) => x.rec);
}

/** Everything the dashboard shows, from the data document as it is now. */
function dashboardFigures() {
  const t = today();
  const month = thisMonth();
  const paid = paidByInvoice();
  const bars = [];
  const months = new Map();
  for (let i = DASH_MONTHS - 1; i >= 0; i--) {
    const m = monthOf(addMonths(t, -i));
    const e = { m, label: Number(m.slice(5, 7)) + '月', inv: 0, paid: 0 };
    bars.push(e);
    months.set(m, e);
  }
  for (const p of coll('payments')) {
    const e = p && months.get(monthOf(p.date));
    if (e) e.paid += parseNum(p.amount);
  }
  let quoteCount = 0;
  let quoteSum = 0;
  for (const q of coll('quotes')) {
    if (q && monthOf(q.date) === month) { quoteCount++; quoteSum += dashTotal(q); }
  }
  const c = S.company || {};
  const meta = S.meta || {};
  return {
    today: t,
    quoteCount, quoteSum,
    inv: dashInvoiceFigures(t, month, paid, months),
    eq: dashEquipmentFigures(t),
    lowStock: dashLowStock(),
    backupDays: meta.lastBackup ? daysBetween(meta.lastBackup, t) : 999,
    setupMissing: !c.regNo || !c.rep || !c.address || !c.bankName,
    bars,
    quotes: dashLatest(coll('quotes'), DASH_LATEST_QUOTES),
    receipts: dashLatest(coll('receipts'), DASH_LATEST_RECEIPTS),
    custs: new Map(coll('customers').map((c) => [c && c.id, c])),
  };
}
