// The document editor's draft (EDIT): building a new one, opening a stored one, and
// the header fields and customer of the draft. Quotations, invoices and delivery
// notes share one record shape; the kinds differ only in the table below.

/** A customer id to preselect in the next new draft; creating that draft consumes it. @type {string|null} */
var PENDING_CUST = null;

const PAY_TERMS_HEAD = '支払条件：';

/**
 * Per editable kind: collection, id prefix, routes and the texts that differ.
 * @type {Record<string, {list: string, prefix: string, listRoute: string, editRoute: string, viewRoute: string,
 *   label: string, noLabel: string, dueLabel: string, condTitle: string, condLabel: string, missing: string}>}
 */
const EDIT_KINDS = {
  quote: {
    list: 'quotes', prefix: 'q', listRoute: 'quotes', editRoute: 'quote-edit', viewRoute: 'quotes/view/',
    label: '見積書', noLabel: '見積番号', dueLabel: '有効期限', condTitle: '見積条件・備考', condLabel: '見積条件',
    missing: '見積書が見つかりません',
  },
  invoice: {
    list: 'invoices', prefix: 'i', listRoute: 'invoices', editRoute: 'invoice-edit', viewRoute: 'invoices/view/',
    label: '請求書', noLabel: '請求番号', dueLabel: '支払期限', condTitle: '支払条件・備考', condLabel: '支払条件',
    missing: '請求書が見つかりません',
  },
  delivery: {
    list: 'deliveries', prefix: 'd', listRoute: 'deliveries', editRoute: 'delivery-edit', viewRoute: 'deliveries/view/',
    label: '納品書', noLabel: '納品番号', dueLabel: '納品日', condTitle: '納品条件・備考', condLabel: '納品条件',
    missing: '納品書が見つかりません',
  },
};

/** A line with nothing in it yet. */
function blankLine() {
  return { id: uid('ln'), itemId: '', name: '', spec: '', cat: '', qty: 1, unit: '式', price: 0, rate: 10 };
}

/** Days from a company setting; unset or 0 means 30. */
function companyDays(key) {
  const n = Math.round(parseNum(S && S.company ? S.company[key] : 0));
  return n > 0 ? n : 30;
}

/** The conditions a new draft of the kind starts with. */
function defaultTerms(kind, due) {
  if (kind === 'quote') return ['納期：ご契約後 約30日', '支払条件：請求書発行後30日以内', '有効期限：見積日より30日', '納品場所：貴社指定現場'].join('\n');
  if (kind === 'invoice') return '支払期限：' + djp(due) + '\n振込手数料は貴社負担でお願いいたします。';
  return ['納品場所：貴社指定現場', '受領確認：本書にご署名・押印をお願いいたします。'].join('\n');
}

/** A new draft of the kind for the customer (else the first stored customer). */
function draftDoc(kind, customerId) {
  const date = today();
  const due = kind === 'quote' ? addDays(date, companyDays('quoteDays'))
    : kind === 'invoice' ? addDays(date, companyDays('dueDays')) : date;
  const firstCust = coll('customers').find((c) => c && c.id);
  const co = (S && S.company) || {};
  return {
    id: '',
    no: nextNo(kind),
    date,
    due,
    customerId: customerId || (firstCust ? firstCust.id : ''),
    subject: '',
    status: kind === 'quote' ? 'draft' : kind === 'invoice' ? 'unpaid' : 'prep',
    person: co.staff || co.rep || '',
    lines: [blankLine()],
    terms: defaultTerms(kind, due),
    note: '',
  };
}

/** The first "支払条件：" line of the conditions, whole, replaced by the customer's terms. */
function replacePayTerms(terms, custTerms) {
  const text = String(terms == null ? '' : terms);
  const at = text.indexOf(PAY_TERMS_HEAD);
  if (at < 0) return text;
  const end = text.indexOf('\n', at);
  return text.slice(0, at) + PAY_TERMS_HEAD + custTerms + (end < 0 ? '' : text.slice(end));
}

/**
 * Carry-over into a new draft when its customer was given explicitly: the previous
 * document's subject, the customer's payment terms and the customer's usual rate.
 */
