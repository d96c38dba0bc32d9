// The document conflict dialog: the editor's save found that the stored document
// changed (or was deleted) on another device after the editor opened it.

const CONFLICT_LABELS = Object.freeze({ quote: '見積書', delivery: '納品書', invoice: '請求書' });

/**
 * kind: quote, invoice or delivery; draft: the editor's record; serverRec: the host's
 * record with the same id, or null when it is gone; mode: the save mode to commit with.
 * The editor's base time is passed along but not needed here.
 */
function showConflictModal(kind, draft, serverRec, baseAt, mode) {
  const gone = !serverRec;
  const label = CONFLICT_LABELS[kind] || '';
  const updated = serverRec && serverRec.updatedAt
    ? '<div style="font-size:12px;color:var(--muted);margin-top:6px">他の端末での最終更新：' +
      esc(new Date(serverRec.updatedAt).toLocaleString('ja-JP')) +
      (serverRec.updatedBy ? '（' + esc(serverRec.updatedBy) + ' さん）' : '') + '</div>'
    : '';
  const box = showModal('<div class="modal" role="dialog" style="max-width:480px">' +
    modalHead(gone ? '他の端末で削除されています' : '他の端末で更新されています') +
    '<div class="modal-body"><div>' + esc(label) + ' <b>' + esc(draft && draft.no) + '</b>' +
    'は、この画面を開いたあとに他の端末（スマホなど）で' + (gone ? '削除されました。' : '変更されました。') + '</div>' +
    updated + '<div class="hint-box">' +
    (gone
      ? '「この内容で復元」を選ぶと、削除された帳票をもう一度保存します。削除したままでよければ「キャンセル」を押してください。'
      : '「上書き保存」すると、他の端末での変更内容は失われます。内容を確認したい場合は「最新を読み込む」を選んでください（この画面での入力は破棄されます）。') +
    '</div></div><div class="modal-foot"><span class="spacer"></span>' +
    '<button type="button" class="btn" data-act="closeModal">キャンセル</button>' +
    (gone ? '' : '<button type="button" class="btn" id="cfLatest">最新を読み込む</button>') +
    '<button type="button" class="btn danger" id="cfCommit">' + (gone ? 'この内容で復元' : '上書き保存') + '</button></div></div>');
  const latest = box.querySelector('#cfLatest');
  if (latest) {
    latest.addEventListener('click', () => {
      closeModal();
      if (EDIT) {
        EDIT.data = obClone(serverRec);
        EDIT.baseAt = serverRec.updatedAt || '';
      }
      render();
      toast('最新の内容を読み込みました。必要なら修正して保存してください', 'ok');
    });
  }
  box.querySelector('#cfCommit').addEventListener('click', () => {
    closeModal();
    const commit = pageFn('commitDocDraft');
    if (commit) commit(mode);
  });
  applyLangScope(box);
  return box;
}
