// Line amounts, consumption tax and document totals. Prices are exclusive
// of tax; tax is computed once per rate and document, never per line.

const RATE_KEYS = Object.freeze([10, 8, 0]);

/** The company's rounding mode ("floor" when none). */
function companyRounding() {
  return (S && S.company && S.company.rounding) || 'floor';
}

/** The tax group of a line: its rate when that is 10, 8 or 0, else 10 (empty too). */
function lineRate(line) {
  const r = line ? line.rate : undefined;
  if (r === '' || r == null) return 10;
  const n = typeof r === 'number' ? r : Number(String(r).trim());
  return n === 8 || n === 0 ? n : 10;
}

/** The line's discount in yen for the whole line, never below 0. */
function lineDiscount(line) {
  return line ? Math.max(0, parseNum(line.disc)) : 0;
}

/** qty × price rounded half up to whole yen, less the discount, never below 0. */
function lineAmount(line) {
  if (!line) return 0;
  const gross = roundHalfUp(parseNum(line.qty) * parseNum(line.price));
  return Math.max(0, gross - lineDiscount(line));
}

/** Tax rounding: "ceil" up, "round" half up, anything else down. */
function roundTax(x, mode) {
  if (mode === 'ceil') return Math.ceil(x);
  if (mode === 'round') return Math.round(x);
  return Math.floor(x);
}

/**
 * Totals of a line list under a rounding mode (default "floor").
 * @returns {{subs: Record<number, number>, tax: Record<number, number>, subtotal: number,
 *   taxTotal: number, discTotal: number, total: number, has8: boolean, has0: boolean}}
 */
function calcTotals(lines, mode) {
  const m = mode || 'floor';
  /** @type {Record<number, number>} */
  const subs = { 10: 0, 8: 0, 0: 0 };
  /** @type {Record<number, number>} */
  const tax = { 10: 0, 8: 0, 0: 0 };
  let discTotal = 0;
  for (const l of Array.isArray(lines) ? lines : []) {
    if (!l || typeof l !== 'object') continue;
    subs[lineRate(l)] += lineAmount(l);
    discTotal += lineDiscount(l);
  }
  // Multiply before dividing: a group sum times the rate is an exact integer, so
  // a tax of x.5 is exactly x.5 when it is divided by 100.
  for (const r of RATE_KEYS) tax[r] = roundTax((subs[r] * r) / 100, m);
  const subtotal = subs[10] + subs[8] + subs[0];
  const taxTotal = tax[10] + tax[8] + tax[0];
  return {
    subs, tax, subtotal, taxTotal, discTotal,
    total: subtotal + taxTotal,
    has8: subs[8] > 0,
    has0: subs[0] > 0,
  };
}

/** Whether a document carries a usable frozen totals snapshot. */
function hasSnapshot(doc) {
  const t = doc && doc.totals;
  return !!(t && typeof t === 'object' && typeof t.total === 'number' && t.subs && t.tax);
}

/**
 * The figures of a document: its frozen snapshot (locked) when it has one, else the
 * totals of its lines under the current company rounding. Every list, paper, report
 * and export reads a document's figures here.
 */
function docTotals(doc) {
  if (hasSnapshot(doc)) {
    const t = doc.totals;
    /** @type {Record<number, number>} */
    const subs = { 10: 0, 8: 0, 0: 0 };
    /** @type {Record<number, number>} */
    const tax = { 10: 0, 8: 0, 0: 0 };
    for (const r of RATE_KEYS) {
      subs[r] = Number(t.subs[r]) || 0;
      tax[r] = Number(t.tax[r]) || 0;
    }
    return {
      subs, tax,
      subtotal: Number(t.subtotal) || 0,
      taxTotal: Number(t.taxTotal) || 0,
      total: t.total,
      rounding: t.rounding,
      discTotal: 0,
      has8: subs[8] > 0,
      has0: subs[0] > 0,
      locked: true,
    };
  }
  const mode = companyRounding();
  return Object.assign(calcTotals(doc ? doc.lines : [], mode), { rounding: mode, locked: false });
}

/** The total alone, without building the rate tables when the document has its snapshot. */
function docTotal(doc) {
  return hasSnapshot(doc) ? doc.totals.total : docTotals(doc).total;
}

/** Invoices read their figures like every document. */
function invoiceTotals(inv) {
  return docTotals(inv);
}

/** The snapshot record stored as `totals`. */
function totalsSnapshot(t, rounding, at) {
  return {
    subs: { 10: t.subs[10], 8: t.subs[8], 0: t.subs[0] },
    tax: { 10: t.tax[10], 8: t.tax[8], 0: t.tax[0] },
    subtotal: t.subtotal,
    taxTotal: t.taxTotal,
    total: t.total,
    rounding,
    snapshotAt: at,
  };
}

/**
 * Freezes a document's totals: any earlier snapshot is discarded and the totals of its
 * lines under the current company rounding are stored as `totals`. Returns the snapshot.
 */
function snapshotDocTotals(doc) {
  if (!doc) return null;
  delete doc.totals;
  const mode = companyRounding();
  doc.totals = totalsSnapshot(calcTotals(doc.lines, mode), mode, nowStamp());
  return doc.totals;
}

/**
 * Tax-inclusive split of a receipt amount at 10 %: net = amount ÷ 1.1 rounded half up,
 * tax = amount − net (never below 0).
 */
function receiptTax(amount) {
  const a = parseNum(amount);
  const net = roundHalfUp((a * 10) / 11);
  return { rate: 10, amount: a, net, tax: Math.max(0, a - net) };
}
