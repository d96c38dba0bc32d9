// The receipt form: a new receipt (optionally for a preselected customer) or an
// edited one. The stamp hint judges the amount the way the printed receipt does.

const RECEIPT_VIEW_DELAY_MS = 60;

/** Whether a receipt of this tax-inclusive amount prints the revenue-stamp box, and its net. */
function receiptStampOf(amount) {
  const net = receiptTax(amount).net;
  return { net, stamp: net >= STAMP_NET_FROM };
}

function receiptStampLine(amount) {
  const s = receiptStampOf(amount);
  return s.stamp
    ? `収入印紙の貼付枠が表示されます（税抜 ${yen(s.net)}）`
    : `収入印紙の貼付枠は表示されません（税抜 ${yen(s.net)}）`;
}

function receiptFormHTML(rc, no, customerId, isNew) {
  const honor = isNew ? '御中' : rc.honor;
  const honorOpts = HONORIFICS.map((h) => `<option value="${esc(h)}"${h === honor ? ' selected' : ''}>${esc(honorLabel(h))}</option>`).join('');
  const cust = custOf(customerId);
  const payer = isNew ? (cust ? cust.name || '' : '') : rc.payer || '';
  const amount = isNew ? '' : num(rc.amount);
  return '<div class="form-grid">' +
    `<label class="field"><span>領収番号</span><input value="${esc(no)}" readonly></label>` +
    `<label class="field"><span>発行日</span><input type="date" name="date" value="${esc(isNew ? today() : rc.date || '')}"></label>` +
    '<label class="field"><span>得意先マスタから選択</span>' +
    customerChoiceHTML('customerId', customerId, '（得意先マスタを使わない）') + '</label>' +
    `<label class="field"><span>敬称</span><select name="honor">${honorOpts}</select></label>` +
    '<label class="field"><span>宛名 <span class="req">必須</span></span>' +
    `<input name="payer" value="${esc(payer)}" placeholder="株式会社〇〇 / 店舗名"></label>` +
    '<label class="field"><span>金額（税込） <span class="req">必須</span></span>' +
    `<input name="amount" inputmode="numeric" value="${esc(amount)}"></label>` +
    `<label class="field"><span>支払方法</span><select name="method">${payMethodOptions(isNew ? '' : rc.method)}</select></label>` +
    `<label class="field"><span>但し書き</span><input name="forWhat" value="${esc(isNew ? '' : rc.forWhat || '')}" placeholder="〇〇システム導入費として"></label>` +
    '</div><label class="field"><span>備考（帳票に小さく表示）</span>' +
    `<textarea name="note" rows="3">${esc(isNew ? '' : rc.note || '')}</textarea></label>` +
    '<p class="note">入力金額（税込）の税抜額が5万円以上となる場合のみ、領収書に収入印紙の貼付枠が表示されます。' +
    `<br><span id="rcStampLine">${esc(receiptStampLine(parseNum(amount)))}</span></p>`;
}

/** Choosing a customer fills the payer and honorific; typing the amount updates the stamp line. */
function bindReceiptForm(box) {
  const form = /** @type {any} */ (box.querySelector('#mForm'));
  form.customerId.addEventListener('change', () => {
    const cust = custOf(form.customerId.value);
    if (!cust) return;
    form.payer.value = cust.name || '';
    form.honor.value = HONORIFICS.includes(cust.honor) ? cust.honor : '御中';
  });
  form.amount.addEventListener('input', () => {
    const line = box.querySelector('#rcStampLine');
    if (line) line.textContent = receiptStampLine(parseNum(form.amount.value));
  });
}

/**
 * Applies the form to the receipt (or a new one); false keeps the dialog open.
 * @param {any} rc the edited receipt, or null @param {string} no @param {FormData} data
 */
function saveReceiptForm(rc, no, data) {
  const text = (/** @type {string} */ k) => String(data.get(k) || '').trim();
  const payer = text('payer');
  const amount = Math.round(parseNum(data.get('amount')));
  if (!payer) {
    toast('宛名を入力してください', 'err');
    return false;
  }
  if (!(amount > 0)) {
    toast('金額を入力してください', 'err');
    return false;
  }
  const honor = text('honor');
  const method = text('method');
  const values = {
    date: text('date') || today(), customerId: text('customerId'), payer,
    honor: HONORIFICS.includes(honor) ? honor : '御中', amount,
    method: PAY_METHODS.includes(method) ? method : PAY_METHODS[0], forWhat: text('forWhat'), note: text('note'),
  };
  let target = rc;
  if (target) {
    Object.assign(target, values);
  } else {
    target = Object.assign({ id: uid('r'), no }, values);
    if (!Array.isArray(S.receipts)) S.receipts = [];
    S.receipts.push(target);
  }
  closeModal();
  saveThenToast(rc ? '領収書を更新しました' : '領収書を発行しました');
  render();
  if (!rc) {
    const id = target.id;
    laterUnlessMovedOn(() => go('receipts/view/' + id), RECEIPT_VIEW_DELAY_MS);
  }
  return false;
}

/** The receipt form: a stored receipt by id, or a new one with the customer preselected. */
function openReceiptForm(id, customerId) {
  const rc = id ? receiptOf(id) : null;
  if (id && !rc) return;
  const no = rc ? rc.no || '' : nextNo('receipt');
  const cust = rc ? rc.customerId || '' : custOf(customerId) ? customerId : '';
  openForm({
    title: rc ? '領収書の編集　' + no : '新規領収書',
    submitText: rc ? '保存' : '発行',
    wide: true,
    html: receiptFormHTML(rc || {}, no, cust, !rc),
    onMount: bindReceiptForm,
    onSave: (data) => saveReceiptForm(rc, no, data),
  });
}

Object.assign(ACTIONS, {
  newReceipt: (id) => openReceiptForm('', id),
  editReceipt: (id) => openReceiptForm(id, ''),
});
