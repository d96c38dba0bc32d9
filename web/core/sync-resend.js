// Sending the pending change again once the host answers: as its patch when nothing
// it touches changed on the host meanwhile, whole when it has no patch and the host's
// stamp is still the one it was based on, and otherwise only after asking. Every
// automatic resend names the host's version it was checked against.

const RESEND_RELOAD_PATCH_MS = 500;
const RESEND_RELOAD_FULL_MS = 400;

var RESEND_BUSY = false;
var PENDING_PROMPTED = false;

/**
 * Looks at the host's copy and sends the pending change, or asks. `again` marks the
 * one retry after the host's copy changed between the look and the send.
 */
async function autoResendPending(reload, again) {
  const pending = pendingGet();
  if (!pending || RESEND_BUSY || pending.refused) return;
  RESEND_BUSY = true;
  let server;
  try {
    server = await fetchLoad();
  } catch {
    RESEND_BUSY = false;
    return;
  }
  RESEND_BUSY = false;
  // A save of this page may have stored the change meanwhile (and cleared it) or
  // replaced it: only the record read above is sent, and only into the version just
  // looked at, so a resend never lands on something newer.
  if (!pendingStill(pending)) return;
  await decidePending(pending, server, LOAD_REVISION, reload, again);
}

/** Sends the pending change into the host's version `revision` (document `server`), or asks. */
function decidePending(pending, server, revision, reload, again) {
  const serverAt = (server && server.meta && server.meta.updatedAt) || '';
  if (pending.changes && pending.base) {
    if (pendingConflict(pending, server)) return showPendingModal(pending);
    return patchPending(pending, reload, revision, again);
  }
  if (pending.baseAt && serverAt && pending.baseAt !== serverAt) return showPendingModal(pending);
  // The host's copy is still the one the change was made on: its patch says the same
  // as the whole document, and touches nothing else.
  if (pending.changes) return patchPending(pending, reload, revision, again);
  return pushPending(pending, reload, revision, again);
}

/** POSTs a resend; with a revision, only into that version. The status, 0 on a network failure. */
async function sendPending(url, body, revision) {
  try {
    const headers = revision ? { [IF_REVISION_HEADER]: revision } : {};
    return (await obFetch('POST', url, body, JSON_TYPE, 0, headers)).status;
  } catch {
    return 0;
  }
}

/**
 * What a resend's status means beyond success: a retry for a stale version, the
 * refusal dialog for a refusal for good, the offline bar otherwise. True when handled.
 */
function resendFailed(status, pending, reload, again) {
  if (status === 409) {
    if (!again) autoResendPending(reload, true);
    return true;
  }
  if (refusedForGood(status)) {
    if (pendingStill(pending)) {
      pendingSet(pending.json, pending.baseAt, pending.changes, pending.base, { status, error: 'HTTP ' + status });
    }
    showRefusedModal({ status, error: 'HTTP ' + status }, () => pending.json);
    return true;
  }
  if (status < 200 || status > 299) {
    setOffline(true);
    return true;
  }
  return false;
}

/** Sends the pending patch; on success the page reloads to show the merged document. */
async function patchPending(pending, reload, revision, again) {
  if (!pending.changes) return pushPending(pending, reload, revision, again);
  const status = await sendPending('/api/patch', JSON.stringify(pending.changes), revision);
  // The host has no document to merge into (its data file was removed): as save()
  // does, send the whole document instead of waiting for a merge that cannot happen.
  if (status === 404) return pushPending(pending, true, '', again);
  if (resendFailed(status, pending, reload, again)) return;
  pendingClearIf(pending);
  setOffline(false);
  toast('接続が戻ったため、一時保存した変更をサーバーへ反映しました。最新を表示します', 'ok');
  setTimeout(() => location.reload(), RESEND_RELOAD_PATCH_MS);
}

/** Sends the pending document whole: it replaces everything on the host. */
async function pushPending(pending, reload, revision, again) {
  const status = await sendPending('/api/save', pending.json, revision);
  if (resendFailed(status, pending, reload, again)) return;
  pendingClearIf(pending);
  setOffline(false);
  rebaseOpenEditor();
  toast('接続が戻ったため、一時保存した変更をサーバーに保存しました', 'ok');
  if (reload) setTimeout(() => location.reload(), RESEND_RELOAD_FULL_MS);
}

