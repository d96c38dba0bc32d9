// The stocktake sheet: every item by code, 30 rows to an A4 page, with empty columns
// for the counted quantity, the difference and remarks.

const STOCK_TAKE_ROWS = 30;
const STOCK_TAKE_PRINT_MS = 80;
const STOCK_TAKE_WIDTHS = [5, 11, 38, 7, 11, 11, 9, 8];
const STOCK_TAKE_HEADS = ['No.', 'コード', '品名／仕様', '単位', '帳簿在庫', '実数', '差異', '備考'];

/** The items of the sheet, by code. */
function stockTakeItems() {
  const code = (it) => String(it.code == null ? '' : it.code);
  return coll('items').filter((it) => it && typeof it === 'object').sort((a, b) => {
    const x = code(a);
    const y = code(b);
    return x < y ? -1 : x > y ? 1 : 0;
  });
}

function stockTakeRow(it, n) {
  const spec = paperText(it.spec);
  return '<tr><td class="c">' + n + '</td><td>' + esc(it.code || '') + '</td>' +
    '<td>' + esc(it.name || '') + (spec ? '<div class="ln-spec">' + esc(spec) + '</div>' : '') + '</td>' +
    '<td class="c">' + esc(it.unit || '') + '</td><td class="r">' + stockQty(itemStock(it)) + '</td>' +
    '<td></td><td></td><td></td></tr>';
}

/** The sheet for the date (ISO): one paper element per page of 30 rows, at least one. */
function buildStockTakeDoc(dateStr) {
  const date = dateStr || today();
  const items = stockTakeItems();
  const pages = Math.max(1, Math.ceil(items.length / STOCK_TAKE_ROWS));
  const co = paperCompany();
  const name = paperText(co.name);
  const tel = paperText(co.tel);
  const maker = paperText(co.staff) || paperText(co.rep);
  const cols = '<colgroup>' + STOCK_TAKE_WIDTHS.map((w) => '<col style="width:' + w + '%">').join('') + '</colgroup>';
  const head = '<thead><tr>' + STOCK_TAKE_HEADS.map((h) => '<th>' + h + '</th>').join('') + '</tr></thead>';
  let html = '';
  for (let p = 0; p < pages; p++) {
    const slice = items.slice(p * STOCK_TAKE_ROWS, (p + 1) * STOCK_TAKE_ROWS);
    const rows = slice.length
      ? slice.map((it, i) => stockTakeRow(it, p * STOCK_TAKE_ROWS + i + 1)).join('')
      : '<tr><td colspan="8" class="c">商品が登録されていません</td></tr>';
    const pageNo = (p + 1) + '/' + pages;
    html += '<div class="paper paper--a4 paper--stocktake">' +
      '<div class="st-head"><div><h1 class="st-title">棚　卸　表' + (p > 0 ? '（続き）' : '') + '</h1>' +
      '<div class="st-co">' + esc(name) + (tel ? '　TEL ' + esc(tel) : '') + '</div></div>' +
      '<div class="st-meta"><div>実施日：' + esc(djp(date)) + '</div><div>作成者：' + esc(maker) + '</div>' +
      '<div>対象品目：' + items.length + '点　' + pageNo + '頁</div></div></div>' +
      (p === 0 ? '<p class="st-note">下欄の「実数」をご記入ください。差異は自動計算のうえ、システムの「棚卸調整」で在庫を確定します。</p>' : '') +
      '<table class="doc-table st-table">' + cols + head + '<tbody>' + rows + '</tbody></table>' +
      (p === pages - 1 ? '<div class="st-sign"><div>棚卸実施者：____________________　印</div>' +
        '<div>確認者：____________________　印</div></div>' : '') +
      '<div class="paper-foot st-foot"><span>' + esc(name) + '</span><span>棚卸表 ' + esc(dsp(date)) + '　' + pageNo + '</span></div>' +
      '</div>';
  }
  return html;
}

/** Prints today's sheet; the page title proposes "棚卸表_" and the date as the file name. */
function printStockTake() {
  const day = today();
  if (!SAVE_TITLE) SAVE_TITLE = document.title;
  document.title = '棚卸表_' + day.replace(/-/g, '');
  const root = document.getElementById('printRoot');
  if (root) root.innerHTML = buildStockTakeDoc(day);
  window.addEventListener('afterprint', afterPrint, { once: true });
  setTimeout(() => window.print(), STOCK_TAKE_PRINT_MS);
}
