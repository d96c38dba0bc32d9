// The equipment form and the maintenance form.

/** A labelled input of the equipment forms. */
function eqField(label, name, value, extra) {
  return '<label class="field"><span>' + label + '</span><input name="' + name + '" value="' + esc(value == null ? '' : value) + '"' +
    (extra || '') + '></label>';
}

/** Every customer as "<code>　<name>"; a new record starts on the empty choice so nothing lands on a customer by accident. */
function eqCustomerOptions(selectedId) {
  const sel = String(selectedId == null ? '' : selectedId);
  return '<option value=""' + (sel ? '' : ' selected') + '>— 得意先を選択 —</option>' +
    coll('customers').filter((c) => c && c.id != null && c.id !== '').map((c) => '<option value="' + esc(c.id) + '"' +
      (String(c.id) === sel ? ' selected' : '') + '>' + esc((c.code ? c.code + '　' : '') + paperText(c.name)) + '</option>').join('');
}

function equipmentFormHTML(e) {
  const r = e || {};
  const cats = equipCatList();
  const cat = e ? r.cat || '' : cats[0] || '';
  const status = e ? statusOf(E_STATUS, r.status) : 'active';
  const qty = parseNum(r.qty) || 1;
  const warranty = e && r.warranty != null && r.warranty !== '' ? parseNum(r.warranty) : 12;
  return '<div class="form-grid cols3">' +
    eqField('管理番号', 'code', e ? r.code : nextEqCode()) +
    eqField('カテゴリ', 'cat', cat, ' list="eqCats" placeholder="新しいカテゴリ名"') +
    '<label class="field"><span>状態</span><select name="status">' + Object.keys(E_STATUS).map((k) =>
      '<option value="' + k + '"' + (k === status ? ' selected' : '') + '>' + esc(E_STATUS[k].label) + '</option>').join('') +
    '</select></label>' +
    '<label class="field"><span>得意先 <b class="red">*</b></span><select name="customerId">' +
    eqCustomerOptions(r.customerId) + '</select></label>' +
    eqField('設置場所', 'site', r.site, ' placeholder="1F カラオケルームA"') +
    eqField('品名 <b class="red">*</b>', 'name', r.name, ' placeholder="屋内LEDスクリーン P2.5"') +
    eqField('型番', 'model', r.model) + eqField('シリアル／識別番号', 'serial', r.serial) +
    eqField('数量', 'qty', qty, ' inputmode="decimal"') +
    eqField('設置日', 'install', e ? r.install : today(), ' type="date"') +
    eqField('保証期間（月）', 'warranty', warranty, ' inputmode="decimal"') +
    eqField('次回点検日', 'nextCheck', r.nextCheck, ' type="date"') + '</div>' +
    '<datalist id="eqCats">' + cats.map((c) => '<option value="' + esc(c) + '"></option>').join('') + '</datalist>' +
    '<label class="field"><span>備考</span><textarea name="note" rows="2">' + esc(r.note || '') + '</textarea></label>';
}

/** Applies the form to the record (new when null); false keeps the dialog open. */
function saveEquipForm(rec, data) {
  const text = (k) => String(data.get(k) || '').trim();
  const name = text('name');
  if (!name) { toast('設備名を入力してください', 'err'); return false; }
  const customerId = text('customerId');
  if (!customerId || !coll('customers').some((c) => c && String(c.id) === customerId)) {
    toast('得意先を選択してください', 'err');
    return false;
  }
  const cat = text('cat');
  eqRememberCat(cat);
  const e = rec || { id: uid('e'), maint: [] };
  Object.assign(e, {
    code: text('code'), cat, status: statusOf(E_STATUS, text('status')), customerId, site: text('site'), name,
    model: text('model'), serial: text('serial'), qty: parseNum(text('qty')) || 1, install: text('install'),
    warranty: parseNum(text('warranty')), nextCheck: text('nextCheck'), note: text('note'),
  });
  if (!rec) {
    if (!Array.isArray(S.equipment)) S.equipment = [];
    S.equipment.push(e);
  }
  const ok = save();
  closeModal();
  render();
  if (ok) toast(rec ? '設備を更新しました' : '設備を登録しました', 'ok');
  return false;
}

/** The form for the record of the id, or for a new record. */
function openEquipForm(id) {
  const rec = id ? eqOf(id) : null;
  if (id && !rec) return;
  openForm({
    title: rec ? '設備の編集　' + (rec.code || '') : '新規設備',
    submitText: '保存',
    wide: true,
    html: equipmentFormHTML(rec),
    onSave: (data) => saveEquipForm(rec, data),
  });
}

/** Appends a maintenance entry; a filled next inspection date moves the record's. */
function saveMaintForm(e, data) {
  const text = (k) => String(data.get(k) || '').trim();
  const content = text('content');
  if (!content) { toast('内容を入力してください', 'err'); return false; }
  if (!Array.isArray(e.maint)) e.maint = [];
  e.maint.push({ id: uid('m'), date: text('date') || today(), type: text('type') || M_TYPE[0], content, tech: text('tech'),
    cost: parseNum(text('cost')) });
  const next = text('nextCheck');
  if (next) e.nextCheck = next;
  const ok = save();
  closeModal();
  render();
  if (ok) toast('メンテナンスを記録しました', 'ok');
  return false;
}

function openMaintForm(equipmentId) {
  const e = eqOf(equipmentId);
  if (!e) return;
  const rep = S && S.company ? paperText(S.company.rep) : '';
  openForm({
    title: 'メンテナンス記録　' + (e.code || ''),
    submitText: '保存',
    wide: true,
    html: '<div class="form-grid">' + eqField('日付', 'date', today(), ' type="date"') +
      '<label class="field"><span>種別</span><select name="type">' +
      M_TYPE.map((t, i) => '<option value="' + esc(t) + '"' + (i ? '' : ' selected') + '>' + esc(t) + '</option>').join('') +
      '</select></label>' +
      eqField('内容 <b class="red">*</b>', 'content', '', ' placeholder="清掃・ドット不良点検・色調整"') +
      eqField('担当', 'tech', rep) + eqField('費用（円）', 'cost', 0, ' inputmode="decimal"') +
      eqField('次回点検日（任意・更新されます）', 'nextCheck', e.nextCheck, ' type="date"') + '</div>',
    onSave: (data) => saveMaintForm(e, data),
  });
}
