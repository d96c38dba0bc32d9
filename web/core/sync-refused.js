// A change the host refused for a reason that sending it again cannot mend: it stays
// on this device (as the pending change, not resent by itself), and the user can take
// it away as a file, or drop it and see the host's data.

const MSG_SAVE_REFUSED = '保存できませんでした（サーバーが受け付けませんでした）。変更はこの端末に残っています';

/** File name of the downloaded document: orbela-unsent-YYYYMMDD-HHMMSS.json, local time. */
function unsentFileName(at) {
  const d = new Date(at || Date.now());
  const two = (n) => String(n).padStart(2, '0');
  return 'orbela-unsent-' + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' +
    two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds()) + '.json';
}

/** Offers the document text as a JSON download. */
function downloadUnsent(text, at) {
  const blob = new Blob([text], { type: 'application/json' });
  downloadBlob(blob, unsentFileName(at));
}

/**
 * The refusal dialog. `refused` is { status, error } from the host; `text` gives the
 * JSON text of the document the refused change belongs to.
 */
function showRefusedModal(refused, text) {
  toast(MSG_SAVE_REFUSED, 'err');
  const docText = text || (() => JSON.stringify(S));
  const reason = (refused && refused.error) || ('HTTP ' + ((refused && refused.status) || ''));
  const box = showModal('<div class="modal" role="dialog" style="max-width:480px">' +
    modalHead('サーバーがこの変更を受け付けませんでした') +
    '<div class="modal-body"><p>この変更は、送り直しても保存できません（理由：' + esc(reason) + '）。<br>' +
    '変更はこの端末に残っています。ダウンロードして保管してください。</p>' +
    '<div class="hint-box">「破棄して最新を表示」すると、この端末の変更を消してサーバーの最新を表示します。</div></div>' +
    '<div class="modal-foot"><span class="spacer"></span>' +
    '<button type="button" class="btn" data-act="closeModal">閉じる</button>' +
    '<button type="button" class="btn" id="rfDiscard">破棄して最新を表示</button>' +
    '<button type="button" class="btn primary" id="rfDownload">ダウンロード</button></div></div>');
  box.querySelector('#rfDownload').addEventListener('click', () => {
    const pending = pendingGet();
    downloadUnsent(docText(), pending && pending.at);
  });
  box.querySelector('#rfDiscard').addEventListener('click', () => {
    closeModal();
    pendingClear();
    location.reload();
  });
  applyLangScope(box);
  return box;
}
