// Customer memory: the previous document, the usual tax rate and remembered prices,
// used when a document is created or its customer chosen in the editor.

const KIND_COLLECTIONS = Object.freeze(['quotes', 'invoices', 'deliveries']);

/**
 * The customer's document of a kind with the latest date, leaving out the one with the
 * given id and documents without a named line; on the same date the one added last.
 */
function lastDocFor(kind, customerId, exceptId) {
  if (!customerId) return null;
  let best = null;
  for (const d of docListOf(kind)) {
    if (!d || d.customerId !== customerId) continue;
    if (exceptId != null && exceptId !== '' && d.id === exceptId) continue;
    const named = Array.isArray(d.lines) && d.lines.some((l) => l && String(l.name == null ? '' : l.name).trim() !== '');
    if (!named) continue;
    if (!best || String(d.date || '') >= String(best.date || '')) best = d;
  }
  return best;
}

/** The most frequent tax rate on the customer's lines; ties go to the lower rate; 10 without. */
function commonRate(customerId) {
  if (!customerId) return 10;
  /** @type {Record<number, number>} */
  const count = { 0: 0, 8: 0, 10: 0 };
  for (const name of KIND_COLLECTIONS) {
    for (const d of coll(name)) {
      if (!d || d.customerId !== customerId || !Array.isArray(d.lines)) continue;
      for (const l of d.lines) if (l) count[lineRate(l)]++;
    }
  }
  let best = 10;
  for (const r of [0, 8, 10]) if (count[r] > count[best] || (count[r] === count[best] && r < best)) best = r;
  return count[best] > 0 ? best : 10;
}

/** The item's remembered price for the customer, else its price; 0 without the item. */
function itemPriceFor(itemId, customerId) {
  const it = itemOf(itemId);
  if (!it) return 0;
  const prices = it.prices;
  if (customerId && prices && typeof prices === 'object' && Object.prototype.hasOwnProperty.call(prices, customerId)) {
    return parseNum(prices[customerId]);
  }
  return parseNum(it.price);
}

/** Stores the line's price (when not 0) as the item's price for the customer. */
function rememberPrice(line, customerId) {
  if (!customerId || !line) return;
  const it = itemOf(line.itemId);
  if (!it) return;
  const price = parseNum(line.price);
  if (price === 0) return;
  if (!it.prices || typeof it.prices !== 'object' || Array.isArray(it.prices)) it.prices = {};
  it.prices[customerId] = price;
}
