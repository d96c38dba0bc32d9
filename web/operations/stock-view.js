// The stock screen: key figures, the alert banner, the stock table and the move
// history with its filters.

const STOCK_COLS = [['コード', '10%'], ['品名／仕様', '28%'], ['カテゴリ', '13%'], ['単位', '6%'],
  ['現在庫', '10%'], ['安全在庫', '9%'], ['操作', '24%']];

/** Each item's normalised search text, kept while its four searched fields stay the same. */
const STOCK_SEARCH_TEXT = new WeakMap();

/** The normalised text a search of the stock table looks in: code, name, spec, category. */
function stockSearchText(it) {
  const c = STOCK_SEARCH_TEXT.get(it);
  if (c && c.code === it.code && c.name === it.name && c.spec === it.spec && c.cat === it.cat) return c.text;
  // Normalising five thousand items on every keystroke was most of a search's time.
  const text = norm([it.code, it.name, it.spec, it.cat].join(' '));
  STOCK_SEARCH_TEXT.set(it, { code: it.code, name: it.name, spec: it.spec, cat: it.cat, text });
  return text;
}

/** The items the stock table shows with its search and category, by code. */
function filteredStockItems() {
  const f = FILTERS.stock || {};
  const q = f.q || '';
  const cat = f.cat || 'all';
  const nq = norm(q);
  const hits = [];
  for (const it of coll('items')) {
    if (!it || typeof it !== 'object') continue;
    if (cat !== 'all' && String(it.cat || '') !== cat) continue;
    if (nq && !stockSearchText(it).includes(nq)) continue;
    hits.push({ it, code: String(it.code == null ? '' : it.code) });
  }
  hits.sort((a, b) => (a.code < b.code ? -1 : a.code > b.code ? 1 : 0));
  return hits.map((h) => h.it);
}

/** One row of the stock table. */
function stockRow(it) {
  const stock = itemStock(it);
  const min = itemMinStock(it);
  const low = min > 0 && stock <= min;
  const spec = paperText(it.spec);
  const id = String(it.id == null ? '' : it.id);
  return '<tr><td class="mono">' + esc(it.code || '') + '</td>' +
    '<td><div class="strong">' + esc(it.name || '') + '</div>' + (spec ? '<div class="muted">' + esc(spec) + '</div>' : '') + '</td>' +
    '<td><span class="badge b-gray">' + esc(it.cat || 'その他') + '</span></td>' +
    '<td>' + esc(it.unit || '') + '</td>' +
    '<td class="num' + (low || stock < 0 ? ' red' : '') + '"><div class="strong">' + stockQty(stock) + '</div>' +
    (low ? '<div class="small">要発注</div>' : '') + '</td>' +
    '<td class="num">' + (min === 0 ? '—' : stockQty(min)) + '</td>' +
    '<td class="row-acts">' +
    '<button type="button" class="btn sm" data-act="stockIn" data-id="' + esc(id) + '" title="入庫">入</button>' +
    '<button type="button" class="btn sm" data-act="stockOut" data-id="' + esc(id) + '" title="出庫">出</button>' +
    '<button type="button" class="btn sm" data-act="stockAdjust" data-id="' + esc(id) + '" title="棚卸調整">棚</button>' +
    rowBtn('editItem', id, 'i-edit', '編集') + '</td></tr>';
}

/** The stock table: its first rows and the line for the rest. */
function stockListHTML() {
  const hits = filteredStockItems();
  const drawn = hits.slice(0, listRowLimit('stock'));
  return listTable(STOCK_COLS, drawn.map(stockRow), '', '商品が登録されていません',
    moreRowsLine('stock', hits.length, drawn.length));
}

/** Four key figures: items, alert items, stock value at cost, stock-outs this month. */
function stockStatsHTML(alerts) {
  const items = coll('items');
  let value = 0;
  for (const it of items) if (it) value += itemStock(it) * parseNum(it.cost);
  const month = thisMonth();
  let outs = 0;
  for (const m of coll('stockMoves')) if (m && m.type === 'out' && monthOf(m.date) === month) outs++;
  return '<div class="stat-grid">' +
    statCard('登録品目', num(items.length), '点', '安全在庫を設定した商品は自動で警告') +
    statCard('要発注（安全在庫以下）', num(alerts.length), '件', alerts.length ? '早めに仕入・発注を' : '在庫はすべて安全範囲',
      alerts.length ? 'k3' : 'k2') +
    statCard('在庫金額（原価ベース）', num(value), '円', '原価が未入力の商品は0円で計算', 'k4') +
    statCard('今月の出庫', num(outs), '件', '納品書・請求書の保存分を含む', 'k2') + '</div>';
}

