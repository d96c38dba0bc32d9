// Page-wide state shared by every screen. Declared with `var` so that
// they are properties of the page's global object as well.

/** The data document in memory; null until boot has loaded it. @type {any} */
var S = null;

/**
 * Filter values per list: `q` (search text), `status` (chosen segment, "all" when
 * unset), `shown` (rows a cut list draws after "さらに表示") and whatever else a
 * list keeps. Other lists are created on first use.
 * @type {Record<string, Record<string, any>>}
 */
var FILTERS = {
  quotes: {}, invoices: {}, receipts: {}, deliveries: {}, purchases: {},
  customers: {}, items: {}, equipment: {}, stock: {},
};

/** The open document editor's state (kind, isNew, data, baseAt), or null. @type {any} */
var EDIT = null;

/** A page function that another script of the page may define; null until one does. */
function pageFn(name) {
  const f = /** @type {any} */ (globalThis)[name];
  return typeof f === 'function' ? f : null;
}
