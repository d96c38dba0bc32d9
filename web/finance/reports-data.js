// The figures of the reports screen, computed when it is drawn. Every invoice's
// total and paid sum are read once into maps, since most figures need them.

/** Amounts in units of 10,000 yen (万) instead of yen. */
var RPT_WAN = false;

function toggleWan() {
  RPT_WAN = !RPT_WAN;
  render();
}

/** An amount in the chosen unit: "123.5万" in 万 mode, else digits with grouping. */
function fmtU(v) {
  if (!RPT_WAN) return num(v);
  return String(Math.round(parseNum(v) / 1000) / 10) + '万';
}

/** The report period; empty ends mean the last twelve months including this one. */
function reportPeriod() {
  const f = FILTERS.reports || {};
  return { from: f.from || monthOf(addMonths(today(), -11)), to: f.to || thisMonth() };
}

function inReportPeriod(iso, p) {
  const m = monthOf(iso);
  return (!p.from || m >= p.from) && (!p.to || m <= p.to);
}

/** Totals and paid sums of every invoice, by id, read once per drawing. */
function invoiceFigures() {
  const paid = paidByInvoice();
  /** @type {Map<string, {total:number, paid:number}>} */
  const m = new Map();
  for (const inv of coll('invoices')) {
    if (inv && !m.has(inv.id)) m.set(inv.id, { total: docTotal(inv), paid: paid.get(inv.id) || 0 });
  }
  return m;
}

function figuresOf(inv, figs) {
  return (figs && figs.get(inv.id)) || { total: docTotal(inv), paid: invoicePaid(inv) };
}

function reportCustomerRows(p, figures, customers) {
  const figs = figures || invoiceFigures();
  const names = customers || customerNames();
  /** @type {Map<string, {name:string, count:number, total:number, paid:number}>} */
  const groups = new Map();
  for (const inv of coll('invoices')) {
    if (!inv || !inReportPeriod(inv.date, p)) continue;
    const key = inv.customerId || '';
    let g = groups.get(key);
    if (!g) groups.set(key, (g = { name: names.get(inv.customerId) || '（得意先なし）', count: 0, total: 0, paid: 0 }));
    const f = figuresOf(inv, figs);
    g.count++;
    g.total += f.total;
    g.paid += f.paid;
  }
  return [...groups.values()].sort((a, b) => b.total - a.total);
}

function reportReconRows(p, figures, customers) {
  const figs = figures || invoiceFigures();
  const names = customers || customerNames();
  const rows = [];
  for (const inv of coll('invoices')) {
    if (!inv || !inReportPeriod(inv.date, p)) continue;
    const f = figuresOf(inv, figs);
    rows.push({ inv, name: names.get(inv.customerId) || '', total: f.total, paid: f.paid, rest: Math.max(0, f.total - f.paid) });
  }
  return rows.sort((a, b) => (a.inv.date < b.inv.date ? 1 : a.inv.date > b.inv.date ? -1 : 0));
}

/** Lifetime sales and receipts per customer. */
function custSales(figures, customers) {
  const figs = figures || invoiceFigures();
  const names = customers || customerNames();
  /** @type {Map<string, {name:string, count:number, total:number, paid:number}>} */
  const groups = new Map();
  /** @type {Map<string, string>} invoice id -> group key */
  const groupOf = new Map();
  for (const inv of coll('invoices')) {
    if (!inv) continue;
    const key = inv.customerId || 'none';
    let g = groups.get(key);
    if (!g) groups.set(key, (g = { name: names.get(inv.customerId) || '（得意先なし）', count: 0, total: 0, paid: 0 }));
    g.count++;
    g.total += figuresOf(inv, figs).total;
    groupOf.set(inv.id, key);
  }
  for (const pay of coll('payments')) {
    if (!pay) continue;
    const g = groups.get(groupOf.get(pay.invoiceId) || 'none');
    if (g) g.paid += parseNum(pay.amount);
  }
  return [...groups.values()].sort((a, b) => b.total - a.total);
}

