// The attachments card of the editor, the read-only card of the document screens,
// the viewer, and adding and removing files of the open draft.

const ATT_DRAFT_KEY = '__edit';
const ATT_LOCAL_MARGIN = 4096;

/** The hint under the editor's grid: the limits of this mode. */
function attHintText() {
  return '画像は自動で長辺' + ATT_MAX_SIDE + 'px・JPEGに圧縮します。PDFは1件' + Math.round(ATT_PDF_MAX / 1048576) +
    'MBまで。帳票の印刷・PDFには出ません（システム内の記録用）。';
}

function attTileHTML(a, i, editable, key) {
  const src = attSrc(a);
  // A picture whose address is not one to show keeps only its name and size.
  const kind = attIsImage(a) ? '' : 'PDF';
  const thumb = attIsImage(a) && src ? `<img src="${esc(src)}" loading="lazy" decoding="async" alt="">`
    : `<span class="att-kind">${kind}</span><span class="att-size">${esc(attrSize(a.size))}</span>`;
  return '<div class="att-tile">' +
    `<button type="button" class="att-thumb" data-act="openAttach" data-id="${esc(key)}" data-val="${i}">${thumb}</button>` +
    `<div class="att-name" title="${esc(a.name)}">${esc(a.name)}</div>` +
    (editable ? `<button type="button" class="btn sm danger" data-act="removeAttach" data-id="${i}">削除</button>` : '') +
    '</div>';
}

/** The grid of a list of attachments; editable in the editor (key "__edit"). */
function attItemsHTML(list, editable, key) {
  const items = Array.isArray(list) ? list.filter((a) => a && typeof a === 'object') : [];
  if (!items.length) return '<div class="att-empty muted small">まだ添付がありません。現場写真・既存見積のPDFなどを追加できます。</div>';
  return '<div class="att-grid">' + items.map((a, i) => attTileHTML(a, i, editable, key)).join('') + '</div>';
}

/** The editor's attachments card for the open draft. */
function attachCardHTML() {
  if (!EDIT) return '';
  return '<div class="card ed-att no-print"><div class="ed-card-head"><h3>添付ファイル（現場写真・PDF）</h3><div class="ed-tools">' +
    '<input type="file" id="attFile" multiple accept="image/*,application/pdf,.pdf" hidden>' +
    `<button type="button" class="btn sm" data-act="pickAttach">${icon('i-upload')}写真・PDFを追加</button></div></div>` +
    `<div id="edAttGrid">${attItemsHTML(EDIT.data.attachments, true, ATT_DRAFT_KEY)}</div>` +
    `<div class="muted small att-hint">${esc(attHintText())}</div></div>`;
}

/** The not-for-print card of a document screen; '' without attachments. */
function attachmentsView(key) {
  const rec = docByRef(key);
  const list = rec && Array.isArray(rec.attachments) ? rec.attachments : [];
  if (!list.length) return '';
  return '<div class="card att-card no-print"><div class="card-head"><h3>添付ファイル</h3>' +
    `<span class="card-hint">${list.length}件（印刷には出ません）</span></div>${attItemsHTML(list, false, key)}</div>`;
}

function renderAttGrid() {
  const grid = document.getElementById('edAttGrid');
  if (!grid || !EDIT) return;
  grid.innerHTML = attItemsHTML(EDIT.data.attachments, true, ATT_DRAFT_KEY);
  const scope = pageFn('applyLangScope');
  if (scope) scope(grid);
}

/** The attachments of the draft or of a stored document. */
function attListOf(key) {
  if (key === ATT_DRAFT_KEY) return EDIT && Array.isArray(EDIT.data.attachments) ? EDIT.data.attachments : [];
  const rec = docByRef(key);
  return rec && Array.isArray(rec.attachments) ? rec.attachments : [];
}

/** The viewer: the picture, or a box naming the PDF, with download and close. */
function openAttachModal(key, index) {
  const a = attListOf(key)[Number(index)];
  if (!a) return;
  const src = attSrc(a);
  const body = attIsImage(a) && src ? `<img class="att-view-img" src="${esc(src)}" alt="${esc(a.name)}">`
    : `<div class="att-view-pdf">${attIsImage(a) ? '' : 'PDFファイル：'}${esc(a.name)}<div class="muted">${esc(attrSize(a.size))}</div></div>`;
  const download = src ? `<a class="btn" href="${esc(src)}" download="${esc(a.name || 'file')}">${icon('i-download')}ダウンロード</a>` : '';
  const box = showModal('<div class="modal att-viewer" role="dialog">' + body +
    `<div class="att-view-bar">${download}<button type="button" class="btn" data-act="closeModal">閉じる</button></div></div>`);
  const scope = pageFn('applyLangScope');
  if (scope && box) scope(box);
}

/** Characters the stored snapshots hold: a full storage gives them up before the document. */
function snapshotChars() {
  const keys = pageFn('snapKeys');
  let n = 0;
  if (keys) for (const k of keys()) n += (localStorage.getItem(k) || '').length;
  return n;
}