/** The red banner naming every alert item; nothing without alerts. */
function stockAlertBanner(alerts) {
  if (!alerts.length) return '';
  // Name and figures apart: the figures' words are translated, the names stay.
  const names = alerts.map((it) => '<span>' + esc(it.name || '') + '</span><span>（残 ' + stockQty(itemStock(it)) + '／安全 ' +
    stockQty(itemMinStock(it)) + '）</span>').join('　・　');
  return '<div class="card stock-alert"><span class="badge b-red">在庫アラート</span>' +
    '<span class="stock-alert-text">' + names + '</span>' +
    '<button type="button" class="btn sm" data-act="stockAlertNow">詳細</button></div>';
}

/** A select bound to a filter of a list; options are [value, label] pairs. */
function filterSelect(list, key, options, cur) {
  return '<select data-filter="' + esc(key) + '" data-list="' + esc(list) + '">' + options.map(([v, label]) =>
    '<option value="' + esc(v) + '"' + (String(v) === String(cur) ? ' selected' : '') + '>' + esc(label) + '</option>').join('') +
    '</select>';
}

/** The item categories for the category choice: the configured ones, then any in use. */
function stockCatOptions() {
  const cats = (S && S.cats && Array.isArray(S.cats.item)) ? S.cats.item.slice() : [];
  const seen = new Set(cats);
  for (const it of coll('items')) if (it && it.cat && !seen.has(it.cat)) { seen.add(it.cat); cats.push(String(it.cat)); }
  return [['all', 'すべてのカテゴリ'], ...cats.map((c) => [c, c])];
}

/** Every item as [id, "code name"], for item choices. */
function itemChoices() {
  return coll('items').filter((it) => it && it.id).map((it) => [String(it.id), (it.code ? it.code + ' ' : '') + (it.name || '')]);
}

/** The toolbar of the move history: period, type, item, search, reset. */
function moveToolbarHTML() {
  const f = FILTERS.stockMoves || {};
  const date = (key) => '<input type="date" data-filter="' + key + '" data-list="stockMoves" value="' + esc(f[key] || '') + '">';
  return '<div class="toolbar stock-move-bar"><label class="period">期間 ' + date('from') + ' 〜 ' + date('to') + '</label>' +
    filterSelect('stockMoves', 'type', [['all', 'すべての種別'], ['in', '入庫'], ['out', '出庫'], ['adj', '棚卸調整']], f.type || 'all') +
    filterSelect('stockMoves', 'itemId', [['', 'すべての商品'], ...itemChoices()], f.itemId || '') +
    searchBox('stockMoves', '品名・摘要・参照で検索') +
    '<button type="button" class="btn sm" data-act="resetStockMove" title="期間・種別・商品の条件をリセット">クリア</button></div>';
}

function viewStock() {
  const items = coll('items');
  const alerts = stockAlertItems();
  const f = FILTERS.stock || {};
  const head = pageHead('在庫管理', '入出庫・棚卸・安全在庫アラート（' + num(items.length) + '品目）',
    headBtn('入庫登録', 'newStockIn', '', 'primary', 'i-plus') +
    headBtn('出庫登録', 'newStockOut', '', '', '') +
    headBtn('棚卸表', 'printStockTake', '', '', 'i-print') +
    headBtn('在庫CSV', 'exportCSV', 'stock', '', 'i-download') +
    headBtn('履歴CSV', 'exportCSV', 'stockMoves', '', 'i-download'));
  return head + stockStatsHTML(alerts) + stockAlertBanner(alerts) +
    '<div class="card stock-card"><h3>在庫表</h3>' +
    '<p class="list-note">納品書・請求書を保存すると自動で在庫を引き落とします（同じ案件の二重計上は防止）</p>' +
    '<div class="toolbar">' + searchBox('stock', '品名・仕様・コードで検索') +
    filterSelect('stock', 'cat', stockCatOptions(), f.cat || 'all') +
    '<button type="button" class="btn sm" data-act="goto" data-val="items">商品マスタ</button></div>' +
    // Both tables' rows are grids of their columns: a row out of sight is skipped whole.
    '<div id="list-stock" class="row-grid"' + rowGridStyle(STOCK_COLS) + '>' +
    stockListHTML() + '</div></div>' +
    '<div class="card stock-card"><h3>入出庫履歴</h3>' +
    '<p class="list-note">期間・種別・商品で絞り込めます（最大200件表示）</p>' + moveToolbarHTML() +
    '<div id="list-stockMoves" class="row-grid"' + rowGridStyle(MOVE_COLS) + '>' +
    stockMoveTableHTML(200) + '</div></div>';
}
