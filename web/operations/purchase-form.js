// The purchase-order form: supplier, dates, subject, remarks and the line rows.

/** The item choice of a line row, the given item selected. */
function purItemOpts(selectedId) {
  return '<option value="">— 商品を選択 —</option>' + itemChoices().map(([id, label]) =>
    '<option value="' + esc(id) + '"' + (id === selectedId ? ' selected' : '') + '>' + esc(label) + '</option>').join('');
}

/** One line row; an empty row without a line. */
function purRowHTML(line) {
  const l = line || {};
  return '<tr class="pur-row"><td><select class="pur-item">' + purItemOpts(String(l.itemId || '')) + '</select></td>' +
    '<td><input class="pur-qty" inputmode="decimal" value="' + esc(l.qty == null ? 1 : l.qty) + '"></td>' +
    '<td><input class="pur-unit" value="' + esc(l.unit || '式') + '"></td>' +
    '<td><input class="pur-price" inputmode="decimal" value="' + esc(l.price == null ? 0 : l.price) + '"></td>' +
    '<td><button type="button" class="btn sm icon-only pur-del" title="行を削除">' + icon('i-trash') + '</button></td></tr>';
}

/** An item chosen in a row: quantity 1, the item's unit, its cost (else its price). */
function purPick(select) {
  const row = select.closest('tr');
  const item = itemOf(select.value);
  if (!row || !item) return;
  row.querySelector('.pur-qty').value = '1';
  row.querySelector('.pur-unit').value = item.unit || '式';
  const cost = parseNum(item.cost);
  row.querySelector('.pur-price').value = String(cost > 0 ? cost : parseNum(item.price));
}

function purAddRow() {
  const body = document.getElementById('purRows');
  if (body) body.insertAdjacentHTML('beforeend', purRowHTML(null));
}

/** Removes a row; the last row is emptied instead. */
function purDelRow(button) {
  const body = document.getElementById('purRows');
  const row = button.closest('tr');
  if (!body || !row) return;
  row.remove();
  if (!body.querySelector('tr')) purAddRow();
}

/** The rows as order lines: only rows with an existing item and a quantity above 0. */
function purCollectRows() {
  const lines = [];
  for (const row of $$('#purRows tr')) {
    const item = itemOf(row.querySelector('.pur-item').value);
    const qty = parseNum(row.querySelector('.pur-qty').value);
    if (!item || !(qty > 0)) continue;
    const rate = item.rate == null || item.rate === '' ? 10 : Number(item.rate);
    lines.push({
      id: uid('pl'), itemId: item.id, name: item.name || '', spec: item.spec || '', cat: item.cat || '', qty,
      unit: String(row.querySelector('.pur-unit').value || '').trim() || item.unit || '式',
      price: parseNum(row.querySelector('.pur-price').value), rate: Number.isFinite(rate) ? rate : 10, disc: 0,
    });
  }
  return lines;
}

function purchaseFormHTML(order) {
  const o = order || {};
  const snap = o.supSnap || {};
  const t = today();
  const field = (label, name, value, extra) => '<label class="field"><span>' + label + '</span><input name="' + name + '" value="' +
    esc(value || '') + '"' + (extra || '') + '></label>';
  const names = coll('suppliers').map((sp) => '<option value="' + esc(sp && sp.name) + '"></option>').join('');
  const lines = Array.isArray(o.lines) && o.lines.length ? o.lines : [null, null, null];
  return '<div class="form-grid">' +
    field('仕入先名', 'supName', snap.name, ' list="purSuppliers" placeholder="株式会社〇〇"') +
    field('先方担当', 'supPerson', snap.person) + field('先方電話', 'supTel', snap.tel) + field('先方住所', 'supAddress', snap.address) +
    field('発注日', 'date', o.date || t, ' type="date"') + field('納期', 'due', o.due || addDays(t, PUR_DUE_DAYS), ' type="date"') +
    field('件名', 'subject', o.subject, ' placeholder="LEDスクリーン材 仕入 など"') + '</div>' +
    '<datalist id="purSuppliers">' + names + '</datalist>' +
    '<label class="field"><span>備考（帳票に表示）</span><textarea name="note" rows="2">' + esc(o.note || '') + '</textarea></label>' +
    '<h4>発注明細</h4><table class="list-table pur-lines"><colgroup><col style="width:46%"><col style="width:14%">' +
    '<col style="width:12%"><col style="width:20%"><col style="width:8%"></colgroup>' +
    '<thead><tr><th>商品</th><th>数量</th><th>単位</th><th>単価（税抜）</th><th></th></tr></thead>' +
    '<tbody id="purRows">' + lines.map(purRowHTML).join('') + '</tbody></table>' +
    '<button type="button" class="btn sm" id="purAdd">＋ 行を追加</button>' +
    '<p class="note">商品マスタに無いものは「商品・サービス」に登録してください</p>';
}

/** The row controls of the open form, bound once on the dialog. */
function bindPurchaseRows(box) {
  box.addEventListener('change', (e) => {
    const el = /** @type {any} */ (e.target);
    if (el && el.classList && el.classList.contains('pur-item')) purPick(el);
  });
  box.addEventListener('click', (e) => {
    const el = /** @type {any} */ (e.target);
    if (!el || !el.closest) return;
    if (el.closest('#purAdd')) purAddRow();
    const del = el.closest('.pur-del');
    if (del) purDelRow(del);
  });
}

/** Applies the form to the order (new when null); false keeps the dialog open. */
function savePurchaseForm(order, data) {
  const text = (k) => String(data.get(k) || '').trim();
  const name = text('supName');
  if (!name) { toast('仕入先名を入力してください', 'err'); return false; }
  const lines = purCollectRows();
  if (!lines.length) { toast('明細を1行以上入力してください（商品を選択）', 'err'); return false; }
  const o = order || { id: uid('po'), status: 'ordered', createdAt: nowStamp() };
  // A received order's old lines leave stock before its new ones come in.
  if (o.stockApplied === true) purReverseStock(o);
  const sp = upsertSupplier(name, text('supPerson'), text('supTel'), text('supAddress'));
  const t = today();
  Object.assign(o, {
    no: o.no || nextPurchaseNo(), date: text('date') || t, due: text('due') || addDays(t, PUR_DUE_DAYS),
    subject: text('subject'), note: text('note'), supplierId: sp.id,
    supSnap: { name, honor: '御中', person: sp.person || '', tel: sp.tel || '', address: sp.address || '' },
    terms: '支払条件：' + (paperText(sp.terms) || PUR_DEFAULT_TERMS),
    person: paperText(paperCompany().staff), lines,
  });
  delete o.totals;
  snapshotDocTotals(o);
  if (o.status === 'received') purApplyStock(o);
  if (!order) {
    if (!Array.isArray(S.purchases)) S.purchases = [];
    S.purchases.push(o);
  }
  const ok = save();
  closeModal();
  render();
  if (ok) toast('発注書 ' + o.no + ' を保存しました', 'ok');
  return false;
}

/** The form for the order of the id, or for a new order. */
function openPurchaseForm(id) {
  const order = id ? purchaseOf(id) : null;
  if (id && !order) return;
  openForm({
    title: order ? '発注書の編集（' + (order.no || '') + '）' : '新規発注書',
    submitText: order ? '保存' : '発注する',
    wide: true,
    html: purchaseFormHTML(order),
    onMount: (box) => bindPurchaseRows(box),
    onSave: (data) => savePurchaseForm(order, data),
  });
}
