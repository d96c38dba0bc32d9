// Conversions between sales documents: quotation → invoice, invoice → delivery note,
// delivery note → invoice, invoice → receipt. Each asks first, builds the new record
// (lines deep-copied, ids included; no frozen totals until it is saved in the editor),
// books its stock, appends it, saves and opens the new document.

/** An invoice built from a quotation or delivery note; link names the source. */
function convertedInvoice(src, customerId, link) {
  const date = today();
  const due = addDays(date, companyDays('dueDays'));
  return Object.assign({
    id: uid('i'), no: nextNo('invoice'), date, due, customerId,
    subject: src.subject || '', person: src.person || '', lines: obClone(Array.isArray(src.lines) ? src.lines : []),
    status: 'unpaid', terms: defaultTerms('invoice', due), note: '', custSnap: custSnapFor(customerId, src),
  }, link);
}

/** A quotation marked as won when it was not yet, with who and when. */
function markQuoteWon(q, customerId) {
  if (!q.customerId) q.customerId = customerId;
  if (q.status === 'won') return;
  const user = signedInUser();
  q.status = 'won';
  q.updatedAt = nowStamp();
  q.updatedBy = (user && user.name) || '';
}

/** Appends the new document to its collection, saves, and opens its page. */
function finishConversion(collName, doc, route, msg) {
  if (!Array.isArray(S[collName])) S[collName] = [];
  S[collName].push(doc);
  saveThenToast(msg);
  go(route + doc.id);
}

function invoiceFromQuote(id) {
  const q = quoteOf(id);
  if (!q) return;
  const msg = '見積書 <b>' + esc(q.no) + '</b> の内容で請求書を作成します。請求番号・支払期限は自動で設定され、編集できます。';
  askConversion('請求書を作成', msg, q, (customerId) => {
    const inv = convertedInvoice(q, customerId, { fromQuote: q.id });
    bookNewDocStock(inv, 'invoice');
    markQuoteWon(q, customerId);
    finishConversion('invoices', inv, 'invoices/view/', '請求書 ' + inv.no + ' を作成しました（見積を「受注」に更新しました）');
  });
}

function deliveryFromInvoice(id) {
  const inv = invoiceOf(id);
  if (!inv) return;
  askConversion('納品書を作成', '請求書 <b>' + esc(inv.no) + '</b> の明細で納品書を作成します。', inv, (customerId) => {
    const date = today();
    const d = {
      id: uid('d'), no: nextNo('delivery'), date, due: date, customerId,
      subject: inv.subject || '', person: inv.person || '', lines: obClone(Array.isArray(inv.lines) ? inv.lines : []),
      status: 'prep', terms: defaultTerms('delivery', date), note: '', custSnap: custSnapFor(customerId, inv),
      fromInvoice: inv.id,
    };
    bookNewDocStock(d, 'delivery');
    finishConversion('deliveries', d, 'deliveries/view/', '納品書 ' + d.no + ' を作成しました');
  });
}

function deliveryToInvoice(id) {
  const d = deliveryOf(id);
  if (!d) return;
  askConversion('請求書を作成', '納品書 <b>' + esc(d.no) + '</b> の明細で請求書を作成します。', d, (customerId) => {
    const inv = convertedInvoice(d, customerId, { fromDelivery: d.id });
    bookNewDocStock(inv, 'invoice');
    finishConversion('invoices', inv, 'invoices/view/', '請求書 ' + inv.no + ' を作成しました');
  });
}

/** A receipt for the given amount received on the invoice. */
function receiptFromInvoice(inv, amount) {
  const cust = custOf(inv.customerId);
  const subject = String(inv.subject || '');
  return {
    id: uid('r'), no: nextNo('receipt'), date: today(), customerId: inv.customerId || '',
    payer: cust ? cust.name || '' : '', honor: (cust && cust.honor) || '御中',
    amount, method: '銀行振込', forWhat: subject ? subject + ' 分として' : '諸費用として',
    note: '請求書 ' + (inv.no || '') + ' より作成', fromInvoice: inv.id,
  };
}

function addReceiptFromInvoice(inv, amount) {
  const r = receiptFromInvoice(inv, amount);
  finishConversion('receipts', r, 'receipts/view/', '領収書 ' + r.no + ' を作成しました');
}

/**
 * A receipt from an invoice is for money received: a paid invoice's receipt is for
 * what was paid; for one not yet paid in full the amount is asked, the open rest
 * proposed. No payment is recorded.
 */
function invoiceToReceipt(id) {
  const inv = invoiceOf(id);
  if (!inv) return;
  const total = docTotals(inv).total;
  const paid = invoicePaid(inv);
  const head = '請求書 <b>' + esc(inv.no) + '</b> の';
  if (invoiceStatus(inv, paid) === 'paid') {
    const what = paid === total ? '合計 ' : '入金額 ';
    confirmModal('領収書を作成', head + what + '<b>' + yen(paid) + '</b> で領収書を作成します。',
      () => addReceiptFromInvoice(inv, paid), '作成する', 'primary');
    return;
  }
  const rest = invoiceRest(inv, paid);
  openForm({
    title: '領収書を作成',
    submitText: '作成する',
    html: '<p>' + head + '合計 <b>' + yen(total) + '</b>（入金済 ' + yen(paid) + '　／　残額 <b>' + yen(rest) + '</b>）。' +
      'まだ全額の入金がありません。領収する金額を入力してください。</p>' +
      '<label class="field"><span>領収金額（税込） <span class="req">必須</span></span>' +
      `<input name="amount" inputmode="numeric" value="${esc(num(rest))}"></label>`,
    onSave: (data) => {
      const amount = Math.round(parseNum(data.get('amount')));
      if (!(amount > 0)) {
        toast('金額を入力してください', 'err');
        return false;
      }
      closeModal();
      addReceiptFromInvoice(inv, amount);
      return false;
    },
  });
}

Object.assign(ACTIONS, {
  quoteToInvoice: (id) => invoiceFromQuote(id),
  deliveryFromInvoice: (id) => deliveryFromInvoice(id),
  deliveryToInvoice: (id) => deliveryToInvoice(id),
  invoiceToReceipt: (id) => invoiceToReceipt(id),
});
