// The item form (with its category and unit lists, a stock adjustment when the stock
// figure is changed, and a duplicate warning) and item deletion.

/** The proposed code of a new item: "P-" and the number of items + 1 in three digits. */
function nextItemCode() {
  return 'P-' + pad(coll('items').length + 1, 3);
}

/** Another item with exactly the same name, or null. @param {any} self */
function itemDuplicate(self, name) {
  for (const it of coll('items')) {
    if (!it || it === self || (self && it.id === self.id)) continue;
    if (String(it.name == null ? '' : it.name).trim() === name) return it;
  }
  return null;
}

function itemField(label, inner, cls, hint) {
  return `<label class="field${cls ? ' ' + cls : ''}"><span>${label}</span>${inner}` +
    (hint ? `<small class="hint">${hint}</small>` : '') + '</label>';
}

function itemInput(name, value, placeholder, mode) {
  return `<input type="text" name="${name}" value="${esc(value == null ? '' : value)}"` +
    (placeholder ? ` placeholder="${esc(placeholder)}"` : '') + (mode ? ` inputmode="${mode}"` : '') + '>';
}

/** The form's fields; a new item gets the proposed code, the first category, "式" and 10 %. */
function itemFormHTML(it) {
  const v = it || { code: nextItemCode(), cat: itemCats()[0] || '', unit: '式', rate: 10, stock: 0, minStock: 0 };
  const rate = Number(v.rate == null || v.rate === '' ? 10 : v.rate);
  const rates = TAX_RATES.map(([r, label]) => `<option value="${r}"${r === rate ? ' selected' : ''}>${esc(label)}</option>`).join('');
  const amount = (x) => (x == null || x === '' ? '' : num(x));
  return '<div class="form-grid">' +
    itemField('コード', itemInput('code', v.code)) +
    itemField('カテゴリ', pickField('cat', v.cat || '', itemCats(), '新しいカテゴリ名')) +
    itemField('品名 <span class="req">必須</span>', itemInput('name', v.name, 'LEDスクリーン P2.5 屋内（施工込）'), 'wide') +
    itemField('仕様・型番', itemInput('spec', v.spec, '室内フルカラーLED ピッチ2.5mm'), 'wide') +
    itemField('単位', pickField('unit', v.unit || '式', unitOpts(), '例：式・台・㎡・本'), '',
      '候補は設定で編集できます（一覧になければ「新規入力」）') +
    itemField('単価（税抜） <span class="req">必須</span>', itemInput('price', amount(v.price), '', 'numeric')) +
    itemField('原価（任意・粗利計算用）', itemInput('cost', v.cost ? num(v.cost) : '', '仕入値（税抜）', 'numeric')) +
    itemField('税率', `<select name="rate">${rates}</select>`) +
    itemField('在庫数（現在）', itemInput('stock', v.stock == null ? 0 : v.stock, '', 'decimal'), '',
      '「在庫管理」の入出庫・納品書保存でも自動更新されます') +
    itemField('安全在庫（下回ると警告）', itemInput('minStock', v.minStock == null ? 0 : v.minStock, '例：3', 'decimal')) +
    itemField('備考', itemInput('note', v.note), 'wide') +
    '</div>';
}

/** The form's values: texts trimmed, amounts read as typed, empty numbers 0. @param {FormData} data */
function itemFormValues(data) {
  const text = (k) => String(data.get(k) == null ? '' : data.get(k)).trim();
  const rate = Number(text('rate'));
  return {
    code: text('code'), name: text('name'), spec: text('spec'), note: text('note'),
    cat: pickVal(data, 'cat'), unit: pickVal(data, 'unit') || '式',
    price: parseNum(text('price')), rate: rate === 8 || rate === 0 ? rate : 10,
    cost: parseNum(text('cost')), stock: parseNum(text('stock')), minStock: parseNum(text('minStock')),
  };
}

const itemQty3 = (x) => Math.round(x * 1000) / 1000;

/** Records the change of the stock figure made in the form as a stocktake adjustment. */
function recordItemStockEdit(it, before, after) {
  if (Math.abs(after - before) <= 0.0001) return;
  if (!Array.isArray(S.stockMoves)) S.stockMoves = [];
  S.stockMoves.push({
    id: uid('sm'), date: today(), itemId: it.id, name: it.name || '', unit: it.unit || '', type: 'adj',
    qty: itemQty3(after - before), before, after: itemQty3(after), note: '商品編集で在庫数を変更', ref: '',
  });
}

/**
 * Applies the form to the item (a new one is appended), records a stock change, saves.
 * @param {{rec: any, shown: boolean}} target the edited record; rec is null until a new one is added
 * @param {FormData} data
 * @returns {boolean} whether the dialog may close
 */
function saveItemForm(target, data) {
  const v = itemFormValues(data);
  rememberCat('item', v.cat);
  rememberCat('unit', v.unit);
  if (!v.name) {
    toast('品名を入力してください', 'err');
    return false;
  }
  const dup = itemDuplicate(target.rec, v.name);
  const before = target.rec ? parseNum(target.rec.stock) : 0;
  if (!target.rec) {
    if (!Array.isArray(S.items)) S.items = [];
    target.rec = { id: uid('it'), ...v };
    S.items.push(target.rec);
  } else {
    Object.assign(target.rec, v);
  }
  recordItemStockEdit(target.rec, before, v.stock);
  const isNew = !target.shown;
  if (!save()) return false;
  logAct(isNew ? 'create' : 'update', '商品 ' + v.code + ' ' + v.name + (isNew ? ' を登録' : ' を更新'));
  const msg = isNew ? '商品を登録しました' : '商品を更新しました';
  if (dup) toast(msg + '（同名「' + (dup.name || '') + '／' + (dup.code || '') + '」が既にあります。重複の可能性を確認してください）', 'warn');
  else toast(msg, 'ok');
  return true;
}

/** The item form: new, or the item of the id. */
function openItemForm(id) {
  const it = id ? itemOf(id) : null;
  if (id && !it) return;
  const target = { rec: it, shown: !!it };
  openForm({
    title: it ? '商品の編集' : '新規商品',
    submitText: it ? '保存' : '登録',
    wide: true,
    html: itemFormHTML(it),
    onSave: (data) => {
      if (saveItemForm(target, data)) {
        closeModal();
        render();
      }
      return false; // saved (or kept open) here: openForm must not save a second time
    },
  });
}

/**
 * Deletes an item after asking. Never refused: document lines keep their own copies
 * of name, price and rate, so documents print as before.
 */
function delItem(id) {
  const it = itemOf(id);
  if (!it) return;
  confirmModal('商品の削除', '「' + esc(it.name || '') + '」を削除します。<div class="muted small">既存の見積・請求の明細はそのまま残ります。</div>', () => {
    S.items = coll('items').filter((x) => x !== it);
    if (save()) toast('削除しました', 'ok');
    render();
  });
}

Object.assign(ACTIONS, {
  newItem: () => openItemForm(''),
  editItem: (id) => openItemForm(id),
  delItem: (id) => delItem(id),
});