function localRoom(chars) {
  const probe = 'orbela_att_probe';
  try {
    if (chars <= 0) return true;
    localStorage.setItem(probe, 'x'.repeat(chars));
    return true;
  } catch {
    return false;
  } finally {
    try { localStorage.removeItem(probe); } catch { /* nothing stored */ }
  }
}

/**
 * Standalone: whether the stored document still fits this browser's storage with the
 * draft's embedded files not stored yet and one more of `chars`. Probing never touches
 * the stored document.
 */
function attFitsLocal(chars) {
  if (IS_SERVER) return true;
  const stored = EDIT && !EDIT.isNew ? findById(EDIT_KINDS[EDIT.kind].list, EDIT.data.id) : null;
  const had = new Set((stored && Array.isArray(stored.attachments) ? stored.attachments : []).map((a) => a && a.id));
  let growth = chars + ATT_LOCAL_MARGIN;
  for (const a of (EDIT && EDIT.data.attachments) || []) if (a && a.dataUrl && !had.has(a.id)) growth += a.dataUrl.length;
  return localRoom(growth) || localRoom(growth - snapshotChars());
}

function refuseNoRoom(name) {
  toast('「' + name + '」は端末内の保存容量に収まらないため追加できません（保存済みのデータはそのままです）', 'err');
  return null;
}

/** A data URL that says what it holds (a PDF chosen without a type reads as octet-stream). */
function withDataType(dataUrl, type) {
  return String(dataUrl).replace(/^data:[^,]*?;base64,/, 'data:' + type + ';base64,');
}

/** One chosen file as an attachment record; null when it is refused (with its message). */
async function attachOne(file) {
  const name = String(file.name || '');
  try {
    if (String(file.type || '').startsWith('image/')) {
      const c = await compressImage(file, ATT_MAX_SIDE, ATT_QUALITY, !IS_SERVER);
      if (!IS_SERVER && !attFitsLocal(c.dataUrl.length)) return refuseNoRoom(name);
      return await attMake({ name, type: ATT_TYPE_JPEG, blob: IS_SERVER ? c.blob : null, dataUrl: c.dataUrl, size: c.size, w: c.w, h: c.h });
    }
    if (attIsPdfFile(file)) {
      const mb = Math.round(ATT_PDF_MAX / 1048576);
      if (file.size > ATT_PDF_MAX) {
        toast(name + ' は' + mb + 'MBを超えるため追加できません（1件' + mb + 'MBまで）', 'err');
        return null;
      }
      if (IS_SERVER) return await attMake({ name, type: ATT_TYPE_PDF, blob: file, size: file.size });
      const dataUrl = withDataType(await readDataUrl(file), ATT_TYPE_PDF);
      if (!attFitsLocal(dataUrl.length)) return refuseNoRoom(name);
      return await attMake({ name, type: ATT_TYPE_PDF, dataUrl, size: file.size });
    }
    toast('画像またはPDFのみ追加できます', 'err');
    return null;
  } catch (e) {
    if (e instanceof AttImageTooLarge) {
      toast('「' + name + '」は画像が大きすぎるため追加できません（' + Math.floor(OB_CONFIG.attMaxPixels / 10000) + '万画素・長辺' +
        OB_CONFIG.attMaxImageSide + 'pxまで）', 'err');
    } else {
      toast('「' + name + '」の読み込みに失敗しました', 'err');
    }
    return null;
  }
}

/** The files chosen in the editor's input, one after the other, into the open draft. */
async function onAttachPick(input) {
  const files = Array.from(input.files || []);
  input.value = ''; // the same file can be chosen again
  const draft = EDIT;
  if (!draft || !files.length) return;
  if (!Array.isArray(draft.data.attachments)) draft.data.attachments = [];
  let added = 0;
  for (const file of files) {
    const rec = await attachOne(file);
    if (!rec) continue;
    draft.data.attachments.push(rec);
    added++;
  }
  if (EDIT === draft) renderAttGrid();
  if (added) toast('添付を追加しました（保存すると帳票に紐付きます）', 'ok');
}

/** Takes one attachment out of the draft; its file stays until nothing refers to it. */
function removeAttach(index) {
  const list = EDIT && EDIT.data.attachments;
  const i = Number(index);
  if (!Array.isArray(list) || !(i >= 0 && i < list.length)) return;
  list.splice(i, 1);
  renderAttGrid();
  toast('添付を外しました', 'ok');
}

Object.assign(ACTIONS, {
  pickAttach: () => {
    const input = document.getElementById('attFile');
    if (input) input.click();
  },
  removeAttach: (id) => removeAttach(id),
  openAttach: (id, val) => openAttachModal(id, val),
});

if (typeof document !== 'undefined') {
  document.addEventListener('change', (e) => {
    const el = /** @type {any} */ (e.target);
    if (el && el.id === 'attFile') onAttachPick(el);
  });
}
