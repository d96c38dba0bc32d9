// The editor screen of quotations, invoices and delivery notes: page head, header
// card, lines card with the totals panel, conditions card, and the bottom bar of
// narrow screens. Routes quote-edit/<id|new>, invoice-edit/…, delivery-edit/….

/** A labelled field of the header card. */
function edField(label, inner, cls) {
  return `<div class="ed-field${cls ? ' ' + cls : ''}"><label>${label}</label>${inner}</div>`;
}

/** Options of a status table, the stored status chosen. @param {Record<string, {label:string}>} table */
function statusOptionsHTML(table, value) {
  const cur = statusOf(table, value);
  return Object.keys(table).map((k) =>
    `<option value="${esc(k)}"${k === cur ? ' selected' : ''}>${esc(table[k].label)}</option>`).join('');
}

/** Customers sorted by code in plain text order. */
function customersByCode() {
  const code = (/** @type {any} */ c) => String((c && c.code) || '');
  return coll('customers').filter((c) => c && c.id).slice()
    .sort((a, b) => (code(a) < code(b) ? -1 : code(a) > code(b) ? 1 : 0));
}

function customerSelectHTML(d) {
  const opts = customersByCode().map((c) =>
    `<option value="${esc(c.id)}"${c.id === d.customerId ? ' selected' : ''}>${esc(c.code || '')}　${esc(c.name || '')}</option>`);
  return '<div class="ed-cust"><select data-eh="customerId"><option value="">（得意先を選択してください）</option>' +
    opts.join('') + '</select><button type="button" class="btn sm" data-act="newCustomer">＋新規</button></div>';
}

/** The invoice's payment state: derived from its payments, never from a stored status. */
function invoicePayText(d, isNew) {
  if (isNew) return '新規（未入金）';
  const paid = invoicePaid(d);
  return I_STATUS[invoiceStatus(d, paid)].label + '　入金済 ' + num(paid) + '円';
}

function statusFieldHTML(kind, d, isNew) {
  if (kind === 'quote') return edField('状態', `<select data-eh="status">${statusOptionsHTML(Q_STATUS, d.status)}</select>`);
  if (kind === 'delivery') return edField('状態', `<select data-eh="status">${statusOptionsHTML(D_STATUS, d.status)}</select>`);
  return edField('入金状況', `<div class="ed-ro">${esc(invoicePayText(d, isNew))}</div>`);
}

function dateInput(key, value, id) {
  return `<input type="date" data-eh="${key}" value="${esc(value || '')}"${id ? ` id="${id}"` : ''}>`;
}

function headerCardHTML(kind, st) {
  const k = EDIT_KINDS[kind];
  const d = st.data;
  const staff = (S.company && S.company.staff) || '';
  return '<div class="card ed-head"><div class="ed-grid">' +
    edField(k.noLabel, `<input type="text" value="${esc(d.no)}" readonly>`) +
    edField('発行日', dateInput('date', d.date)) +
    edField(k.dueLabel, dateInput('due', d.due)) +
    (kind === 'invoice' ? edField('取引年月日', dateInput('serviceDate', d.serviceDate || d.date, 'edServiceDate')) : '') +
    edField('得意先 <span class="req">必須</span>', customerSelectHTML(d)) +
    statusFieldHTML(kind, d, st.isNew) +
    edField('件名', `<input type="text" data-eh="subject" value="${esc(d.subject)}" placeholder="例：KTVフロア 音響・照明 改修工事">`, 'wide') +
    edField('担当者（設定の担当者名を使用）', `<input type="text" value="${esc(staff)}" disabled>`) +
    '</div><div class="ed-hint">宛名の敬称は得意先マスタの設定（御中／様）が使われます。</div></div>';
}

/** The line templates the drop-downs offer. @returns {readonly any[]} */
function lineTemplates() {
  return TPL_LIST;
}

function tplSelectHTML() {
  const tpls = lineTemplates();
  if (!tpls.length) return '';
  return '<select data-ep="tpl"><option value="">＋ 定型明細（LED／KTV）</option>' +
    tpls.map((t) => `<option value="${esc(t.id)}">${esc(t.name)}（${(t.lines || []).length}項目）</option>`).join('') +
    '</select>';
}

/** One option group per category in list order; categories outside the list follow. */
function itemSelectHTML() {
  const items = coll('items').filter((it) => it && it.id);
  const cats = itemCats();
  for (const it of items) if (!cats.includes(it.cat || 'その他')) cats.push(it.cat || 'その他');
  const groups = cats.map((cat) => {
    const mine = items.filter((it) => (it.cat || 'その他') === cat);
    if (!mine.length) return '';
    return `<optgroup label="${esc(cat)}">` + mine.map((it) =>
      `<option value="${esc(it.id)}">${esc(it.name)}　${yen(it.price)}/${esc(it.unit || '')}</option>`).join('') + '</optgroup>';
  });
  return `<select data-ep="item"><option value="">＋ 商品マスタから追加</option>${groups.join('')}</select>`;
}

