// Merging another device's JSON backup: records this device does not have are
// appended, nothing of its own is changed. A copy of the document is taken first
// (on the host in server mode, in this browser alone) and the merge can be undone
// until the next change or the next day.

/** The collections that are merged and counted by the diagnosis, in this order. */
const DATA_COLLS = Object.freeze(['customers', 'items', 'quotes', 'invoices', 'deliveries', 'receipts', 'equipment', 'payments', 'bank']);

/** The copy of the document from before the last merge (standalone mode). */
const PRE_IMPORT_KEY = 'orbela_pre_import_v1';
/** What the undo needs to know: when the copy was taken, where it is, the state after the merge. */
const PRE_IMPORT_INFO_KEY = 'orbela_pre_import_info_v1';

/** Collections whose records carry a document number that people quote. */
const NUMBERED_COLLS = Object.freeze(['quotes', 'invoices', 'deliveries', 'receipts']);

/** The undo information of the last merge, or null. */
function mergeUndoInfo() {
  try {
    const info = JSON.parse(localStorage.getItem(PRE_IMPORT_INFO_KEY) || 'null');
    return info && typeof info === 'object' && info.at ? info : null;
  } catch {
    return null;
  }
}

/**
 * True while the last merge can be undone: taken today, and nothing saved since
 * (an undo would silently drop whatever was changed after the merge).
 */
function canUndoMerge() {
  const info = mergeUndoInfo();
  if (!info || !info.after || !S || !S.meta) return false;
  return String(info.at).slice(0, 10) === today() && S.meta.updatedAt === info.after;
}

/**
 * Keeps the copy the undo restores. On the host it is a JSON backup (a browser's
 * storage cannot hold a real company's document); alone, in this browser. Null when
 * no copy could be kept: then there is no merge.
 */
function keepPreMergeCopy() {
  const at = new Date().toISOString();
  localStorage.removeItem(PRE_IMPORT_INFO_KEY);
  if (IS_SERVER && FILE_API) {
    const r = FILE_API.backupSave('json');
    if (!r || r.error || !r.name) return null;
    return { at, host: String(r.name), after: '' };
  }
  try {
    // The old copy goes first, so a failed write cannot leave an older state to undo to.
    localStorage.removeItem(PRE_IMPORT_KEY);
    localStorage.setItem(PRE_IMPORT_KEY, JSON.stringify(S));
  } catch {
    localStorage.removeItem(PRE_IMPORT_KEY);
    return null;
  }
  return { at, host: '', after: '' };
}

/**
 * Appends the incoming records of one collection that this device does not have.
 * Returns the numbers of appended documents that collide with one already here.
 */
function mergeCollection(name, incoming, counts) {
  const list = Array.isArray(S[name]) ? S[name] : (S[name] = []);
  const ids = new Set();
  const numbers = new Set();
  for (const r of list) {
    if (!r) continue;
    ids.add(r.id);
    if (r.no) numbers.add(String(r.no));
  }
  const collisions = [];
  for (const r of incoming) {
    if (!r || typeof r !== 'object' || r.id == null || r.id === '') continue;
    if (ids.has(r.id)) {
      counts.conflicts++;
      continue;
    }
    ids.add(r.id);
    if (name === 'invoices' || name === 'deliveries') {
      // The goods were taken out of the other device's stock, not out of this one's:
      // a later delete here must not put them back.
      delete r.stockApplied;
      delete r.stockAppliedLines;
    }
    // Its opening quantity was worked out with the other device's moves, which are
    // not merged: worked out again here, its stock stays what the backup says.
    if (name === 'items') delete r.openingStock;
    if (NUMBERED_COLLS.includes(name) && r.no) {
      if (numbers.has(String(r.no))) collisions.push(String(r.no));
      numbers.add(String(r.no));
    }
    list.push(r);
    counts.added++;
  }
  return collisions;
}

/**
 * The other device may be on an older schema: its records are brought up first.
 * Migration also puts back catalogue rows a document lacks; those are not the other
 * device's records and are left out.
 */
