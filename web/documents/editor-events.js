// What the editor's fields do as they are typed in, changed and left. The fields carry
// data-eh (a header field), data-ln with data-key (a line field) or data-ep (a
// drop-down that adds something); one listener per event serves them all.

/** A header field: the customer goes through edCustomer, everything else through edHead. */
function onHeadField(el, changed) {
  const key = el.getAttribute('data-eh');
  if (key === 'customerId') {
    if (changed) edCustomer(el.value);
    return;
  }
  edHead(key, el.value);
}

/** A drop-down that adds lines or a note; reset to its prompt after use. */
function onPickField(el) {
  const value = el.value;
  const kind = el.getAttribute('data-ep');
  el.value = '';
  if (!value) return;
  if (kind === 'item') {
    addFromItem(value);
    return;
  }
  const fn = pageFn(kind === 'tpl' ? 'insertTplLines' : 'insertNoteTpl');
  if (fn) fn(value);
}

function onEditorInput(e) {
  const el = /** @type {any} */ (e.target);
  if (!EDIT || !el || !el.getAttribute || el.tagName === 'SELECT') return;
  if (el.hasAttribute('data-eh')) onHeadField(el, false);
  else if (el.hasAttribute('data-ln')) edLine(Number(el.getAttribute('data-ln')), el.getAttribute('data-key'), el.value);
}

function onEditorChange(e) {
  const el = /** @type {any} */ (e.target);
  if (!EDIT || !el || !el.getAttribute) return;
  if (el.hasAttribute('data-ep')) onPickField(el);
  else if (el.hasAttribute('data-eh')) onHeadField(el, true);
  else if (el.tagName === 'SELECT' && el.hasAttribute('data-ln')) edLine(Number(el.getAttribute('data-ln')), el.getAttribute('data-key'), el.value);
}

/** Leaving a price, discount or quantity shows it the way it is printed. */
function onEditorLeave(e) {
  const el = /** @type {any} */ (e.target);
  if (!EDIT || !el || !el.getAttribute || !el.hasAttribute('data-ln')) return;
  const key = el.getAttribute('data-key');
  if (key === 'price' || key === 'disc') fmtMoney(el);
  else if (key === 'qty') fmtQty(el);
}

if (typeof document !== 'undefined') {
  document.addEventListener('input', onEditorInput);
  document.addEventListener('change', onEditorChange);
  document.addEventListener('focusout', onEditorLeave);
}
