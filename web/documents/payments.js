// Payments against invoices: the payment form (optionally issuing a receipt at the
// same time), the invoice page's list of its payments, and taking a payment back.

/** Options of the payment methods, the given one chosen (else the first). */
function payMethodOptions(chosen) {
  const cur = PAY_METHODS.includes(chosen) ? chosen : PAY_METHODS[0];
  return PAY_METHODS.map((m) => `<option value="${esc(m)}"${m === cur ? ' selected' : ''}>${esc(m)}</option>`).join('');
}

function paymentFormHTML(total, paid, rest) {
  return '<div class="form-grid">' +
    `<label class="field"><span>入金日</span><input type="date" name="date" value="${esc(today())}"></label>` +
    '<label class="field"><span>入金額 <span class="req">必須</span></span>' +
    `<input name="amount" inputmode="numeric" value="${esc(num(rest))}"></label>` +
    `<label class="field"><span>支払方法</span><select name="method">${payMethodOptions('')}</select></label>` +
    '<label class="field"><span>メモ</span><input name="note"></label></div>' +
    `<p class="pay-info">請求額 ${yen(total)}　／　入金済 ${yen(paid)}　／　残額 <b>${yen(rest)}</b></p>` +
    '<label class="check"><input type="checkbox" name="withReceipt" checked> 領収書も同時に発行する</label>';
}

/** The receipt issued together with a payment. */
function receiptForPayment(inv, pay) {
  const cust = custOf(inv.customerId);
  const subject = String(inv.subject || '');
  return {
    id: uid('r'), no: nextNo('receipt'), date: pay.date,
    payer: cust ? cust.name || '' : '', honor: (cust && cust.honor) || '御中',
    amount: pay.amount, method: pay.method, forWhat: (subject || 'ご請求分') + ' 代金として',
    note: '', customerId: inv.customerId || '',
  };
}

/**
 * Records the form's payment (and receipt); false keeps the dialog open. An amount
 * above the open rest is taken in full: the invoice then shows as overpaid.
 * @param {any} inv @param {FormData} data
 */
function recordPayment(inv, data) {
  const amount = Math.round(parseNum(data.get('amount')));
  if (!(amount > 0)) {
    toast('入金額を入力してください', 'err');
    return false;
  }
  const method = String(data.get('method') || '');
  const pay = {
    id: uid('p'), date: String(data.get('date') || '') || today(), invoiceId: inv.id, amount,
    method: PAY_METHODS.includes(method) ? method : PAY_METHODS[0], note: String(data.get('note') || '').trim(),
    customerId: inv.customerId || '',
  };
  let msg = '入金を登録しました';
  if (data.get('withReceipt') != null) {
    const r = receiptForPayment(inv, pay);
    if (!Array.isArray(S.receipts)) S.receipts = [];
    S.receipts.push(r);
    pay.receiptId = r.id;
    msg = '入金と領収書を登録しました（領収書番号 ' + r.no + '）';
  }
  if (!Array.isArray(S.payments)) S.payments = [];
  S.payments.push(pay);
  closeModal();
  saveThenToast(msg);
  render();
  return false;
}

/** The payment form of an invoice; nothing for an unknown invoice. */
function openPaymentForm(invoiceId) {
  const inv = invoiceOf(invoiceId);
  if (!inv) return;
  const total = docTotals(inv).total;
  const paid = invoicePaid(inv);
  openForm({
    title: '入金の登録　' + (inv.no || ''),
    html: paymentFormHTML(total, paid, invoiceRest(inv, paid)),
    onSave: (data) => recordPayment(inv, data),
  });
}

/** Takes a payment back; a bank row it was matched from waits for matching again. */
function delPayment(id) {
  const pay = findById('payments', id);
  if (!pay) return;
  confirmModal('入金の取消', 'この入金記録（' + yen(parseNum(pay.amount)) + '）を取り消します。請求書の入金状態も戻ります。', () => {
    S.payments = coll('payments').filter((p) => p !== pay);
    const row = pay.bankId ? findById('bank', pay.bankId) : null;
    if (row) Object.assign(row, { status: 'pending', invoiceId: '', paymentId: '' });
    saveThenToast('取り消しました');
    render();
  }, '取り消す');
}

/**
 * The invoice page's card of its payments, oldest first, with the receipt issued
 * with each and what was paid beyond the total.
 */
function invoicePaymentsHTML(inv) {
  const mine = coll('payments').filter((p) => p && p.invoiceId === inv.id);
  if (!mine.length) return '';
  const receiptNos = new Map(coll('receipts').map((r) => [r && r.id, r && r.no]));
  const sorted = mine.slice().sort((a, b) => (String(a.date || '') < String(b.date || '') ? -1 : String(a.date || '') > String(b.date || '') ? 1 : 0));
  let sum = 0;
  const rows = sorted.map((p) => {
    const amount = parseNum(p.amount);
    sum += amount;
    const rno = p.receiptId ? receiptNos.get(p.receiptId) : '';
    return '<tr><td>' + esc(dsp(p.date)) + '</td><td class="num strong">' + yen(amount) + '</td><td>' + esc(p.method || '') + '</td>' +
      '<td>' + esc(p.note || '') + '</td><td>' +
      (rno ? `<a href="#/receipts/view/${esc(p.receiptId)}">${esc(rno)}</a>` : '') + '</td>' +
      `<td class="row-acts">${rowBtn('delPayment', p.id, 'i-trash', '入金を取り消す')}</td></tr>`;
  });
  const over = invoiceOverpaid(inv, sum);
  return '<div class="card pay-card no-print"><h3>入金履歴</h3><table class="list-table"><thead><tr>' +
    '<th>入金日</th><th>金額</th><th>支払方法</th><th>メモ</th><th>領収書</th><th></th></tr></thead><tbody>' +
    rows.join('') + '</tbody></table>' +
    `<p class="pay-info">入金合計 ${yen(sum)}` + (over > 0 ? `　／　<span class="red">過入金 ${yen(over)}</span>` : '') + '</p></div>';
}

Object.assign(ACTIONS, {
  addPayment: (id) => openPaymentForm(id),
  delPayment: (id) => delPayment(id),
});
