// Stock quantities and their moves. An item's `stock` is always its opening quantity
// (`openingStock`) plus the sum of its moves: moves are only appended or removed and
// carry their own ids, so the host's record-by-record merge keeps every device's
// moves, while an item record sent from a stale copy would lose the other device's
// change. Each device therefore works the figure out again from the moves whenever
// it takes in a document (boot, the reply to a save) and sends corrected items on.
// The item record keeps `stock` itself for the papers, exports and older readers.

/** Bumped by every change of the moves, so that views can keep their sorted order. */
var STOCK_MOVES_VERSION = 0;

/** Stock quantities are kept to three decimals (m, ㎡ and kg come in fractions). */
function round3(x) {
  const n = Number(x);
  if (!Number.isFinite(n)) return 0;
  let k = n * 1000;
  // Float noise only matters near a half (1.0005 × 1000 is 1000.4999999999999).
  if (Math.abs(k - Math.floor(k) - 0.5) < 1e-6) k = Number(k.toPrecision(15));
  const r = Math.round(k) / 1000;
  return r === 0 ? 0 : r; // no -0
}

/** The item's quantity on hand; 0 when missing or unreadable. */
function itemStock(item) {
  return item ? parseNum(item.stock) : 0;
}

/** The item's safety stock; 0 (no alert) when missing or unreadable. */
function itemMinStock(item) {
  return item ? parseNum(item.minStock) : 0;
}

/** The label of a move type. */
function stockLabel(type) {
  if (type === 'in') return '入庫';
  if (type === 'out') return '出庫';
  if (type === 'adj') return '棚卸調整';
  return 'その他';
}

/** A move's change as a number (moves store numbers; older ones may hold text). */
function moveQty(m) {
  const q = m.qty;
  return typeof q === 'number' ? (Number.isFinite(q) ? q : 0) : parseNum(q);
}

/**
 * The sums per item of S's moves, kept while S's move list is the same list with the
 * same last move and length (a save whose merge brought nothing from other devices
 * keeps the list): then the figures are checked without going through years of moves.
 * Appending a move updates them; any other change of the list makes them again.
 */
var STOCK_SUMS = { list: /** @type {any[]|null} */ (null), length: -1, last: null, sums: /** @type {Map<string, number>|null} */ (null) };

/** Whether STOCK_SUMS describes this move list. */
function sumsFresh(list) {
  const c = STOCK_SUMS;
  return !!c.sums && c.list === list && c.length === list.length && c.last === list[list.length - 1];
}

/** The sums of the document's moves per item id, from STOCK_SUMS when it is S's and fresh. */
function docMoveSums(doc) {
  const list = doc && Array.isArray(doc.stockMoves) ? doc.stockMoves : null;
  if (list && doc === S && sumsFresh(list)) return STOCK_SUMS.sums;
  const sums = moveSums(doc);
  if (list && doc === S) Object.assign(STOCK_SUMS, { list, length: list.length, last: list[list.length - 1], sums });
  return sums;
}

/**
 * The sum of the moves per item id, for the document's moves (or only those of one
 * item when `onlyId` is given).
 * @returns {Map<string, number>}
 */
function moveSums(doc, onlyId) {
  const sums = new Map();
  const moves = doc && Array.isArray(doc.stockMoves) ? doc.stockMoves : [];
  for (let i = 0; i < moves.length; i++) {
    const m = moves[i];
    if (!m || typeof m !== 'object') continue;
    const id = m.itemId;
    if (id == null || id === '' || (onlyId !== undefined && id !== onlyId)) continue;
    sums.set(id, (sums.get(id) || 0) + moveQty(m));
  }
  return sums;
}

/** Whether the item already knows its opening quantity. */
function hasOpening(item) {
  return typeof item.openingStock === 'number' && Number.isFinite(item.openingStock);
}

/**
 * Gives every item without an opening quantity the one its stock and moves imply, so
 * that its stock stays what it is. A schema step of loading: nothing else changes.
 */
function stockOpenings(doc) {
  const items = doc && Array.isArray(doc.items) ? doc.items : [];
  let sums = null;
  for (const it of items) {
    if (!it || typeof it !== 'object' || hasOpening(it)) continue;
    if (!sums) sums = moveSums(doc);
    it.openingStock = round3(itemStock(it) - (sums.get(it.id) || 0));
  }
  return doc;
}

