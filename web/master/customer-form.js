// The customer form with its duplicate warning, the favourite mark and deletion,
// which is refused while a quotation, invoice or equipment record refers to it.

const CUST_HONORS = Object.freeze(['御中', '様', 'ご担当者様']);
const CUSTOMER_TEXT_FIELDS = Object.freeze(['code', 'honor', 'name', 'person', 'tel', 'zip', 'email', 'address', 'terms', 'note']);

/** The proposed code of a new customer: "C-" and the number of customers + 1 in three digits. */
function nextCustomerCode() {
  return 'C-' + pad(coll('customers').length + 1, 3);
}

/** Digits only: telephone numbers compare without hyphens, blanks and brackets. */
function telDigits(v) {
  return String(v == null ? '' : v).replace(/\D/g, '');
}

/**
 * Another customer that may be the same one: the same telephone digits (only when the
 * number has digits) or exactly the same name; null when none.
 * @param {any} self the edited customer, or null for a new one
 */
function customerDuplicate(self, name, tel) {
  const digits = telDigits(tel);
  for (const c of coll('customers')) {
    if (!c || c === self || (self && c.id === self.id)) continue;
    if (digits && telDigits(c.tel) === digits) return c;
    if (name && String(c.name == null ? '' : c.name).trim() === name) return c;
  }
  return null;
}

function custField(label, inner, cls) {
  return `<label class="field${cls ? ' ' + cls : ''}"><span>${label}</span>${inner}</label>`;
}

function custInput(name, value, placeholder, type) {
  return `<input type="${type || 'text'}" name="${name}" value="${esc(value == null ? '' : value)}"` +
    (placeholder ? ` placeholder="${esc(placeholder)}"` : '') + '>';
}

/** The form's fields; a new customer gets the proposed code and "御中". */
function customerFormHTML(c) {
  const v = c || { code: nextCustomerCode(), honor: '御中' };
  const honor = v.honor || '御中';
  const honors = CUST_HONORS.includes(honor) ? CUST_HONORS : [honor, ...CUST_HONORS];
  const opts = honors.map((h) => `<option value="${esc(h)}"${h === honor ? ' selected' : ''}>${esc(honorLabel(h))}</option>`).join('');
  // The contact hint "田中 様" is a placeholder only: a value would print the honorific twice.
  return '<div class="form-grid">' +
    custField('得意先コード', custInput('code', v.code)) +
    custField('敬称', `<select name="honor">${opts}</select>`) +
    custField('得意先名 <span class="req">必須</span>', custInput('name', v.name, '株式会社〇〇 / 店舗名'), 'wide') +
    custField('ご担当者', custInput('person', v.person, '田中 様')) +
    custField('電話番号', custInput('tel', v.tel, '03-0000-0000', 'tel')) +
    custField('郵便番号', custInput('zip', v.zip, '160-0021')) +
    custField('メール', custInput('email', v.email, '', 'email')) +
    custField('住所', custInput('address', v.address, '東京都〇〇区〇〇 1-2-3 〇〇ビル 4F'), 'wide') +
    custField('支払条件', custInput('terms', v.terms, '請求書発行後30日以内'), 'wide') +
    custField('備考', `<textarea name="note" rows="3">${esc(v.note || '')}</textarea>`, 'wide') +
    '</div>';
}

/** The form's values, every text trimmed. @param {FormData} data */
function customerFormValues(data) {
  /** @type {Record<string, string>} */
  const out = {};
  for (const k of CUSTOMER_TEXT_FIELDS) out[k] = String(data.get(k) == null ? '' : data.get(k)).trim();
  return out;
}

/**
 * Applies the form to the customer (a new one is appended) and saves. A second submit
 * after a failed save updates the record the first one added.
 * @param {{rec: any}} target the edited record; rec is null until a new one is added
 * @param {FormData} data
 * @returns {boolean} whether the dialog may close
 */
function saveCustomerForm(target, data) {
  const v = customerFormValues(data);
  if (!v.name) {
    toast('得意先名を入力してください', 'err');
    return false;
  }
  const isNew = !target.rec;
  const dup = customerDuplicate(target.rec, v.name, v.tel);
  if (isNew) {
    if (!Array.isArray(S.customers)) S.customers = [];
    target.rec = { id: uid('c'), ...v, created: today() };
    S.customers.push(target.rec);
  } else {
    Object.assign(target.rec, v);
  }
  if (!save()) return false;
  const msg = target.shown ? '得意先を更新しました' : '得意先を登録しました';
  if (dup) toast(msg + '（同電話番号／同名の「' + (dup.name || '') + '」が既にあります。重複の可能性を確認してください）', 'warn');
  else toast(msg, 'ok');
  return true;
}

/** The customer form: new, or the customer of the id. From the editor, the editor redraws with it. */
function openCustomerForm(id) {
  const c = id ? custOf(id) : null;
  if (id && !c) return;
  const target = { rec: c, shown: !!c };
  openForm({
    title: c ? '得意先の編集' : '新規得意先',
    submitText: c ? '保存' : '登録',
    html: customerFormHTML(c),
    onSave: (data) => {
      if (saveCustomerForm(target, data)) {
        closeModal();
        render();
      }
      return false; // saved (or kept open) here: openForm must not save a second time
    },
  });
}

/** Flips the favourite mark. */
function toggleStarCustomer(id) {
  const c = custOf(id);
  if (!c) return;
  c.starred = !c.starred;
  const ok = save();
  render();
  if (ok) toast(c.starred ? '「' + (c.name || '') + '」をお気に入りに追加しました' : 'お気に入りを解除しました', 'ok');
}

/** Whether a quotation, invoice or equipment record refers to the customer. */
function customerInUse(id) {
  const uses = (name) => coll(name).some((r) => r && r.customerId === id);
  return uses('quotes') || uses('invoices') || uses('equipment');
}

/**
 * Deletes a customer nothing refers to. Delivery notes and receipts do not hold it
 * back: they print from their own copy of the customer.
 */
function delCustomer(id) {
  const c = custOf(id);
  if (!c) return;
  if (customerInUse(id)) {
    toast('この得意先は見積・請求・設備で使用中のため削除できません', 'err');
    return;
  }
  confirmModal('得意先の削除', '「' + esc(c.name || '') + '」を削除します。', () => {
    S.customers = coll('customers').filter((x) => x !== c);
    const ok = save();
    if (ok) toast('削除しました', 'ok');
    if (parseHash().p === 'customers' && parseHash().a === 'view') go('customers');
    else render();
  });
}

Object.assign(ACTIONS, {
  newCustomer: () => openCustomerForm(''),
  editCustomer: (id) => openCustomerForm(id),
  openCustomer: (id) => go('customers/view/' + id),
  toggleStarCustomer: (id) => toggleStarCustomer(id),
  delCustomer: (id) => delCustomer(id),
});