/** Items by id, and by name for lines without an id (the first item of a name). */
function itemLookup() {
  const byId = new Map();
  const byName = new Map();
  for (const it of coll('items')) {
    if (!it) continue;
    if (!byId.has(it.id)) byId.set(it.id, it);
    if (!byName.has(it.name)) byName.set(it.name, it);
  }
  return (line) => (line.itemId && byId.get(line.itemId)) || byName.get(line.name) || null;
}

/**
 * Gross profit from item costs and sales per category, in one walk over every
 * invoice line (both read the line's amount and its item).
 */
function lineFigures(itemOfLine) {
  const find = itemOfLine || itemLookup();
  let sales = 0;
  let cost = 0;
  let missing = 0;
  /** @type {Map<string, number>} */
  const cats = new Map();
  for (const inv of coll('invoices')) {
    for (const l of (inv && Array.isArray(inv.lines) ? inv.lines : [])) {
      if (!l) continue;
      const amount = lineAmount(l);
      const it = find(l);
      sales += amount;
      const c = it ? parseNum(it.cost) : 0;
      if (c) cost += c * parseNum(l.qty);
      else missing++;
      const cat = l.cat || (it && it.cat) || 'その他';
      cats.set(cat, (cats.get(cat) || 0) + amount);
    }
  }
  const gross = sales - cost;
  return {
    profit: { sales, cost, gross, rate: sales ? Math.round((gross / sales) * 100) : 0, missing },
    cats: [...cats.entries()].map(([cat, amount]) => ({ cat, amount })).sort((a, b) => b.amount - a.amount),
  };
}

function grossProfit(itemOfLine) {
  return lineFigures(itemOfLine).profit;
}

function salesByCategory(itemOfLine) {
  return lineFigures(itemOfLine).cats;
}

/** The last twelve months' invoiced (by invoice date) and received (by payment date) sums. */
function reportMonths(figures) {
  const out = [];
  const byMonth = new Map();
  for (let i = 11; i >= 0; i--) {
    const m = monthOf(addMonths(today(), -i));
    const e = { m, inv: 0, paid: 0 };
    out.push(e);
    byMonth.set(m, e);
  }
  for (const inv of coll('invoices')) {
    const e = inv && byMonth.get(monthOf(inv.date));
    if (e) e.inv += figuresOf(inv, figures).total;
  }
  for (const p of coll('payments')) {
    const e = p && byMonth.get(monthOf(p.date));
    if (e) e.paid += parseNum(p.amount);
  }
  return out;
}

function overdueInvoices(figures) {
  const t = today();
  const out = [];
  for (const inv of coll('invoices')) {
    if (!inv || !inv.due || inv.due >= t) continue;
    const f = figuresOf(inv, figures);
    if (invoiceStatus(inv, f.paid, f.total) === 'paid') continue;
    out.push({ inv, rest: f.total - f.paid, days: daysBetween(inv.due, t) });
  }
  return out;
}

function equipmentFigures() {
  const t = today();
  /** @type {Map<string, number>} */
  const perCat = new Map();
  const expired = [];
  for (const e of coll('equipment')) {
    if (!e || e.status === 'removed') continue;
    const cat = e.cat || 'その他';
    perCat.set(cat, (perCat.get(cat) || 0) + 1);
    const end = warrantyEnd(e);
    if (end && end < t) expired.push({ e, end });
  }
  return { perCat: [...perCat.entries()].sort((a, b) => b[1] - a[1]), expired };
}

function quoteWinRate() {
  let won = 0;
  let lost = 0;
  for (const q of coll('quotes')) {
    if (q && q.status === 'won') won++;
    else if (q && q.status === 'lost') lost++;
  }
  return { won, decided: won + lost, rate: won + lost ? Math.round((won / (won + lost)) * 100) : 0 };
}
