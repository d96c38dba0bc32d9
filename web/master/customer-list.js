// The customer list: search, favourites first, and per customer how many quotations,
// invoices and equipment records refer to it.

const CUSTOMER_COLS = [['コード', '8%'], ['得意先名', '29%'], ['ご担当', '13%'], ['所在地', '18%'],
  ['取引', '13%'], ['操作', '19%']];

/** Text order of two values (codes are compared as text, not as numbers). */
function masterTextOrder(a, b) {
  const x = a == null ? '' : String(a);
  const y = b == null ? '' : String(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

/**
 * How often each customer is referred to, counted in one pass over each collection:
 * customer id -> { quotes, invoices, equipment }.
 * @returns {Map<string, {quotes: number, invoices: number, equipment: number}>}
 */
function customerUsage() {
  const m = new Map();
  const bump = (id, key) => {
    if (id == null || id === '') return;
    let u = m.get(id);
    if (!u) m.set(id, (u = { quotes: 0, invoices: 0, equipment: 0 }));
    u[key]++;
  };
  for (const r of coll('quotes')) if (r) bump(r.customerId, 'quotes');
  for (const r of coll('invoices')) if (r) bump(r.customerId, 'invoices');
  for (const r of coll('equipment')) if (r) bump(r.customerId, 'equipment');
  return m;
}

/** The customers the list shows with its search: favourites first, then by code. */
function filteredCustomers() {
  const q = norm((FILTERS.customers && FILTERS.customers.q) || '');
  const hits = coll('customers').filter((c) => c && c.id &&
    (!q || norm([c.code, c.name, c.person, c.address, c.tel, c.email].map((v) => (v == null ? '' : v)).join(' ')).includes(q)));
  return hits.sort((a, b) => ((b.starred ? 1 : 0) - (a.starred ? 1 : 0)) || masterTextOrder(a.code, b.code));
}

function starBtn(c) {
  return '<button type="button" class="star-btn' + (c.starred ? ' on' : '') + '" data-act="toggleStarCustomer" data-id="' +
    esc(c.id) + '" title="' + (c.starred ? 'お気に入り解除' : 'お気に入り') + '">' + (c.starred ? '★' : '☆') + '</button>';
}

function customerRow(c, usage) {
  const u = usage.get(c.id) || { quotes: 0, invoices: 0, equipment: 0 };
  const where = (c.zip ? '<div class="muted">〒' + esc(c.zip) + '</div>' : '') + (c.address ? esc(c.address) : (c.zip ? '' : '—'));
  return '<tr class="row-link" data-act="openCustomer" data-id="' + esc(c.id) + '">' +
    '<td>' + (c.code ? esc(c.code) : '—') + '</td>' +
    '<td><div class="strong">' + starBtn(c) + esc(c.name) + '</div><div class="muted">' + esc(c.honor || '') + '</div></td>' +
    '<td>' + (c.person ? esc(c.person) : '—') + '</td>' +
    '<td>' + where + '</td>' +
    '<td>見積 ' + u.quotes + '／請求 ' + u.invoices + '<div class="muted">設備 ' + u.equipment + '</div></td>' +
    '<td class="row-acts"><button type="button" class="btn sm" data-act="newQuote" data-id="' + esc(c.id) + '">見積作成</button>' +
    '<button type="button" class="btn sm" data-act="editCustomer" data-id="' + esc(c.id) + '">編集</button>' +
    '<button type="button" class="btn sm danger" data-act="delCustomer" data-id="' + esc(c.id) + '">削除</button></td></tr>';
}

function customerListHTML() {
  const list = filteredCustomers();
  const usage = customerUsage();
  const drawn = list.slice(0, listRowLimit('customers'));
  return listTable(CUSTOMER_COLS, drawn.map((c) => customerRow(c, usage)), '', '得意先が登録されていません',
    moreRowsLine('customers', list.length, drawn.length));
}

function viewCustomers() {
  const count = coll('customers').filter((c) => c && c.id).length;
  const head = pageHead('得意先', '顧客マスタ（' + count + '件）',
    headBtn('新規得意先', 'newCustomer', '', 'primary', 'i-plus') +
    '<button type="button" class="btn" data-act="exportCSV" data-id="customers">' + icon('i-download') + 'CSV</button>');
  return head + '<div class="toolbar">' + searchBox('customers', '得意先名・担当・住所・電話で検索') + '</div>' +
    '<div id="list-customers">' + customerListHTML() + '</div>';
}
