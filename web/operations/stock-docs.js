// Invoices and delivery notes take their lines out of stock, once per deal: a
// document made from another one whose goods are already out (directly, or through
// a chain of such documents) is only linked to it. Conversions, the editor and the
// list's delete call these by name.

/** The field naming a document's source, and the source's collection, by kind. */
const STOCK_SOURCES = Object.freeze({
  invoice: { field: 'fromDelivery', coll: 'deliveries' },
  delivery: { field: 'fromInvoice', coll: 'invoices' },
});

/**
 * The document that took the goods of `doc` out of stock: its source when that has
 * deducted, else its source's own carrier when the source is linked; null when none.
 * Follows the chain D → I → D so that the goods of one deal go out once.
 */
function stockCarrier(doc, kind) {
  const seen = new Set([doc]);
  let cur = doc;
  let k = kind;
  while (cur && STOCK_SOURCES[k]) {
    const src = STOCK_SOURCES[k];
    const id = cur[src.field];
    if (!id) return null;
    const from = findById(src.coll, id);
    if (!from || seen.has(from)) return null;
    if (from.stockApplied === true) return from;
    if (from.stockApplied !== 'linked') return null;
    seen.add(from);
    cur = from;
    k = k === 'invoice' ? 'delivery' : 'invoice';
  }
  return null;
}

/** The item a document line takes from stock: by its item id, else by exact name. */
function lineItem(line, maps) {
  if (line.itemId) return maps.byId.get(line.itemId) || null;
  const name = line.name == null ? '' : String(line.name);
  return name ? maps.byName.get(name) || null : null;
}

/**
 * Returns what the document took out of stock; nothing when it holds no entries (the
 * flag keeps its value then).
 */
function stockReverseDoc(doc) {
  if (!doc || !Array.isArray(doc.stockAppliedLines) || !doc.stockAppliedLines.length) return;
  const { byId } = itemMaps();
  const note = '取消・修正による戻し（' + (doc.no || '') + '）';
  for (const e of doc.stockAppliedLines) {
    const item = e && byId.get(e.itemId);
    if (!item || !(parseNum(e.qty) > 0)) continue;
    moveItemStock(item, 'in', e.qty, note, doc.no || '', today());
  }
  doc.stockAppliedLines = [];
  doc.stockApplied = false;
}

/**
 * Takes an invoice's (kind "invoice") or delivery note's ("delivery") lines out of
 * stock, after returning what it took before; only links it when its source carries
 * the goods. Nothing for quotations.
 */
function stockApplyDoc(doc, kind) {
  if (!doc || (kind !== 'invoice' && kind !== 'delivery')) return;
  if (stockCarrier(doc, kind)) {
    // A document that deducted itself before (its source deducted later) gives it back.
    stockReverseDoc(doc);
    doc.stockApplied = 'linked';
    doc.stockAppliedLines = [];
    return;
  }
  stockReverseDoc(doc);
  const maps = itemMaps();
  const note = (kind === 'delivery' ? '納品書 ' : '請求書 ') + (doc.no || '');
  const date = doc.date || today();
  const applied = [];
  let negative = false;
  for (const line of Array.isArray(doc.lines) ? doc.lines : []) {
    if (!line || typeof line !== 'object') continue;
    const item = lineItem(line, maps);
    const qty = parseNum(line.qty);
    if (!item || !(qty > 0)) continue;
    if (!moveItemStock(item, 'out', qty, note, doc.no || '', date)) continue;
    applied.push({ itemId: item.id, qty });
    if (itemStock(item) < 0) negative = true;
  }
  doc.stockApplied = true;
  doc.stockAppliedLines = applied;
  if (!applied.length) return;
  const msg = '在庫を ' + applied.length + ' 品目分 引き落としました';
  if (negative) toast(msg + '（在庫がマイナスの品目があります）', 'err');
  else toast(msg, 'ok');
}