/**
 * "上書き送信": this device's changed records and whole values win over the host's
 * versions of the same ones; whatever other devices added or changed elsewhere stays.
 * A pending change without its patch (storage was full) sends every record that
 * differs from the host's, and removes nothing.
 */
async function overwritePending(pending) {
  let changes = pending.changes;
  if (!changes) {
    let server = null;
    try {
      server = await fetchLoad();
    } catch {
      setOffline(true);
      return;
    }
    if (!server) return pushPending(pending, true, '', true);
    changes = buildPatch(server, parseOr(pending.json, {}));
    changes.del = {};
  }
  return patchPending(Object.assign({}, pending, { changes }), true, '', true);
}

/**
 * After a whole resend the host holds this page's document, so an open editor's base
 * becomes the change stamp of its own record there (what the editor compares with),
 * not the document's stamp, which would make its next save report a false conflict.
 */
function rebaseOpenEditor() {
  if (!EDIT || !EDIT.data || !S) return;
  const list = { quote: 'quotes', invoice: 'invoices', delivery: 'deliveries' }[EDIT.kind];
  const stored = asList(list && S[list]).find((r) => r && r.id === EDIT.data.id);
  EDIT.baseAt = (stored && stored.updatedAt) || '';
}

/** At boot: a pending change from an earlier page life is sent, or the user is asked. */
function offerPendingAtBoot() {
  const pending = pendingGet();
  if (!pending) return;
  if (pending.refused) {
    showRefusedModal(pending.refused, () => pending.json);
    return;
  }
  // SERVER_BASE is the host's copy as of BASE_REVISION (boot, or this page's last save).
  if (!BASE_REVISION) return autoResendPending(true);
  return decidePending(pending, SERVER_BASE, BASE_REVISION, true, false);
}

/** The pending-change dialog, once per page life: later, discard, or overwrite the host. */
function showPendingModal(pending) {
  if (PENDING_PROMPTED) return;
  PENDING_PROMPTED = true;
  const t = (ja, zh, en) => esc(obL(ja, zh, en));
  const when = pending.at ? '（' + esc(new Date(pending.at).toLocaleString(document.documentElement.lang || 'ja')) + '）' : '';
  const box = showModal('<div class="modal" role="dialog" style="max-width:480px">' +
    modalHead(obL('この端末に一時保存した変更があります', '本机有临时保存的修改', 'There are temporary changes on this device')) +
    '<div class="modal-body"><p>' +
    t('前回サーバーに接続できなかったため、この端末に変更を一時保存しました', '上次无法连接服务器，因此在本机临时保存了修改',
      'The server was unreachable last time, so changes were saved temporarily on this device') + when + '。<br>' +
    t('サーバーのデータは、その後ほかの端末で更新されています。', '服务器数据之后已被其他设备更新。', 'The server data has since been updated from another device.') +
    '</p><div class="hint-box">' +
    t('「上書き送信」すると、この端末の変更でサーバーを上書きします。「破棄して最新を表示」すると、この端末の一時保存を消してサーバーの最新を表示します。',
      '「覆盖发送」会用本机的修改覆盖服务器；「丢弃并显示最新」会删除本机临时保存并显示服务器最新数据。',
      '“Overwrite server” replaces the server with this device’s changes. “Discard and show latest” deletes the temporary copy and shows the server’s latest data.') +
    '</div></div><div class="modal-foot"><span class="spacer"></span>' +
    '<button type="button" class="btn" id="pmLater">' + t('後で', '稍后', 'Later') + '</button>' +
    '<button type="button" class="btn" id="pmDiscard">' + t('破棄して最新を表示', '丢弃并显示最新', 'Discard and show latest') + '</button>' +
    '<button type="button" class="btn danger" id="pmPush">' + t('上書き送信', '覆盖发送', 'Overwrite server') + '</button></div></div>');
  box.querySelector('#pmLater').addEventListener('click', () => closeModal());
  box.querySelector('#pmDiscard').addEventListener('click', () => {
    closeModal();
    pendingClear();
    location.reload();
  });
  box.querySelector('#pmPush').addEventListener('click', () => {
    closeModal();
    overwritePending(pending);
  });
  applyLangScope(box);
}