/** Every item name once, offered while a line's name is typed. */
function itemNamesHTML() {
  const names = new Set(coll('items').map((it) => (it && it.name ? String(it.name) : '')).filter(Boolean));
  return '<datalist id="edItemNames">' + Array.from(names, (n) => `<option value="${esc(n)}">`).join('') + '</datalist>';
}

const LINE_COLS = Object.freeze([
  ['#', 4], ['品名／仕様', 33], ['数量', 7], ['単位', 6], ['単価', 11], ['値引', 7], ['税率', 6], ['金額', 12], ['', 5],
]);

function linesCardHTML() {
  const cols = LINE_COLS.map(([, w]) => `<col style="width:${w}%">`).join('');
  const heads = LINE_COLS.map(([label]) => `<th>${label}</th>`).join('');
  return '<div class="card ed-lines"><div class="ed-card-head"><h3>明細</h3><div class="ed-tools">' +
    tplSelectHTML() + itemSelectHTML() +
    `<button type="button" class="btn sm" data-act="openItemPicker">${icon('i-search')}商品を検索</button>` +
    `<button type="button" class="btn sm" data-act="addLine">${icon('i-plus')}空行</button></div></div>` +
    `<div class="ed-table-wrap"><table class="ed-table"><colgroup>${cols}</colgroup>` +
    `<thead><tr>${heads}</tr></thead><tbody id="edLines">${lineRowsHTML()}</tbody></table></div>` +
    itemNamesHTML() + `<div id="edTotals" class="ed-totals-wrap">${totalsPanelHTML()}</div></div>`;
}

function noteTplSelectHTML() {
  const tpls = lineTemplates();
  if (!tpls.length) return '';
  return '<select data-ep="note"><option value="">＋ 注意事項テンプレート</option>' +
    tpls.map((t) => `<option value="${esc(t.id)}">${esc(t.name)}</option>`).join('') + '</select>';
}

function condCardHTML(kind, d) {
  const k = EDIT_KINDS[kind];
  return `<div class="card ed-cond"><h3>${k.condTitle}</h3>` +
    `<div class="ed-field"><label>${k.condLabel}</label><textarea data-eh="terms" rows="5">${esc(d.terms)}</textarea></div>` +
    `<div class="ed-field"><div class="ed-note-head"><label>備考（帳票に表示されます）</label>${noteTplSelectHTML()}</div>` +
    `<textarea id="edNote" data-eh="note" rows="4" placeholder="現地調査済み。内装下地の補強が必要な場合は別途ご相談。">${esc(d.note)}</textarea></div></div>`;
}

/** The attachments card comes with the attachment tools (attachCardHTML), when they are on the page. */
function editorAttachmentsHTML() {
  const card = pageFn('attachCardHTML');
  return card ? card() : '';
}

function saveButtonsHTML() {
  return '<button type="button" class="btn" data-act="cancelEdit">キャンセル</button>' +
    `<button type="button" class="btn" data-act="saveDoc" data-val="print">${icon('i-print')}保存＋印刷</button>` +
    `<button type="button" class="btn primary ed-save" data-act="saveDoc" data-val="view">${icon('i-check')}保存</button>`;
}

function editorSubtitle(st) {
  const d = st.data;
  const cust = custOf(d.customerId);
  let sub = esc(d.no);
  if (cust) sub += '　／　' + esc(cust.name);
  if (!st.isNew && d.updatedAt) sub += '　／　最終更新 ' + esc(new Date(d.updatedAt).toLocaleString('ja-JP'));
  return sub;
}

/** The whole editor for the open draft. */
function editorHTML(kind) {
  const st = EDIT;
  const title = EDIT_KINDS[kind].label + (st.isNew ? 'の作成' : 'の編集');
  return '<div class="editor">' +
    pageHead(title, editorSubtitle(st), saveButtonsHTML()) +
    headerCardHTML(kind, st) + linesCardHTML() + condCardHTML(kind, st.data) + editorAttachmentsHTML() +
    `<div class="ed-bottom no-print">${saveButtonsHTML()}</div></div>`;
}

/** An editor route: "new" or a stored document's id; unknown ids show the not-found page. */
function editorView(kind, r) {
  const id = r && typeof r === 'object' ? r.a : r;
  return ensureEdit(kind, id) ? editorHTML(kind) : viewMissing(EDIT_KINDS[kind].missing);
}

function viewQuoteEdit(r) { return editorView('quote', r); }
function viewInvoiceEdit(r) { return editorView('invoice', r); }
function viewDeliveryEdit(r) { return editorView('delivery', r); }
