// The manual voucher editor: date, memo and lines with debit, credit and tax
// category; a voucher is stored only when its debits and credits agree.

/** One editable line of the voucher editor. */
function jrLineRow(line) {
  const l = line || {};
  const names = accountNames();
  const name = l.name && names.includes(l.name) ? l.name : names[0] || '';
  const amount = (v) => (parseNum(v) ? esc(String(parseNum(v))) : '');
  return '<div class="jr-line">' +
    `<select name="jrAcc">${accOptions(name)}</select>` +
    `<input name="jrDr" inputmode="decimal" placeholder="借" value="${amount(l.dr)}">` +
    `<input name="jrCr" inputmode="decimal" placeholder="貸" value="${amount(l.cr)}">` +
    `<select name="jrTax">${taxOptions(l.tax)}</select>` +
    `<button type="button" class="btn sm icon-only" data-act="delJrLine" title="削除">${icon('i-trash')}</button></div>`;
}

/** The sums of the editor's lines as the total line shows them. */
function jrTotalText(box) {
  let dr = 0;
  let cr = 0;
  for (const row of $$('.jr-line', box)) {
    dr += parseNum($('[name=jrDr]', row).value);
    cr += parseNum($('[name=jrCr]', row).value);
  }
  return `借方 ${yen(dr)} ／ 貸方 ${yen(cr)}` + (dr === cr ? '　✓ 一致' : `　差額 ${yen(Math.abs(dr - cr))}`);
}

function updateJrTotal() {
  const box = $('#modalRoot .modal');
  const el = box && $('.jr-total', box);
  if (el) el.textContent = jrTotalText(box);
}

function openJournalEditor(id) {
  const v = id ? coll('journal').find((j) => j && j.id === id) : null;
  const lines = v ? voucherLines(v) : [{}, {}];
  const html = '<div class="form-grid">' +
    `<label class="field"><span>日付</span><input type="date" name="date" value="${esc((v && v.date) || today())}"></label>` +
    `<label class="field"><span>摘要</span><input name="memo" placeholder="取引内容" value="${esc((v && v.memo) || '')}"></label></div>` +
    '<div class="jr-head"><span>科目</span><span>借方金額</span><span>貸方金額</span><span>税区分</span><span></span></div>' +
    `<div class="jr-lines">${lines.map(jrLineRow).join('')}</div>` +
    `<button type="button" class="btn sm" data-act="addJrLine">${icon('i-plus')}明細を追加</button>` +
    '<div class="jr-total"></div>';
  openForm({
    title: v ? '仕訳を編集' : '新規仕訳', html, wide: true, submitText: '保存',
    onMount: (box) => {
      box.addEventListener('input', (e) => {
        if (/** @type {any} */ (e.target).closest('.jr-line')) updateJrTotal();
      });
      updateJrTotal();
    },
    onSave: (fd, form) => saveManualVoucher(form, v ? v.id : ''),
  });
}

/** The editor's lines that carry an account and an amount on either side. */
function jrFormLines(form) {
  const out = [];
  for (const row of $$('.jr-line', form)) {
    const name = String($('[name=jrAcc]', row).value || '').trim();
    const dr = parseNum($('[name=jrDr]', row).value);
    const cr = parseNum($('[name=jrCr]', row).value);
    if (!name || (!dr && !cr)) continue;
    out.push({ name, dr, cr, tax: $('[name=jrTax]', row).value || '対象外' });
  }
  return out;
}

/** Stores the edited voucher; false (the dialog stays) when the input is refused. */
function saveManualVoucher(form, editId) {
  const date = String(form.elements.date.value || '').trim();
  const memo = String(form.elements.memo.value || '').trim();
  const lines = jrFormLines(form);
  if (!date) return jrRefuse('日付を入力してください');
  if (lines.length < 2) return jrRefuse('明細を2行以上入力してください');
  let dr = 0;
  let cr = 0;
  for (const l of lines) {
    dr += l.dr;
    cr += l.cr;
  }
  if (dr !== cr) return jrRefuse(`借方と貸方の合計が一致しません（差額 ${yen(Math.abs(dr - cr))}）`);
  if (!Array.isArray(S.journal)) S.journal = [];
  const old = editId ? S.journal.find((j) => j && j.id === editId) : null;
  if (old) Object.assign(old, { date, memo, lines, updatedAt: today() });
  else S.journal.push({ id: uid('j'), date, voucher: nextVoucherNo(), source: 'manual', memo, lines, createdAt: today() });
  return true;
}

function jrRefuse(msg) {
  toast(msg, 'err');
  return false;
}

function delJournal(id) {
  confirmModal('仕訳を削除', 'この仕訳を削除しますか？', () => {
    S.journal = coll('journal').filter((j) => !j || j.id !== id);
    save();
    render();
  }, '削除');
}

Object.assign(ACTIONS, {
  openJournal: () => openJournalEditor(''),
  editJournal: (id) => openJournalEditor(id),
  delJournal: (id) => delJournal(id),
  addJrLine: () => {
    const wrap = $('#modalRoot .jr-lines');
    if (!wrap) return;
    wrap.insertAdjacentHTML('beforeend', jrLineRow({}));
    applyLangScope(wrap.lastElementChild);
    updateJrTotal();
  },
  delJrLine: (id, val, el) => {
    const row = el && el.closest('.jr-line');
    if (row) row.remove();
    updateJrTotal();
  },
});