function migrateIncoming(obj) {
  const itemIds = new Set((Array.isArray(obj.items) ? obj.items : []).map((it) => it && it.id));
  const incoming = migrate(obj);
  incoming.items = incoming.items.filter((it) => it && itemIds.has(it.id));
  return incoming;
}

/** Merges a parsed backup into S; the refusals leave everything as it was. */
function mergeImport(obj) {
  if (!obj || typeof obj !== 'object' || Array.isArray(obj) || !Array.isArray(obj.invoices) || !Array.isArray(obj.customers)) {
    toast('バックアップJSONの形式ではありません', 'err');
    return false;
  }
  const info = keepPreMergeCopy();
  if (!info) {
    toast('統合前のデータを保存できないため、統合を中止しました', 'err');
    return false;
  }
  const incoming = migrateIncoming(obj);
  const counts = { added: 0, conflicts: 0 };
  const collisions = [];
  for (const name of DATA_COLLS) {
    const list = Array.isArray(incoming[name]) ? incoming[name] : [];
    collisions.push(...mergeCollection(name, list, counts));
  }
  if (!S.meta || typeof S.meta !== 'object') S.meta = {};
  S.meta.lastMerge = today();
  if (!save()) {
    render();
    return false;
  }
  info.after = S.meta.updatedAt || '';
  try {
    localStorage.setItem(PRE_IMPORT_INFO_KEY, JSON.stringify(info));
  } catch {
    // Without the information the undo is simply not offered.
  }
  render();
  toast(`統合しました：追加 ${counts.added}件／重複 ${counts.conflicts}件は端末側を優先`, 'ok');
  if (collisions.length) {
    toast(`番号が重複している書類があります：${collisions.slice(0, 5).join('、')}${collisions.length > 5 ? ' ほか' : ''}`, 'err');
  }
  return true;
}

/** Reads the chosen backup file and merges it; the chooser is emptied afterwards. */
async function onMergeFile(input) {
  const file = input && input.files && input.files[0];
  try {
    if (!file) return;
    const text = await readTextFile(file);
    mergeImport(JSON.parse(text));
  } catch {
    toast('JSONを読み込めませんでした', 'err');
  } finally {
    if (input) input.value = '';
  }
}

/** Puts the copy from before the merge back, after asking. */
function undoMerge() {
  const info = mergeUndoInfo();
  if (!info || !canUndoMerge()) {
    toast('取り消せるデータがありません', 'err');
    return;
  }
  const when = localStampText(info.at);
  confirmModal('統合の取り消し',
    `統合前（${esc(when)}）のデータに戻します。統合で追加されたデータは削除されます。`,
    () => restorePreMerge(info), '統合前に戻す', 'danger');
}

function restorePreMerge(info) {
  if (info.host) {
    const r = FILE_API.backupRestore(info.host);
    if (!r || r.error) {
      toast('復元に失敗しました', 'err');
      return;
    }
    localStorage.removeItem(PRE_IMPORT_INFO_KEY);
    toast('統合前に戻しました', 'ok');
    location.reload();
    return;
  }
  let copy = null;
  try {
    copy = JSON.parse(localStorage.getItem(PRE_IMPORT_KEY) || 'null');
  } catch {
    copy = null;
  }
  if (!copy || typeof copy !== 'object' || !copy.company) {
    toast('復元に失敗しました', 'err');
    return;
  }
  S = migrate(copy);
  if (!save()) return;
  localStorage.removeItem(PRE_IMPORT_INFO_KEY);
  render();
  toast('統合前に戻しました', 'ok');
}

/** Opens the file chooser of the merge. */
function pickMergeFile() {
  const input = document.createElement('input');
  input.type = 'file';
  input.accept = '.json,application/json';
  input.addEventListener('change', () => onMergeFile(input));
  input.click();
}

Object.assign(ACTIONS, {
  pickMerge: () => pickMergeFile(),
  undoMerge: () => undoMerge(),
});
