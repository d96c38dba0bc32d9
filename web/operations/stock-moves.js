// The move history: filters, the table of the newest moves, resetting the filters
// and deleting a move.

/**
 * The moves newest first (date + id, descending) with their search texts, kept while
 * the moves do not change: years of moves are sorted once, not on every keystroke.
 */
var STOCK_MOVE_ORDER = { list: /** @type {any[]|null} */ (null), version: -1, length: -1, sorted: /** @type {any[]} */ ([]) };

function sortedStockMoves() {
  const list = coll('stockMoves');
  const c = STOCK_MOVE_ORDER;
  if (c.list === list && c.version === STOCK_MOVES_VERSION && c.length === list.length) return c.sorted;
  const rows = [];
  for (const m of list) {
    if (!m || typeof m !== 'object') continue;
    const date = String(m.date || '');
    rows.push({ m, date, key: date + String(m.id || ''), q: moveQty(m), text: null });
  }
  rows.sort((a, b) => (a.key < b.key ? 1 : a.key > b.key ? -1 : 0));
  Object.assign(c, { list, version: STOCK_MOVES_VERSION, length: list.length, sorted: rows });
  return rows;
}

/** The filtered moves, newest first. */
function filteredStockMoves() {
  return filteredMoveRows().map((row) => row.m);
}

/** The rows of the filtered moves, newest first. */
function filteredMoveRows() {
  const f = FILTERS.stockMoves || {};
  const from = f.from || '';
  const to = f.to || '';
  const type = f.type || 'all';
  const itemId = f.itemId || '';
  const nq = norm(f.q || '');
  const out = [];
  for (const row of sortedStockMoves()) {
    const m = row.m;
    const date = row.date;
    if (from && date < from) continue;
    if (to && date > to) continue;
    if (type !== 'all' && m.type !== type) continue;
    if (itemId && m.itemId !== itemId) continue;
    if (nq) {
      if (row.text === null) row.text = norm([m.name, m.note, m.ref].join(' '));
      if (!row.text.includes(nq)) continue;
    }
    out.push(row);
  }
  return out;
}

/** The badge of a move type. */
function moveBadge(type) {
  const cls = type === 'in' ? 'b-green' : type === 'out' ? 'b-red' : 'b-gray';
  return '<span class="badge ' + cls + '">' + esc(stockLabel(type)) + '</span>';
}

/** A move's change with its sign. */
function signedQty(q) {
  return (q > 0 ? '+' : '') + stockQty(q);
}

function moveRow(m, names) {
  const q = moveQty(m);
  const name = m.name || names.get(m.itemId) || '—';
  return '<tr><td>' + esc(dsp(m.date)) + '</td><td>' + moveBadge(m.type) + '</td>' +
    '<td>' + esc(name) + '</td>' +
    '<td class="num ' + (q < 0 ? 'red' : 'green') + '">' + signedQty(q) + '</td>' +
    '<td class="num">' + stockQty(m.after) + '</td>' +
    '<td>' + esc(m.note || '') + (m.ref ? ' <span class="mono muted">' + esc(m.ref) + '</span>' : '') + '</td>' +
    '<td class="row-acts">' + rowBtn('delStockMove', String(m.id == null ? '' : m.id), 'i-trash', '履歴を削除（在庫を戻す）') + '</td></tr>';
}

const MOVE_COLS = [['日付', '12%'], ['種別', '10%'], ['品名', '26%'], ['数量', '10%'], ['残', '10%'], ['摘要', '25%'], ['', '7%']];

/**
 * The history table: at most `limit` filtered moves, drawn a list's first rows at a
 * time ("さらに表示" adds more up to the limit), and a footer counting all of them.
 */
function stockMoveTableHTML(limit) {
  const rows = filteredMoveRows();
  const max = Math.min(rows.length, limit == null ? 200 : limit);
  const shown = rows.slice(0, Math.min(max, listRowLimit('stockMoves'))).map((row) => row.m);
  // The current names only of the items a drawn row needs.
  const names = new Map();
  for (const m of shown) if (!m.name && m.itemId && !names.has(m.itemId)) names.set(m.itemId, (itemOf(m.itemId) || {}).name || '');
  let ins = 0;
  let outs = 0;
  for (const row of rows) {
    if (row.q > 0) ins++;
    else if (row.q < 0) outs++;
  }
  const foot = '<tfoot><tr><td colspan="' + MOVE_COLS.length + '">表示 ' + num(shown.length) + '件／全 ' + num(rows.length) +
    '件　（入庫 ' + num(ins) + '件・出庫 ' + num(outs) + '件）</td></tr></tfoot>';
  return listTable(MOVE_COLS, shown.map((m) => moveRow(m, names)), foot, '条件に合う入出庫履歴がありません',
    moreRowsLine('stockMoves', max, shown.length));
}

/** Empties the history's filters and draws it again. */
function resetStockMoveFilter() {
  const f = (FILTERS.stockMoves = FILTERS.stockMoves || {});
  Object.assign(f, { from: '', to: '', itemId: '', q: '', type: 'all' });
  for (const el of $$('[data-list="stockMoves"]')) el.value = el.tagName === 'SELECT' ? (el.getAttribute('data-filter') === 'type' ? 'all' : '') : '';
  refreshList('stockMoves');
}

/** Asks, then removes a move and takes its change back out of the item's stock. */
function delStockMove(id) {
  const move = findById('stockMoves', id);
  if (!move) return;
  const q = moveQty(move);
  const label = stockLabel(move.type);
  confirmModal('入出庫履歴の削除', 'この履歴（' + esc(label) + ' ' + esc(signedQty(q)) + '）を削除し、在庫数を元に戻します。' +
    '<div class="small muted">※その後に別の入出庫がある場合は在庫数がずれる可能性があります。</div>', () => {
    const item = itemOf(move.itemId);
    if (item) {
      ensureOpening(item);
      item.stock = round3(itemStock(item) - q);
    }
    S.stockMoves = coll('stockMoves').filter((m) => m !== move);
    STOCK_MOVES_VERSION++;
    const ok = save();
    logAct('stock', '入出庫履歴を削除（' + label + ' ' + signedQty(q) + '／' + (move.name || (item && item.name) || '') + '）');
    render();
    if (ok) toast('履歴を削除し、在庫数を戻しました', 'ok');
  });
}
