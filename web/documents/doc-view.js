// The document screens: one paper on a grey stage with the document's buttons.
// Routes quotes/view/<id>, invoices/view/<id>, deliveries/view/<id>, receipts/view/<id>;
// the shell draws each with the route ({ a: id }).

/** The record id of a route ({ a: id }, as the shell passes it) or of a plain id. */
function routeRecordId(r) {
  return r && typeof r === 'object' ? String(r.a || '') : String(r == null ? '' : r);
}

/** A button of a document screen. @param {Record<string, string>} data data-* attributes */
function docButton(label, data, cls) {
  const attrs = Object.keys(data).map((k) => ` data-${k}="${esc(data[k])}"`).join('');
  return `<button type="button" class="btn${cls ? ' ' + cls : ''}"${attrs}>${label}</button>`;
}

/** A status badge from a status table entry. @param {{label:string, cls:string}} st */
function docBadge(st) {
  return `<span class="badge ${st.cls}">${esc(st.label)}</span>`;
}

/** Parts of a subtitle, separated. @param {string[]} parts HTML pieces */
function docSubtitle(parts) {
  return parts.filter(Boolean).map((p) => `<span>${p}</span>`).join('<span class="doc-sub-sep">　／　</span>');
}

/** The live customer's name; documents whose customer is gone show none here. */
function liveCustomerName(doc) {
  const c = custOf(doc.customerId);
  return c ? esc(paperText(c.name)) : '';
}

/**
 * A document screen: head with title, subtitle and buttons; the paper on its stage
 * with the zoom button; extra content; the printing hint.
 */
function docViewShell(title, sub, buttons, paper, extra) {
  return '<div class="doc-view">' + pageHead(title, sub, buttons) +
    `<div class="doc-zoom no-print">${docButton('拡大表示', { act: 'zoomPaper' }, 'sm')}</div>` +
    `<div class="doc-stage">${paper}</div>` +
    (extra || '') +
    '<p class="doc-hint">印刷ボタン → 印刷先で「PDFに保存」を選ぶとPDFになります。A4縦・余白なしで印刷してください。' +
    '<span class="no-print">　用紙はA4／A5（領収書）／80mm（レシート）を想定しています。</span>' +
    '<span class="no-print">　請求書・領収書などの帳簿書類は、電子帳簿保存法により7年間の保存が必要です。設定のバックアップで定期的に保存してください。</span></p>' +
    '</div>';
}

function viewQuoteDoc(r) {
  const q = quoteOf(routeRecordId(r));
  if (!q) return viewMissing('見積書が見つかりません');
  const sub = docSubtitle([docBadge(Q_STATUS[statusOf(Q_STATUS, q.status)]), esc(q.no), liveCustomerName(q)]);
  const buttons = docButton('一覧へ', { act: 'goto', val: 'quotes' }) +
    docButton('編集', { act: 'editQuote', id: q.id }) +
    docButton('請求書を作成', { act: 'quoteToInvoice', id: q.id }) +
    docButton('印刷／PDF', { act: 'previewDoc', id: 'quote:' + q.id }, 'primary');
  return docViewShell('見積書 プレビュー', sub, buttons, buildQuoteDoc(q), attachmentsView('quote:' + q.id));
}

function viewInvoiceDoc(r) {
  const inv = invoiceOf(routeRecordId(r));
  if (!inv) return viewMissing('請求書が見つかりません');
  const paid = invoicePaid(inv);
  const rest = invoiceRest(inv, paid);
  const over = invoiceOverpaid(inv, paid);
  const sub = docSubtitle([
    docBadge(I_STATUS[invoiceStatus(inv, paid)]), esc(inv.no), liveCustomerName(inv), '未入金 ' + yen(rest),
    over > 0 ? '<span class="red">過入金 ' + yen(over) + '</span>' : '',
  ]);
  const buttons = docButton('一覧へ', { act: 'goto', val: 'invoices' }) +
    docButton('編集', { act: 'editInvoice', id: inv.id }) +
    (rest > 0 ? docButton('入金を登録', { act: 'addPayment', id: inv.id }) : '') +
    docButton('納品書を作成', { act: 'deliveryFromInvoice', id: inv.id }) +
    docButton('領収書を作成', { act: 'invoiceToReceipt', id: inv.id }) +
    docButton('印刷／PDF', { act: 'previewDoc', id: 'invoice:' + inv.id }, 'primary');
  return docViewShell('請求書 プレビュー', sub, buttons, buildInvoiceDoc(inv), attachmentsView('invoice:' + inv.id) + invoicePaymentsHTML(inv));
}

function viewDeliveryDoc(r) {
  const d = deliveryOf(routeRecordId(r));
  if (!d) return viewMissing('納品書が見つかりません');
  const sub = docSubtitle([
    docBadge(D_STATUS[statusOf(D_STATUS, d.status)]), esc(d.no), liveCustomerName(d), yen(docTotals(d).total),
  ]);
  const buttons = docButton('一覧へ', { act: 'goto', val: 'deliveries' }) +
    docButton('編集', { act: 'editDelivery', id: d.id }) +
    docButton('請求書を作成', { act: 'deliveryToInvoice', id: d.id }) +
    docButton('印刷／PDF', { act: 'previewDoc', id: 'delivery:' + d.id }, 'primary');
  return docViewShell('納品書 プレビュー', sub, buttons, buildDeliveryDoc(d), attachmentsView('delivery:' + d.id));
}

function viewReceiptDoc(r) {
  const rc = receiptOf(routeRecordId(r));
  if (!rc) return viewMissing('領収書が見つかりません');
  const sub = docSubtitle([esc(rc.no), esc(paperText(rc.payer)), yen(parseNum(rc.amount))]);
  const buttons = docButton('一覧へ', { act: 'goto', val: 'receipts' }) +
    docButton('編集', { act: 'editReceipt', id: rc.id }) +
    docButton('80mmレシート', { act: 'previewDoc', id: 'receipt80:' + rc.id }) +
    docButton('印刷／PDF', { act: 'previewDoc', id: 'receipt:' + rc.id }, 'primary');
  const slip = '<div class="r80-box no-print"><div class="r80-box-cap">80mmレシート（サーマルプリンタ用プレビュー）　幅80mm×長さ150mm</div>' +
    buildReceipt80Doc(rc) + '</div>';
  return docViewShell('領収書 プレビュー', sub, buttons, buildReceiptDoc(rc), attachmentsView('receipt:' + rc.id) + slip);
}
