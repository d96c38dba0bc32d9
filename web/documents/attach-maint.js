// Upkeep of the host's attachment store, from the settings screen: moving files kept
// inside the data document out to the store, and removing stored files that nothing
// names any more.

const ATT_YOUNG_MS = 3600000;
const MSG_SERVER_ONLY = 'この機能はサーバー保存モードでのみ使えます';

/**
 * The host's current document becomes the page's, as at boot; only when no unsent
 * change exists, which S carries and a replacement would lose.
 */
function adoptServerDocument() {
  if (pendingGet()) return;
  const r = FILE_API.loadRaw();
  if (r.status !== 200) return;
  const base = parseOr(r.text, null);
  if (!isDataDocument(base)) return;
  S = migrate(JSON.parse(r.text));
  SERVER_BASE = base;
  BASE_REVISION = r.header(REVISION_HEADER);
}

/** Bytes an attachment takes: its size, else three quarters of its data URL. */
function attBytes(a) {
  return Number(a.size) || Math.round(String(a.dataUrl || '').length * 0.75);
}

/** The embedded attachments (a data URL and no store path) of every record. */
function embeddedAttachments(doc) {
  const out = [];
  for (const rec of attDocsAll(doc)) for (const a of rec.attachments) if (a && a.dataUrl && !a.url) out.push(a);
  return out;
}

/** Moves every embedded attachment out to the host's store, after a confirmation. */
function migrateAttachments() {
  if (!IS_SERVER || !FILE_API) {
    toast(MSG_SERVER_ONLY, 'err');
    return;
  }
  adoptServerDocument();
  const list = embeddedAttachments(S);
  if (!list.length) {
    toast('移行する添付はありません（すべてファイル保存済みです）', 'ok');
    return;
  }
  const total = list.reduce((n, a) => n + attBytes(a), 0);
  confirmModal('添付をファイルへ移行',
    '<b>データ本体に埋め込まれている添付 ' + list.length + '件（約' + esc(attrSize(total)) + '）</b> を <b>data/attachments</b> にファイルとして保存し、データ本体からは削除します。' +
    '<div class="muted small">データ本体（JSON）が軽くなり、スマホからの表示・バックアップが速くなります。元のデータは自動バックアップ（.bak）に残ります。実行前にサーバーの最新データを読み込むため、この設定画面で保存していない入力は破棄されます。</div>',
    () => moveEmbedded(list), '移行する', 'primary');
}

function moveEmbedded(list) {
  let moved = 0;
  let failed = 0;
  let bytes = 0;
  for (const a of list) {
    let reply = null;
    try {
      reply = FILE_API.attSave({ name: a.name || 'file', type: a.type || '', data: a.dataUrl });
    } catch {
      reply = null;
    }
    if (reply && typeof reply.url === 'string' && reply.url) {
      a.url = reply.url;
      if (reply.size != null && Number(reply.size) >= 0) a.size = Number(reply.size);
      delete a.dataUrl;
      moved++;
      bytes += attBytes(a);
    } else {
      failed++;
    }
  }
  if (moved && !save()) {
    render();
    return;
  }
  let msg = '添付 ' + moved + '件をファイルに移行しました';
  if (failed) msg += '（失敗 ' + failed + '件はそのまま残しました）';
  if (moved) msg += '　' + attrSize(bytes);
  toast(msg, failed ? 'err' : 'ok');
  render();
}

/** Adds the stored names the records' attachments name; the number of such references. */
function addAttNames(records, keep) {
  let n = 0;
  for (const rec of records) {
    for (const a of rec.attachments) {
      const name = a && typeof a.url === 'string' ? attUrlName(a.url) : '';
      if (!name) continue;
      keep.add(name);
      n++;
    }
  }
  return n;
}

/** The records of a patch's `set`: an unsent change's new and changed records. */
function patchRecords(patch) {
  const set = patch && typeof patch === 'object' ? patch.set : null;
  if (!set || typeof set !== 'object') return {};
  const doc = {};
  for (const name of ATT_COLLECTIONS) if (Array.isArray(set[name])) doc[name] = set[name];
  return doc;
}

/**
 * Every stored name still named: by the host's document, this page's document, the
 * open draft and the unsent change kept on this device. `refs` counts the host's
 * references (the page's own copy when the host's cannot be read).
 */
function attKeepSet(serverDoc, pageDoc, draft, pending) {
  const keep = new Set();
  const refs = addAttNames(attDocsAll(serverDoc || pageDoc), keep);
  addAttNames(attDocsAll(pageDoc), keep);
  if (draft && draft.data && Array.isArray(draft.data.attachments)) addAttNames([draft.data], keep);
  if (pending) {
    addAttNames(attDocsAll(parseOr(String(pending.json || ''), null)), keep);
    addAttNames(attDocsAll(patchRecords(pending.changes)), keep);
  }
  return { keep, refs };
}

function serverDocOrNull() {
  try {
    return latestServerData();
  } catch {
    return null;
  }
}

/** Removes, after a confirmation, the stored files that nothing names and that are over an hour old. */
function cleanupAttachments() {
  if (!IS_SERVER || !FILE_API) {
    toast(MSG_SERVER_ONLY, 'err');
    return;
  }
  const listing = FILE_API.attList();
  if (!listing || !Array.isArray(listing.files)) {
    toast('添付フォルダを読み取れませんでした', 'err');
    return;
  }
  const { keep, refs } = attKeepSet(serverDocOrNull(), S, EDIT, pendingGet());
  const files = listing.files;
  const now = Date.now();
  let young = 0;
  const gone = [];
  for (const f of files) {
    if (!f || keep.has(f.name)) continue;
    if (now - Number(f.mtime) * 1000 < ATT_YOUNG_MS) young++;
    else gone.push(f);
  }
  if (!gone.length) {
    toast('未使用の添付はありません（参照 ' + refs + '件）', 'ok');
    return;
  }
  const bytes = gone.reduce((n, f) => n + (Number(f.size) || 0), 0);
  confirmModal('未使用の添付を整理',
    '<b>どの帳票からも参照されていない添付ファイル ' + gone.length + '件（' + esc(attrSize(bytes)) + '）</b> を削除します。' +
    '<div class="muted small">直近1時間以内に追加されたファイルは、他の端末が操作中かもしれないため残します' +
    (young ? '（対象外 ' + young + '件）' : '') + '。参照中のファイル（' + refs + '件）は削除しません。</div>',
    () => {
      // Names that documents saved while the dialog was open took on are kept too.
      for (const name of attKeepSet(serverDocOrNull(), S, EDIT, pendingGet()).keep) keep.add(name);
      const reply = FILE_API.attGc(Array.from(keep));
      if (reply && typeof reply.removed === 'number') toast('未使用の添付 ' + reply.removed + '件（' + attrSize(reply.bytes) + '）を削除しました', 'ok');
      else toast('整理に失敗しました。時間をおいて再度お試しください', 'err');
      render();
    }, '削除する');
}

Object.assign(ACTIONS, {
  migrateAtt: () => migrateAttachments(),
  gcAtt: () => cleanupAttachments(),
});
