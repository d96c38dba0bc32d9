// The customer page: key figures, message texts, contact and terms, remembered prices
// and the customer's documents of each kind. Route customers/view/<id>.

const CUST_PRICE_ROWS = 8;
const CUST_DOC_ROWS = 6;

/** The customer's records of one collection, by issue date, newest first. */
function customerDocs(name, id) {
  return byDateDesc(coll(name).filter((r) => r && r.customerId === id));
}

/** The key figures of a customer's documents. */
function customerFigures(docs) {
  const paid = paidByInvoice();
  let invoiced = 0;
  let unpaid = 0;
  for (const inv of docs.invoices) {
    const total = docTotals(inv).total;
    invoiced += total;
    unpaid += Math.max(0, total - (paid.get(inv.id) || 0));
  }
  const open = docs.quotes.filter((q) => q.status === 'draft' || q.status === 'sent').length;
  let last = '';
  for (const list of [docs.quotes, docs.invoices, docs.deliveries, docs.receipts]) {
    if (list.length && String(list[0].date || '') > last) last = String(list[0].date || '');
  }
  return { invoiced, unpaid, open, last };
}

/** The first items, in item order, with a remembered price for the customer. */
function custPriceTable(id) {
  const rows = [];
  for (const it of coll('items')) {
    if (rows.length >= CUST_PRICE_ROWS) break;
    const prices = it && it.prices;
    if (!prices || typeof prices !== 'object' || !Object.prototype.hasOwnProperty.call(prices, id)) continue;
    rows.push('<tr><td>' + esc(it.name) + '</td><td class="num">' + yen(parseNum(prices[id])) + '</td></tr>');
  }
  if (!rows.length) {
    return '<div class="cp-empty">まだ実績単価がありません。<br>この得意先の請求書を保存すると、商品ごとの単価が自動で記録されます。</div>';
  }
  return '<table class="list-table"><thead><tr><th>商品</th><th class="num">単価</th></tr></thead><tbody>' + rows.join('') + '</tbody></table>';
}

/** The action that opens a record of each collection. */
const CUST_DOC_OPEN = Object.freeze({
  quotes: 'openQuote', invoices: 'openInvoice', deliveries: 'openDelivery', receipts: 'openReceipt',
});

/** The amount of a record of a kind: receipt amount, else the document total. */
function custDocAmount(name, r) {
  return name === 'receipts' ? parseNum(r.amount) : docTotals(r).total;
}

/** A card of one kind of the customer's documents: the count and the first rows. */
function custDocCard(name, title, records) {
  const open = CUST_DOC_OPEN[/** @type {'quotes'} */ (name)];
  const rows = records.slice(0, CUST_DOC_ROWS).map((r) => {
    const subject = name === 'receipts' ? r.forWhat : r.subject;
    return '<tr class="row-link" data-act="' + open + '" data-id="' + esc(r.id) + '">' +
      '<td><div class="strong">' + esc(r.no || '') + '</div><div class="muted">' + esc(dsp(r.date)) + '</div></td>' +
      '<td class="ellip">' + (subject ? esc(subject) : '—') + '</td>' +
      '<td class="num">' + yen(custDocAmount(name, r)) + '</td></tr>';
  }).join('');
  return '<div class="card cp-card"><div class="pipe-head"><h3>' + esc(title) + '</h3><span>' + records.length + '件</span></div>' +
    (rows
      ? '<table class="list-table"><colgroup><col style="width:34%"><col><col style="width:28%"></colgroup>' +
        '<thead><tr><th>番号／日付</th><th>件名</th><th class="num">金額</th></tr></thead><tbody>' + rows + '</tbody></table>'
      : '<div class="cp-empty">なし</div>') + '</div>';
}

function custInfoRow(label, html) {
  return '<tr><th>' + label + '</th><td>' + (html || '—') + '</td></tr>';
}

