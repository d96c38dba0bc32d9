// One PDF of many documents of a list: a page picture per paper, assembled by the
// page's own PDF writer, with a progress pill while it works.

const BATCH_MAX_DOCS = 60;
const BATCH_PAUSE_MS = 30;
const BATCH_LISTS = {
  quotes: { label: '見積書', kind: 'quote', docs: () => filteredQuotes() },
  invoices: { label: '請求書', kind: 'invoice', docs: () => filteredInvoices() },
  deliveries: { label: '納品書', kind: 'delivery', docs: () => filteredDeliveries() },
  purchases: { label: '発注書', kind: 'purchase', docs: () => batchPurchases() },
};
const MSG_BATCH_FAILED = 'PDFの作成に失敗しました。件数を減らすか、1件ずつ「印刷／PDF保存」をお使いください';

/** Purchase orders as their list shows them, without cancelled ones: by date and number, newest first. */
function batchPurchases() {
  const q = (FILTERS.purchases && FILTERS.purchases.q) || '';
  // Suppliers by id, read once instead of once per order.
  const suppliers = new Map();
  for (const sp of coll('suppliers')) if (sp && sp.id != null && sp.id !== '' && !suppliers.has(sp.id)) suppliers.set(sp.id, sp);
  const supplierName = (p) => {
    const sp = suppliers.get(p.supplierId);
    return (p.supSnap && p.supSnap.name) || (sp && sp.name) || '';
  };
  const key = (p) => String(p.date || '') + '\u0000' + String(p.no || '');
  return coll('purchases')
    .filter((p) => p && p.status !== 'cancel' && matchQ([p.no, supplierName(p), p.subject].join(' '), q))
    .sort((a, b) => (key(a) < key(b) ? 1 : key(a) > key(b) ? -1 : 0));
}

/** The list's current documents with their keys and base file names. */
function batchDocsFor(list) {
  const spec = BATCH_LISTS[/** @type {'quotes'} */ (list)];
  if (!spec) return [];
  return spec.docs().map((r) => {
    const key = spec.kind + ':' + r.id;
    return { key, name: docMetaByKey(key).name };
  });
}

/** Shows (or re-labels) the progress pill, or removes it. */
function pdfProg(show, text) {
  let pill = document.getElementById('pdfProg');
  if (!show) { if (pill) pill.remove(); return; }
  if (!pill) {
    pill = document.createElement('div');
    pill.id = 'pdfProg';
    pill.className = 'pdf-prog';
    document.body.appendChild(pill);
  }
  pill.textContent = text || '';
}

/** "請求書_一括_20261214.pdf". */
function batchFileName(list) {
  const spec = BATCH_LISTS[/** @type {'quotes'} */ (list)];
  return (spec ? spec.label : '帳票') + '_一括_' + today().replace(/-/g, '') + '.pdf';
}

/** Writes the list's documents into one PDF and offers it as a download. */
async function exportListPDF(list) {
  const docs = batchDocsFor(list);
  if (!docs.length) { toast('出力する帳票がありません', 'err'); return; }
  if (docs.length > BATCH_MAX_DOCS) {
    toast('一度に出力できるのは60件までです。検索や状態で絞ってから実行してください', 'err');
    return;
  }
  try {
    const pages = [];
    for (let i = 0; i < docs.length; i++) {
      if (i > 0) await new Promise((r) => setTimeout(r, BATCH_PAUSE_MS));
      pdfProg(true, 'PDFを作成中… ' + (i + 1) + ' / ' + docs.length + '　' + docs[i].name);
      pages.push(...await docJpeg(docs[i].key));
    }
    if (!pages.length) throw new Error('no pages');
    const file = batchFileName(list);
    downloadBlob(makePdfFromJpegs(pages), file);
    pdfProg(false);
    const label = (BATCH_LISTS[/** @type {'quotes'} */ (list)] || { label: '帳票' }).label;
    logAct('pdf', label + '一括PDF ' + file + '（' + pages.length + '件）');
    toast(pages.length + '件をPDFにまとめました（' + file + '）', 'ok');
  } catch {
    pdfProg(false);
    toast(MSG_BATCH_FAILED, 'err');
  }
}

Object.assign(ACTIONS, {
  exportListPDF: (id, val) => { exportListPDF(val || id); },
});