/**
 * Sets every item's stock to its opening quantity plus its moves; returns how many
 * items changed. Items without an opening quantity get one first (their stock stays).
 */
function stockSettle(doc) {
  const items = doc && Array.isArray(doc.items) ? doc.items : [];
  const sums = docMoveSums(doc);
  let changed = 0;
  for (const it of items) {
    if (!it || typeof it !== 'object') continue;
    const sum = sums.get(it.id) || 0;
    if (!hasOpening(it)) {
      it.openingStock = round3(itemStock(it) - sum);
      continue;
    }
    const stock = round3(it.openingStock + sum);
    if (it.stock !== stock) {
      it.stock = stock;
      changed++;
    }
  }
  return changed;
}

/** An item made since the document was loaded learns its opening quantity before it moves. */
function ensureOpening(item) {
  if (hasOpening(item)) return;
  const sum = docMoveSums(S).get(item.id) || 0;
  item.openingStock = round3(itemStock(item) - sum);
}

/**
 * The items by id (first of an id) and by exact name (first of a name), built once
 * per operation instead of a scan per line.
 */
function itemMaps() {
  const byId = new Map();
  const byName = new Map();
  for (const it of coll('items')) {
    if (!it || typeof it !== 'object') continue;
    if (it.id != null && it.id !== '' && !byId.has(it.id)) byId.set(it.id, it);
    const name = it.name == null ? '' : String(it.name);
    if (!byName.has(name)) byName.set(name, it);
  }
  return { byId, byName };
}

/** Appends a move record for a change of the item's stock from `before` to `after`. */
function appendMove(item, type, before, after, note, ref, date) {
  const move = {
    id: uid('sm'),
    date: date || today(),
    itemId: item.id,
    name: item.name == null ? '' : String(item.name),
    unit: item.unit == null ? '' : String(item.unit),
    type,
    qty: round3(after - before),
    before,
    after,
    note: note == null ? '' : String(note),
    ref: ref == null ? '' : String(ref),
  };
  if (!Array.isArray(S.stockMoves)) S.stockMoves = [];
  const list = S.stockMoves;
  const fresh = sumsFresh(list);
  list.push(move);
  STOCK_MOVES_VERSION++;
  if (fresh) {
    const sums = /** @type {Map<string, number>} */ (STOCK_SUMS.sums);
    sums.set(move.itemId, (sums.get(move.itemId) || 0) + move.qty);
    Object.assign(STOCK_SUMS, { length: list.length, last: move });
  }
  return move;
}

/** pushStockMove on an item record already found. */
function moveItemStock(item, type, qty, note, ref, date) {
  const q = parseNum(qty);
  if ((type === 'in' || type === 'out') && !(q > 0)) return null;
  ensureOpening(item);
  const before = itemStock(item);
  let after;
  if (type === 'in') after = before + q;
  else if (type === 'out') after = before - q;
  else after = q;
  after = round3(after);
  item.stock = after;
  return appendMove(item, type, before, after, note, ref, date);
}

/**
 * Moves the stock of one item and appends the move; the move, or null when the item
 * is unknown or an in/out quantity is not above 0. The caller saves.
 */
function pushStockMove(itemId, type, qty, note, ref, date) {
  const item = itemOf(itemId);
  if (!item) return null;
  return moveItemStock(item, type, qty, note, ref, date);
}

/**
 * The item form's change of an item's stock (never written directly): the difference
 * goes in as a stocktake move, so that the figure keeps agreeing with the moves on
 * every device. A new item starts from an opening quantity of 0. Returns the move, or
 * null when the stock is unchanged.
 */
function itemStockEdit(item, newStock, isNew) {
  if (!item || typeof item !== 'object') return null;
  const next = round3(parseNum(newStock));
  if (isNew) {
    item.openingStock = 0;
    item.stock = 0;
  } else {
    ensureOpening(item);
  }
  const before = itemStock(item);
  if (Math.abs(next - before) <= 0.0001) return null;
  item.stock = next;
  return appendMove(item, 'adj', before, next, '商品編集で在庫数を変更', '', today());
}

/** Items whose safety stock is set and reached, in collection order. */
function stockAlertItems() {
  return coll('items').filter((it) => it && itemMinStock(it) > 0 && itemStock(it) <= itemMinStock(it));
}

/** A quantity for screens and the count sheet: digit grouping, up to three decimals. */
function stockQty(v) {
  return qtyFmt(round3(parseNum(v))) || '0';
}