/** Contact and terms, and the buttons that start a document for the customer. */
function custContactCard(c) {
  const tel = String(c.tel || '');
  const telHref = tel.replace(/[^\d+]/g, '');
  const place = [c.zip ? '〒' + esc(c.zip) : '', esc(c.address || '')].filter(Boolean).join('　');
  return '<div class="card cp-card"><h3>連絡先・取引条件</h3><table class="cp-info">' +
    custInfoRow('ご担当', esc(c.person || '')) +
    custInfoRow('電話', tel ? '<a href="tel:' + esc(telHref) + '">' + esc(tel) + '</a>' : '') +
    custInfoRow('メール', c.email ? '<a href="mailto:' + esc(c.email) + '">' + esc(c.email) + '</a>' : '') +
    custInfoRow('住所', place) +
    custInfoRow('支払条件', esc(c.terms || '')) +
    custInfoRow('備考', escLines(c.note || '')) +
    '</table><div class="cp-acts">' +
    ['newInvoice:請求書', 'newDelivery:納品書', 'newReceipt:領収書'].map((s) => {
      const [act, label] = s.split(':');
      return '<button type="button" class="btn sm" data-act="' + act + '" data-id="' + esc(c.id) + '">' + icon('i-plus') + label + '</button>';
    }).join('') +
    '<button type="button" class="btn sm" data-act="goto" data-val="equipment">' + icon('i-monitor') + '設備台帳</button></div></div>';
}

function custPhrasesCard(c) {
  const btns = custPhrases(c).map((p, i) =>
    '<button type="button" class="btn sm" data-act="copyPhrase" data-id="' + esc(c.id + ':' + i) + '">' +
    icon('i-copy') + esc(p.title) + ' をコピー</button>').join('');
  return '<div class="card cp-card"><h3>よく使う文例</h3><div class="muted">タップでコピーしてメール・LINE・WeChatに貼り付け</div>' +
    '<div class="cp-acts">' + btns + '</div></div>';
}

function viewCustomerDoc(r) {
  const id = r && typeof r === 'object' ? r.a : r;
  const c = custOf(id);
  if (!c) return viewMissing('得意先が見つかりません');
  const docs = {
    quotes: customerDocs('quotes', c.id), invoices: customerDocs('invoices', c.id),
    deliveries: customerDocs('deliveries', c.id), receipts: customerDocs('receipts', c.id),
  };
  const f = customerFigures(docs);
  const trades = docs.quotes.length + docs.invoices.length + docs.deliveries.length;
  // Separate nodes: the code and honorific are stored values, the mark is translated.
  const sub = '<span>' + esc(c.code || '') + '</span>　<span>' + esc(c.honor || '御中') + '</span>' +
    (c.starred ? '　<span>★ お気に入り</span>' : '');
  const head = pageHead(c.name || '', sub,
    '<button type="button" class="btn" data-act="goto" data-val="customers">一覧へ</button>' +
    '<button type="button" class="btn" data-act="editCustomer" data-id="' + esc(c.id) + '">' + icon('i-edit') + '編集</button>' +
    '<button type="button" class="btn" data-act="toggleStarCustomer" data-id="' + esc(c.id) + '">' + (c.starred ? '★ 解除' : '☆ お気に入り') + '</button>' +
    '<button type="button" class="btn primary" data-act="newQuote" data-id="' + esc(c.id) + '">' + icon('i-plus') + '見積書を作成</button>');
  return head + '<div class="stat-grid">' +
    statCard('累計 請求額', num(f.invoiced), '円', docs.invoices.length + '件の請求') +
    statCard('未入金', num(f.unpaid), '円', f.unpaid > 0 ? '回収が必要' : '完済', 'k2') +
    statCard('見積中', String(f.open), '件', '下書き・提出済', 'k3') +
    statCard('最終取引', dsp(f.last), '', '取引 ' + trades + '件', 'k4') + '</div>' +
    custPhrasesCard(c) +
    '<div class="cp-grid">' + custContactCard(c) +
    '<div class="card cp-card"><h3>よく使う商品の単価</h3><div class="muted">この得意先の実績単価</div>' + custPriceTable(c.id) + '</div></div>' +
    '<div class="cp-grid">' +
    custDocCard('quotes', '見積書', docs.quotes) + custDocCard('invoices', '請求書', docs.invoices) +
    custDocCard('deliveries', '納品書', docs.deliveries) + custDocCard('receipts', '領収書', docs.receipts) + '</div>';
}
