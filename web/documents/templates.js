// Quotation templates: their lines and note inserted into the open draft, the
// template gallery, and a new quotation made from a template.

/** The template with this id, or null. */
function tplById(id) {
  return TPL_LIST.find((t) => t.id === id) || null;
}

/** Tax-inclusive total of a template's lines, each line rounded to whole yen. */
function tplTotal(tpl) {
  let sum = 0;
  // Multiplied before dividing, so that quantities like 10.752 come out exact.
  for (const [, , qty, , price, rate] of tpl.lines) sum += Math.round((qty * price * (100 + rate)) / 100);
  return sum;
}

/** The template's lines as document lines: new ids, no item link, the template's category. */
function tplDocLines(tpl) {
  return tpl.lines.map(([name, spec, qty, unit, price, rate]) =>
    ({ id: uid('ln'), itemId: '', name, spec, cat: tpl.cat, qty, unit, price, rate }));
}

/**
 * Appends a template's lines to the draft. Lines with nothing in them go first; a
 * line with a price but no name yet is the user's work and stays.
 */
function insertTplLines(id) {
  const tpl = tplById(id);
  if (!tpl || !EDIT) return;
  const d = EDIT.data;
  d.lines = (Array.isArray(d.lines) ? d.lines : []).filter(lineCounts).concat(tplDocLines(tpl));
  renderLineTable();
  toast('定型明細「' + tpl.name + '」を追加しました', 'ok');
}

/** Adds a template's note under the draft's note. */
function insertNoteTpl(id) {
  const tpl = tplById(id);
  if (!tpl || !EDIT) return;
  const d = EDIT.data;
  const cur = String(d.note == null ? '' : d.note).trim();
  d.note = cur + (cur ? '\n' : '') + tpl.note;
  const area = /** @type {HTMLTextAreaElement|null} */ (document.getElementById('edNote'));
  if (area) area.value = d.note;
  toast('注意事項を挿入しました（' + tpl.name + '）', 'ok');
}

function tplCardHTML(tpl) {
  const notes = tpl.note.split('\n').filter((l) => l.trim()).length;
  return '<div class="tpl-card"><div class="tpl-body">' +
    `<div class="tpl-name">${esc(tpl.name)}</div><div class="muted small">${esc(tpl.desc)}</div>` +
    `<div class="tpl-sum">明細 ${tpl.lines.length} 項目　税込合計 <b>${yen(tplTotal(tpl))}</b>　／　注意事項 ${notes} 件</div></div>` +
    `<button type="button" class="btn primary sm" data-act="useTpl" data-id="${esc(tpl.id)}">この雛形で作成</button></div>`;
}

/** The template gallery. */
function openTplList() {
  openForm({
    title: '定型見積テンプレート',
    wide: true,
    submitText: '閉じる',
    html: '<p class="note">過去に作成した実績見積の品目・仕様・注意事項をそのまま読み込みます。読み込み後に金額・数量を調整してください。</p>' +
      TPL_LIST.map(tplCardHTML).join(''),
    onSave: () => {
      closeModal();
      return false;
    },
  });
}

/**
 * A new quotation from a template, stored at once, without a customer; the editor
 * opens on it. Its validity is the one the template's terms state.
 */
function useTpl(id) {
  const tpl = tplById(id);
  if (!tpl) return;
  const date = today();
  const co = (S && S.company) || {};
  const q = {
    id: uid('q'), no: nextNo('quote'), date, due: addDays(date, tpl.validDays || companyDays('quoteDays')),
    customerId: '', subject: tpl.subject, status: 'draft', person: co.staff || co.rep || '',
    lines: tplDocLines(tpl), terms: tpl.terms, note: tpl.note,
  };
  if (!Array.isArray(S.quotes)) S.quotes = [];
  S.quotes.push(q);
  closeModal();
  saveThenToast('雛形から見積書を作成しました（' + q.no + '）');
  EDIT = null;
  go('quote-edit/' + q.id);
}

Object.assign(ACTIONS, {
  openTplList: () => openTplList(),
  useTpl: (id) => useTpl(id),
});
