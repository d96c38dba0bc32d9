// Document keys ("kind:id") name a printable paper: the preview, printing, pictures
// and batch PDFs all start from one.

/**
 * The printable kinds: how to find the record, how to build its paper, the preview
 * title and the start of the file name.
 * @type {Record<string, {find: (id: string) => any, build: (rec: any) => string, title: string, file: string}>}
 */
const PAPER_KINDS = {
  quote: { find: (id) => quoteOf(id), build: (r) => buildQuoteDoc(r), title: '御見積書プレビュー', file: '御見積書_' },
  invoice: { find: (id) => invoiceOf(id), build: (r) => buildInvoiceDoc(r), title: '請求書プレビュー', file: '請求書_' },
  delivery: { find: (id) => deliveryOf(id), build: (r) => buildDeliveryDoc(r), title: '納品書プレビュー', file: '納品書_' },
  receipt: { find: (id) => receiptOf(id), build: (r) => buildReceiptDoc(r), title: '領収書プレビュー（A5）', file: '領収書_' },
  receipt80: { find: (id) => receiptOf(id), build: (r) => buildReceipt80Doc(r), title: '領収書プレビュー（80mm）', file: '領収書80mm_' },
  // The purchase-order paper comes with the purchase orders; until its builder is on
  // the page the key names the record but yields no paper.
  purchase: {
    find: (id) => findById('purchases', id),
    build: (r) => {
      const b = pageFn('buildPurchaseDoc');
      return b ? b(r) : '';
    },
    title: '発注書プレビュー',
    file: '発注書_',
  },
};

/** Kind and id of a key; only the first colon separates, so ids may hold colons. */
function splitDocKey(key) {
  const s = key == null ? '' : String(key);
  const at = s.indexOf(':');
  return at < 0 ? { kind: s, id: '' } : { kind: s.slice(0, at), id: s.slice(at + 1) };
}

/** The entry of a printable kind, or null. */
function paperKindOf(kind) {
  return Object.prototype.hasOwnProperty.call(PAPER_KINDS, kind) ? PAPER_KINDS[kind] : null;
}

/** The paper(s) of a key; "" for an unknown kind or a missing record. */
function docHTMLByKey(key) {
  const { kind, id } = splitDocKey(key);
  const k = paperKindOf(kind);
  const rec = k && k.find(id);
  return rec ? k.build(rec) : '';
}

/** Preview title and base file name of a key; a missing record lends its id to the name. */
function docMetaByKey(key) {
  const { kind, id } = splitDocKey(key);
  const k = paperKindOf(kind);
  if (!k) return { title: 'プレビュー', name: '帳票' };
  const rec = k.find(id);
  return { title: k.title, name: k.file + ((rec && paperText(rec.no)) || id) };
}
