// What the conversions, payments, receipts and templates share: saving with the
// success message only once the save went through, the customer copy a new document
// keeps, asking for a customer, and the stock hook of a new invoice or delivery note.

/**
 * Saves the data document; the success message shows only when the save went
 * through. A failed save has said so itself and keeps the change as pending work.
 */
function saveThenToast(msg) {
  const ok = save();
  if (ok) toast(msg, 'ok');
  return ok;
}

/** The customer's record as the new document keeps it; the source's copy when the customer is gone. */
function custSnapFor(customerId, src) {
  const cust = custOf(customerId);
  if (cust) return Object.assign({}, cust);
  return src && src.custSnap && src.customerId === customerId ? obClone(src.custSnap) : undefined;
}

/** The stock booking of a new invoice or delivery note, when stock is kept on the page. */
function bookNewDocStock(doc, kind) {
  const apply = pageFn('stockApplyDoc');
  if (!apply) return;
  try {
    apply(doc, kind);
  } catch {
    // A stock booking that fails never stops the document from being made.
  }
}

/** A drop-down of all customers by name, the given one chosen. */
function customerChoiceHTML(name, chosen, emptyLabel) {
  return `<select name="${esc(name)}"><option value="">${esc(emptyLabel)}</option>` +
    coll('customers').filter((c) => c && c.id).map((c) =>
      `<option value="${esc(c.id)}"${c.id === chosen ? ' selected' : ''}>${esc(c.name || '')}</option>`).join('') +
    '</select>';
}

/**
 * Asks before a conversion and runs it with the customer of the new document. A
 * source without a customer gets one chosen in the same dialog.
 * @param {string} title @param {string} message HTML @param {any} src
 * @param {(customerId: string) => void} run
 */
function askConversion(title, message, src, run) {
  if (src.customerId) {
    confirmModal(title, message, () => run(src.customerId), '作成する', 'primary');
    return;
  }
  openForm({
    title,
    submitText: '作成する',
    html: `<p>${message}</p><label class="field"><span>得意先 <span class="req">必須</span></span>` +
      customerChoiceHTML('customerId', '', '（得意先を選択してください）') + '</label>',
    onSave: (data) => {
      const customerId = String(data.get('customerId') || '');
      if (!custOf(customerId)) {
        toast('得意先を選択してください', 'err');
        return false;
      }
      closeModal();
      run(customerId);
      return false;
    },
  });
}
