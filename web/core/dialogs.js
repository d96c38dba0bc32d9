// Toasts and the one dialog at a time: forms (openForm) and confirmations
// (confirmModal), drawn into modalRoot over a dark backdrop.

const TOAST_FADE_MS = 2400;
const TOAST_REMOVE_MS = 2800;

/** A short message at the bottom centre; type "ok" (green), "err" (red), "warn" (amber) or none. */
function toast(msg, type) {
  const wrap = document.getElementById('toastWrap');
  if (!wrap) return;
  const el = document.createElement('div');
  el.className = 'toast' + (type === 'ok' || type === 'err' || type === 'warn' ? ' ' + type : '');
  el.textContent = LANG === 'ja' ? String(msg) : toastText(String(msg));
  wrap.appendChild(el);
  setTimeout(() => el.classList.add('out'), TOAST_FADE_MS);
  setTimeout(() => el.remove(), TOAST_REMOVE_MS);
}

/** Draws a dialog box (HTML) over the backdrop and returns the dialog element. */
function showModal(boxHTML) {
  const root = document.getElementById('modalRoot');
  root.innerHTML = '<div class="modal-bg">' + boxHTML + '</div>';
  document.body.classList.add('modal-open');
  return root.querySelector('.modal');
}

function isModalOpen() {
  const root = document.getElementById('modalRoot');
  return !!(root && root.firstChild);
}

/** Closes the dialog; the print preview's picture is released with it. */
function closeModal() {
  // The print preview keeps an object URL of its picture in the page-wide PREV.
  const prev = /** @type {any} */ (globalThis).PREV;
  if (prev && prev.url) {
    try { URL.revokeObjectURL(prev.url); } catch { /* already gone */ }
    prev.url = '';
  }
  const root = document.getElementById('modalRoot');
  if (root) root.innerHTML = '';
  document.body.classList.remove('modal-open');
}

function modalHead(title) {
  return '<div class="modal-head"><h3>' + esc(title) + '</h3>' +
    '<button type="button" class="modal-x" data-act="closeModal" title="' + esc(obL('閉じる', '关闭', 'Close')) + '">' +
    icon('i-x') + '</button></div>';
}

/**
 * A form dialog. opts: title, html (body), wide, footerLeft (HTML), submitText
 * ("保存"), onMount(dialog), onSave(formData, form). Unless onSave returns false the
 * dialog closes, the data document is saved and the screen is redrawn.
 */
function openForm(opts) {
  const o = opts || {};
  const box = showModal('<div class="modal' + (o.wide ? ' wide' : '') + '" role="dialog">' +
    '<form id="mForm" autocomplete="off">' + modalHead(o.title || '') +
    '<div class="modal-body">' + (o.html || '') + '</div>' +
    '<div class="modal-foot"><div>' + (o.footerLeft || '') + '</div><span class="spacer"></span>' +
    '<button type="button" class="btn" data-act="closeModal">キャンセル</button>' +
    '<button type="submit" class="btn primary">' + esc(o.submitText || '保存') + '</button></div>' +
    '</form></div>');
  const form = /** @type {HTMLFormElement} */ (box.querySelector('#mForm'));
  form.addEventListener('submit', (e) => {
    e.preventDefault();
    const result = o.onSave ? o.onSave(new FormData(form), form) : undefined;
    if (result === false) return;
    closeModal();
    save();
    render();
  });
  if (o.onMount) o.onMount(box);
  applyLangScope(box);
  return box;
}

/**
 * A confirmation: title, message (HTML), the operation, the confirm label ("削除する")
 * and style ("danger"). The dialog closes before the operation runs, so an operation
 * that opens another dialog keeps it open.
 */
function confirmModal(title, message, operation, label, style) {
  const kind = style || 'danger';
  const box = showModal('<div class="modal" role="dialog" style="max-width:440px">' + modalHead(title) +
    '<div class="modal-body">' + (message || '') + '</div>' +
    '<div class="modal-foot"><span class="spacer"></span>' +
    '<button type="button" class="btn" data-act="closeModal">キャンセル</button>' +
    '<button type="button" class="btn ' + esc(kind) + '" id="mConfirm">' +
    icon(kind === 'danger' ? 'i-trash' : 'i-check') + esc(label || '削除する') + '</button></div></div>');
  box.querySelector('#mConfirm').addEventListener('click', () => {
    closeModal();
    if (operation) operation();
  });
  applyLangScope(box);
  return box;
}
