// Saving the open draft: checks, the concurrency check against the host's copy, then
// the commit (stamps, frozen totals, remembered prices, stock, save, audit entry).

const SAVED_MESSAGES = Object.freeze({ quote: '見積書を保存しました', invoice: '請求書を保存しました', delivery: '納品書を保存しました' });
const PREVIEW_DELAY_MS = 260;

/** A line counts when it has a name or a unit price above 0. */
function lineCounts(line) {
  return !!line && (String(line.name == null ? '' : line.name).trim() !== '' || parseNum(line.price) > 0);
}

/**
 * The host's copy of the draft's record, when the draft is a document the host has:
 * { rec } with the record or null (deleted there); null when there is nothing to
 * check (a new draft, standalone mode, or the host's copy could not be read).
 */
function serverCopyOf(st) {
  // A draft whose first save never reached the host is still new there.
  if (st.isNew || st.unsent || !IS_SERVER) return null;
  let latest = null;
  try {
    latest = latestServerData();
  } catch {
    latest = null;
  }
  if (!latest) return null;
  const list = Array.isArray(latest[EDIT_KINDS[st.kind].list]) ? latest[EDIT_KINDS[st.kind].list] : [];
  return { rec: list.find((r) => r && r.id === st.data.id) || null };
}

/** The save button: refuses a draft without customer or lines, else checks and commits. */
function saveDocDraft(mode) {
  const st = EDIT;
  if (!st) return;
  const d = st.data;
  if (!d.customerId) {
    toast('得意先を選択してください', 'err');
    return;
  }
  const before = Array.isArray(d.lines) ? d.lines : [];
  d.lines = before.filter(lineCounts);
  const none = !d.lines.length;
  if (none) d.lines = [blankLine()]; // a draft always keeps a line to type in
  // The rows address lines by position: draw them again when lines were dropped.
  if (d.lines.length !== before.length || none) renderLineTable();
  if (none) {
    toast('明細を1行以上入力してください', 'err');
    return;
  }
  const cust = custOf(d.customerId);
  // A customer deleted meanwhile leaves the copy the papers print from.
  if (cust) d.custSnap = Object.assign({}, cust);
  const server = serverCopyOf(st);
  if (server && (!server.rec || (server.rec.updatedAt || '') !== st.baseAt)) {
    showConflictModal(st.kind, d, server.rec, st.baseAt, mode);
    return;
  }
  commitDocDraft(mode);
}

/** Puts the draft into its collection: appended the first time, replaced after that. */
function storeDraft(st) {
  const k = EDIT_KINDS[st.kind];
  if (!Array.isArray(S[k.list])) S[k.list] = [];
  const list = S[k.list];
  if (st.isNew) {
    st.data.id = uid(k.prefix);
    st.isNew = false;
    st.wasNew = true;
    list.push(obClone(st.data));
    return;
  }
  const at = list.findIndex((r) => r && r.id === st.data.id);
  if (at < 0) list.push(obClone(st.data));
  else list[at] = obClone(st.data);
}

/**
 * Books the stock moves of a saved invoice or delivery note on the record stored in
 * its collection (the draft is a copy: booking on it would leave the stored record
 * without its deduction, and the next save would deduct again), then gives the draft
 * the same state for a later save from this editor.
 */
function bookDocStock(kind, doc) {
  const apply = pageFn('stockApplyDoc');
  if (!apply) return;
  const rec = findById(EDIT_KINDS[kind].list, doc.id);
  if (!rec) return;
  apply(rec, kind);
  doc.stockApplied = rec.stockApplied;
  doc.stockAppliedLines = obClone(rec.stockAppliedLines || []);
}

function auditText(kind, doc, created) {
  const cust = custOf(doc.customerId);
  return EDIT_KINDS[kind].label + ' ' + (doc.no || '') + (created ? ' を新規作成' : ' を更新') +
    (cust ? '（' + (cust.name || '') + '）' : '');
}

/** Stores the draft and, once the host has it, leaves the editor for the document's page. */
function commitDocDraft(mode) {
  const st = EDIT;
  if (!st) return;
  const d = st.data;
  const user = signedInUser();
  d.updatedAt = nowStamp();
  d.updatedBy = (user && user.name) || '';
  snapshotDocTotals(d);
  const created = st.isNew || !!st.wasNew;
  storeDraft(st);
  for (const l of d.lines) rememberPrice(l, d.customerId);
  if (st.kind === 'invoice' || st.kind === 'delivery') {
    try {
      bookDocStock(st.kind, d);
    } catch {
      // A stock booking that fails never stops the document from being saved.
    }
  }
  if (!save()) {
    // Kept as the pending change, which the save has reported; the editor stays open.
    if (st.wasNew) st.unsent = true;
    return;
  }
  logAct(created ? 'create' : 'update', auditText(st.kind, d, created));
  toast(created ? SAVED_MESSAGES[st.kind] : '保存しました', 'ok');
  EDIT = null;
  go(EDIT_KINDS[st.kind].viewRoute + d.id);
  if (mode === 'print') {
    const key = st.kind + ':' + d.id;
    laterUnlessMovedOn(() => { const preview = pageFn('openDocPreview'); if (preview) preview(key); }, PREVIEW_DELAY_MS);
  }
}
