// The print preview dialog (a picture of the paper to save or copy for chat
// messages), and printing through the platform's print dialog.

const PRINT_DELAY_MS = 60;
const PRINT_CLEANUP_MS = 50;
const DOWNLOAD_RELEASE_MS = 2500;
const PRINT_KINDS = ['quote', 'invoice', 'delivery', 'receipt', 'receipt80', 'purchase'];
const MSG_IMAGE_NOT_READY = 'プレビュー画像を準備中です。少しお待ちください';

/** The preview being shown: key, its PNG and object URL once rendered, base file name. */
var PREV = { key: '', blob: /** @type {Blob|null} */ (null), url: '', name: '' };

/** The page title to restore after printing; empty when none is pending. */
var SAVE_TITLE = '';

/** Offers a blob as a download; the link and its URL are released a little later. */
function downloadBlob(blob, fileName) {
  const url = URL.createObjectURL(blob);
  const a = document.createElement('a');
  a.href = url;
  a.download = fileName;
  a.style.display = 'none';
  document.body.appendChild(a);
  a.click();
  setTimeout(() => { a.remove(); URL.revokeObjectURL(url); }, DOWNLOAD_RELEASE_MS);
}

function setPreviewBody(html) {
  const body = document.getElementById('prevBody');
  if (body) body.innerHTML = html;
}

/** Opens the preview of a key and renders its picture; a late picture of an earlier preview is dropped. */
async function openDocPreview(key) {
  const meta = docMetaByKey(key);
  closeModal();
  const mine = { key, blob: null, url: '', name: meta.name };
  PREV = mine;
  const box = showModal('<div class="modal wide" role="dialog">' + modalHead(meta.title) +
    '<div class="modal-body"><div id="prevBody" class="prev-body">プレビュー画像を生成しています…</div>' +
    '<p class="prev-hint">長押しで画像を保存できます。WeChatにそのまま送れます（PC版は「画像をコピー」→貼り付け）。</p></div>' +
    '<div class="modal-foot"><span class="spacer"></span>' +
    '<button type="button" class="btn primary" data-act="doPrint" data-id="' + esc(key) + '">' + icon('i-print') + '印刷／PDF保存</button>' +
    '<button type="button" class="btn" data-act="copyImg">' + icon('i-copy') + '画像をコピー</button>' +
    '<button type="button" class="btn" data-act="saveImg">' + icon('i-download') + 'PNGで保存</button></div></div>');
  applyLangScope(box);
  let blob;
  try {
    blob = await renderDocImage(key);
  } catch {
    if (PREV === mine) setPreviewBody('プレビュー画像を生成できませんでした。印刷／PDF保存をご利用ください。');
    return;
  }
  // Another preview opened meanwhile: this picture is not the one being looked at.
  if (PREV !== mine) return;
  if (!blob) { setPreviewBody('プレビュー画像を生成できませんでした。'); return; }
  mine.blob = blob;
  if (!document.getElementById('prevBody')) return;
  mine.url = URL.createObjectURL(blob);
  setPreviewBody('<img class="prev-img" alt="" src="' + esc(mine.url) + '">');
}

/** Downloads the preview's picture as the base name + ".png". */
function saveDocImage() {
  if (!PREV.blob) { toast(MSG_IMAGE_NOT_READY, 'err'); return; }
  downloadBlob(PREV.blob, PREV.name + '.png');
  toast('PNG画像を保存しました。WeChatで写真として送信できます', 'ok');
}

/** Copies the picture to the clipboard; where that is refused, saves it instead. */
async function copyDocImage() {
  if (!PREV.blob) { toast(MSG_IMAGE_NOT_READY, 'err'); return; }
  const Item = /** @type {any} */ (globalThis).ClipboardItem;
  try {
    if (!Item || !navigator.clipboard || !navigator.clipboard.write) throw new Error('no image clipboard');
    await navigator.clipboard.write([new Item({ 'image/png': PREV.blob })]);
    toast('画像をコピーしました。WeChatのチャット欄に貼り付けてください（PC版はCtrl+V）', 'ok');
  } catch {
    saveDocImage();
    toast('この環境ではコピーできないためPNGで保存しました。WeChatで写真として送信してください', 'err');
  }
}

/** Restores the page after the print dialog: empty print area, the saved title back. */
function afterPrint() {
  setTimeout(() => {
    const root = document.getElementById('printRoot');
    if (root) root.innerHTML = '';
    if (SAVE_TITLE) document.title = SAVE_TITLE;
    SAVE_TITLE = '';
  }, PRINT_CLEANUP_MS);
}

/** Prints the key's paper; the page title proposes the base name to save-as-PDF. */
function printDocKey(key) {
  const { kind, id } = splitDocKey(key);
  const k = PRINT_KINDS.includes(kind) ? paperKindOf(kind) : null;
  const rec = k && k.find(id);
  const html = rec ? k.build(rec) : '';
  if (!html) { toast('帳票が見つかりません', 'err'); return; }
  if (!SAVE_TITLE) SAVE_TITLE = document.title;
  document.title = docMetaByKey(key).name;
  const root = document.getElementById('printRoot');
  if (root) root.innerHTML = html;
  window.addEventListener('afterprint', afterPrint, { once: true });
  // The paper's Japanese glyphs must have arrived before the print dialog takes the page.
  setTimeout(() => { fontsSettled(root).then(() => window.print()); }, PRINT_DELAY_MS);
}

Object.assign(ACTIONS, {
  previewDoc: (id) => { openDocPreview(id); },
  copyImg: () => { copyDocImage(); },
  saveImg: () => saveDocImage(),
});
