// Row actions of the document lists: open, duplicate, delete; the next rows of a cut
// list; and the list buttons of features that are not on the page yet.

const DEFAULT_TERM_DAYS = 30;

/**
 * Per kind: its collection, id prefix, label, what a copy gets new and loses, the
 * delete dialog's text after the number, and the stock partner of a deleted record.
 */
const LIST_KINDS = {
  quote: {
    coll: 'quotes', prefix: 'q', label: '見積書', edit: 'editQuote',
    fresh: (t) => ({ date: t, due: addDays(t, termDays('quoteDays')), status: 'draft' }),
    drop: [], delText: ' を削除します。この操作は取り消せません。', audit: true,
  },
  invoice: {
    coll: 'invoices', prefix: 'i', label: '請求書', edit: 'editInvoice',
    fresh: (t) => ({ date: t, due: addDays(t, termDays('dueDays')), status: 'unpaid' }),
    drop: ['totals', 'stockApplied', 'stockAppliedLines', 'fromQuote', 'fromDelivery', 'updatedAt', 'updatedBy'],
    delText: ' を削除します。関連する入金記録は残ります。', audit: true,
    partner: { coll: 'deliveries', link: 'fromInvoice', kind: 'delivery' },
  },
  delivery: {
    coll: 'deliveries', prefix: 'd', label: '納品書', edit: 'editDelivery',
    fresh: (t) => ({ date: t, due: t, status: 'prep' }),
    drop: ['totals', 'stockApplied', 'stockAppliedLines', 'fromInvoice', 'updatedAt', 'updatedBy'],
    delText: ' を削除します。', audit: true,
    partner: { coll: 'invoices', link: 'fromDelivery', kind: 'invoice' },
  },
  receipt: { coll: 'receipts', prefix: 'r', label: '領収書', delText: ' を削除します。', audit: false },
};

/** The company's quote or due days; 30 when unset or 0. */
function termDays(field) {
  const n = parseNum(S && S.company && S.company[field]);
  return n > 0 ? n : DEFAULT_TERM_DAYS;
}

/** A copy of the record as a new draft: new id, number, dates, status and line ids. */
function duplicateRecord(kind, rec) {
  const k = LIST_KINDS[kind];
  const copy = JSON.parse(JSON.stringify(rec));
  for (const f of k.drop) delete copy[f];
  Object.assign(copy, { id: uid(k.prefix), no: nextNo(kind) }, k.fresh(today()));
  copy.lines = (Array.isArray(copy.lines) ? copy.lines : []).map((ln) => Object.assign({}, ln, { id: uid('ln') }));
  return copy;
}

/** Duplicates a quotation, invoice or delivery note and opens the editor on the copy. */
function dupDoc(kind, id) {
  const k = LIST_KINDS[kind];
  const rec = findById(k.coll, id);
  if (!rec) { toast('帳票が見つかりません', 'err'); return; }
  const copy = duplicateRecord(kind, rec);
  S[k.coll].push(copy);
  // The entry is written before the save so that the same save carries it.
  logAct('create', k.label + ' ' + copy.no + ' を複製作成（元 ' + (rec.no || '') + '）');
  save();
  toast(k.label + 'を複製しました（' + copy.no + '）', 'ok');
  ACTIONS[k.edit](copy.id, '', null);
}

/**
 * Stock of a deleted invoice or delivery note: its own deduction goes back, and a
 * partner made from it whose goods it carried (linked) deducts them itself.
 */
function releaseStock(kind, rec) {
  const reverse = pageFn('stockReverseDoc');
  const apply = pageFn('stockApplyDoc');
  if (reverse) reverse(rec);
  // The record is about to go: it carries nothing for the partners that look it up.
  if (rec.stockApplied === true) rec.stockApplied = false;
  const p = LIST_KINDS[kind].partner;
  for (const other of coll(p.coll)) {
    if (!other || other[p.link] !== rec.id || other.stockApplied !== 'linked') continue;
    other.stockApplied = false;
    if (apply) apply(other, p.kind);
  }
}

/** Asks, then removes the record, saves and redraws. */
function delDoc(kind, id) {
  const k = LIST_KINDS[kind];
  const rec = findById(k.coll, id);
  if (!rec) return;
  const no = String(rec.no || '');
  confirmModal(k.label + 'の削除', k.label + ' <b>' + esc(no) + '</b>' + k.delText, () => {
    if (k.partner) releaseStock(kind, rec);
    S[k.coll] = coll(k.coll).filter((r) => r !== rec);
    if (k.audit) logAct('delete', k.label + ' ' + no + ' を削除');
    save();
    render();
    toast('削除しました', 'ok');
  }, '削除する');
}

Object.assign(ACTIONS, {
  openQuote: (id) => go('quotes/view/' + id),
  openInvoice: (id) => go('invoices/view/' + id),
  openDelivery: (id) => go('deliveries/view/' + id),
  openReceipt: (id) => go('receipts/view/' + id),
  dupQuote: (id) => dupDoc('quote', id),
  dupInvoice: (id) => dupDoc('invoice', id),
  dupDelivery: (id) => dupDoc('delivery', id),
  delQuote: (id) => delDoc('quote', id),
  delInvoice: (id) => delDoc('invoice', id),
  delDelivery: (id) => delDoc('delivery', id),
  delReceipt: (id) => delDoc('receipt', id),
  showMoreRows: (id) => showMoreRows(id),
});