function inheritCustomerDoc(doc, kind, explicit) {
  if (!explicit || !doc.customerId) return doc;
  const last = lastDocFor(kind, doc.customerId, doc.id);
  if (last && !doc.subject) doc.subject = last.subject || '';
  const cust = custOf(doc.customerId);
  const custTerms = cust && cust.terms ? String(cust.terms) : '';
  if (custTerms) {
    if (kind === 'quote') doc.terms = replacePayTerms(doc.terms, custTerms);
    else doc.terms = PAY_TERMS_HEAD + custTerms + (doc.terms ? '\n' + doc.terms : '');
  }
  const rate = commonRate(doc.customerId);
  for (const l of doc.lines) if (lineRate(l) === 10) l.rate = rate;
  return doc;
}

/**
 * The edit state for a route: a new draft ("new" or no id) or a deep copy of the
 * stored document; null when the id is unknown. An open draft of the same document
 * is kept, so that leaving and coming back keeps unsaved input.
 */
function ensureEdit(kind, id) {
  if (!id || id === 'new') {
    // A new draft whose first save did not reach the host is still this route's
    // draft: a fresh one would take the next number and invite a duplicate.
    if (!EDIT || EDIT.kind !== kind || !(EDIT.isNew || EDIT.unsent)) {
      const explicit = !!PENDING_CUST;
      const doc = draftDoc(kind, PENDING_CUST);
      PENDING_CUST = null;
      EDIT = { kind, isNew: true, data: inheritCustomerDoc(doc, kind, explicit), baseAt: '' };
    }
    return EDIT;
  }
  if (EDIT && EDIT.kind === kind && !EDIT.isNew && EDIT.data && EDIT.data.id === id) return EDIT;
  const rec = findById(EDIT_KINDS[kind].list, id);
  if (!rec) return null;
  EDIT = { kind, isNew: false, data: obClone(rec), baseAt: rec.updatedAt || '' };
  if (!Array.isArray(EDIT.data.lines) || !EDIT.data.lines.length) EDIT.data.lines = [blankLine()];
  return EDIT;
}

/** A header field of the draft, written as it is typed. */
function edHead(key, value) {
  if (!EDIT) return;
  EDIT.data[key] = value;
  if (key === 'date' && !EDIT.data.serviceDate) {
    // The transaction date shows the issue date until it is set.
    const service = /** @type {HTMLInputElement|null} */ (document.getElementById('edServiceDate'));
    if (service) service.value = value;
  }
}

/** Another customer: the quote's payment terms follow it; a new draft takes its history. */
function edCustomer(customerId) {
  if (!EDIT) return;
  const d = EDIT.data;
  d.customerId = customerId;
  const cust = custOf(customerId);
  if (EDIT.kind === 'quote' && d.terms && cust && cust.terms) d.terms = replacePayTerms(d.terms, String(cust.terms));
  if (EDIT.isNew && customerId) {
    const last = lastDocFor(EDIT.kind, customerId, d.id);
    if (last && !d.subject) {
      d.subject = last.subject || '';
      toast('前回の「' + (last.no || '') + '」から件名を引き継ぎました', 'ok');
    }
    const rate = commonRate(customerId);
    for (const l of d.lines) if (!String(l.name == null ? '' : l.name).trim()) l.rate = rate;
  }
  render();
}

/** Goes to a route; when it is already shown, draws it again (no hash change follows). */
function goOrRender(path) {
  if (location.hash === '#/' + path) render();
  else go(path);
}

/** Opens a new draft of the kind, with a customer to preselect. */
function newDocDraft(kind, customerId) {
  EDIT = null;
  PENDING_CUST = customerId || null;
  goOrRender(EDIT_KINDS[kind].editRoute + '/new');
}

/** Opens a stored document in the editor (the list's form of its route), dropping any open draft. */
function editStoredDoc(kind, id) {
  EDIT = null;
  goOrRender(EDIT_KINDS[kind].listRoute + '/edit/' + id);
}

Object.assign(ACTIONS, {
  newQuote: (id) => newDocDraft('quote', id),
  newInvoice: (id) => newDocDraft('invoice', id),
  newDelivery: (id) => newDocDraft('delivery', id),
  editQuote: (id) => editStoredDoc('quote', id),
  editInvoice: (id) => editStoredDoc('invoice', id),
  editDelivery: (id) => editStoredDoc('delivery', id),
});
