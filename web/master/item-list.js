// The item list ("商品・サービス"): search, category filter, ordered by code, with each
// item's stock against its safety stock.

const ITEM_COLS = [['コード', '9%'], ['品名／仕様', '36%'], ['カテゴリ', '15%'], ['単位', '8%'],
  ['単価（税抜）', '13%'], ['税率', '8%'], ['操作', '11%']];

/** The items the list shows with its search and category, by code. */
function filteredItems() {
  const f = FILTERS.items || {};
  const q = norm(f.q || '');
  const cat = f.cat || '';
  const hits = coll('items').filter((it) => it && it.id &&
    (!cat || it.cat === cat) &&
    (!q || norm([it.code, it.name, it.spec, it.cat].map((v) => (v == null ? '' : v)).join(' ')).includes(q)));
  return hits.sort((a, b) => masterTextOrder(a.code, b.code));
}

/** "在庫 n unit", with the safety stock when one is set; red at or below it. */
function itemStockLine(it) {
  const stock = parseNum(it.stock);
  const min = parseNum(it.minStock);
  const low = min > 0 && stock <= min;
  // The unit is a stored value: a node of its own, apart from the texts translated around it.
  return '<div class="small' + (low ? ' red' : ' muted') + '"><span>在庫 ' + esc(qtyFmt(stock)) + '</span> <span>' +
    esc(it.unit || '') + '</span>' + (min > 0 ? '<span>／安全 ' + esc(qtyFmt(min)) + '</span>' : '') + '</div>';
}

function itemRow(it) {
  const rate = Number(it.rate == null || it.rate === '' ? 10 : it.rate);
  return '<tr class="row-link" data-act="editItem" data-id="' + esc(it.id) + '">' +
    '<td>' + esc(it.code || '') + '</td>' +
    '<td><div class="strong">' + esc(it.name) + '</div>' + (it.spec ? '<div class="muted">' + esc(it.spec) + '</div>' : '') +
    itemStockLine(it) + '</td>' +
    '<td><span class="badge b-gray">' + esc(it.cat || 'その他') + '</span></td>' +
    '<td>' + esc(it.unit || '') + '</td>' +
    '<td class="num">' + yen(it.price) + '</td>' +
    '<td>' + esc(String(rate)) + '%</td>' +
    '<td class="row-acts"><button type="button" class="btn sm" data-act="editItem" data-id="' + esc(it.id) + '">編集</button>' +
    '<button type="button" class="btn sm danger" data-act="delItem" data-id="' + esc(it.id) + '">削除</button></td></tr>';
}

function itemListHTML() {
  const list = filteredItems();
  const drawn = list.slice(0, listRowLimit('items'));
  return listTable(ITEM_COLS, drawn.map(itemRow), '', '商品がありません', moreRowsLine('items', list.length, drawn.length));
}

function itemCatFilterHTML() {
  const cur = (FILTERS.items && FILTERS.items.cat) || '';
  const cats = itemCats();
  if (cur && !cats.includes(cur)) cats.push(cur);
  return '<select data-filter="cat" data-list="items"><option value="">すべてのカテゴリ</option>' +
    cats.map((c) => `<option value="${esc(c)}"${c === cur ? ' selected' : ''}>${esc(c)}</option>`).join('') + '</select>';
}

function viewItems() {
  const count = coll('items').filter((it) => it && it.id).length;
  const head = pageHead('商品・サービス', '単価マスタ（' + count + '件）　※単価は初期サンプルです。自社の単価に調整してください。',
    headBtn('PDF・Excel取込', 'pdfImport', '', '', 'i-upload') +
    headBtn('フォルダ取込', 'folderImport', '', '', 'i-folder') +
    headBtn('新規商品', 'newItem', '', 'primary', 'i-plus') +
    '<button type="button" class="btn" data-act="exportCSV" data-id="items">' + icon('i-download') + 'CSV</button>');
  return head + '<div class="toolbar">' + searchBox('items', '品名・仕様・コードで検索') + itemCatFilterHTML() + '</div>' +
    '<div id="list-items">' + itemListHTML() + '</div>';
}
