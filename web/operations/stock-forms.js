// The stock-in, stock-out and stocktake forms, the daily stock alert and the stock
// screen's actions.

const STOCK_ALERT_ROWS = 30;

/**
 * A typed quantity, or NaN when the text is not a number at all (parseNum would read
 * it as 0, and a count of 0 is a real count).
 */
function typedQty(v) {
  const s = String(v == null ? '' : v).replace(/[¥,\s円]/g, '')
    .replace(/[０-９]/g, (c) => String.fromCharCode(c.charCodeAt(0) - 0xfee0)).replace(/．/g, '.');
  return NUM_TEXT.test(s) ? Number(s) : NaN;
}

/** The item choice of the stock forms, the given item preselected. */
function stockItemSelectHTML(itemId) {
  return '<select name="itemId"><option value="">— 商品を選択 —</option>' + itemChoices().map(([id, label]) =>
    '<option value="' + esc(id) + '"' + (id === itemId ? ' selected' : '') + '>' + esc(label) + '</option>').join('') + '</select>';
}

/** "<qty><unit>" of an item. */
function qtyUnit(q, item) {
  return stockQty(q) + (item.unit || '');
}

/** Saves and redraws after a form's change; the success toast only when the save held. */
function finishStockForm(message, type) {
  const ok = save();
  closeModal();
  render();
  if (ok) toast(message, type);
}

/** The stock-in ("in", default) or stock-out ("out") form, the item preselected when given. */
function openStockMoveForm(itemId, type) {
  const t = type === 'out' ? 'out' : 'in';
  const word = t === 'in' ? '入庫' : '出庫';
  openForm({
    title: word + 'の登録',
    submitText: '登録する',
    html: '<div class="form-grid">' +
      '<label class="field"><span>商品</span>' + stockItemSelectHTML(itemId || '') + '</label>' +
      '<label class="field"><span>数量</span><input name="qty" inputmode="decimal" value="1"></label>' +
      '<label class="field"><span>日付</span><input name="date" type="date" value="' + esc(today()) + '"></label>' +
      '<label class="field"><span>摘要（任意）</span><input name="note" placeholder="' +
      (t === 'in' ? '仕入・返品など' : '現場出庫・サンプル出しなど') + '"></label></div>' +
      '<p class="note">' + (t === 'in' ? '入庫すると在庫数が増えます。' : '出庫すると在庫数が減ります。納品書・請求書の保存でも自動で減ります。') + '</p>',
    onSave: (data) => {
      const item = itemOf(String(data.get('itemId') || ''));
      if (!item) { toast('商品を選択してください', 'err'); return false; }
      const q = typedQty(data.get('qty'));
      if (!(q > 0)) { toast('数量は1以上で入力してください', 'err'); return false; }
      const move = moveItemStock(item, t, q, String(data.get('note') || '').trim(), '手動', String(data.get('date') || '') || today());
      if (!move) return false;
      const text = (item.name || '') + ' ' + qtyUnit(Math.abs(move.qty), item) + '（残 ' + stockQty(item.stock) + '）';
      logAct('stock', word + '：' + text);
      const negative = itemStock(item) < 0;
      finishStockForm(word + 'しました：' + text + (negative ? '　※在庫がマイナスです' : ''), negative ? 'err' : 'ok');
      return false;
    },
  });
}

/** The stocktake form: the counted quantity becomes the stock. */
function openStockAdjustForm(itemId) {
  const item = itemOf(itemId);
  openForm({
    title: '棚卸調整（実数を入力）',
    submitText: '在庫数を確定',
    html: '<div class="form-grid">' +
      '<label class="field"><span>商品</span>' + stockItemSelectHTML(itemId || '') + '</label>' +
      '<label class="field"><span>実在庫数</span><input name="count" inputmode="decimal" value="' +
      esc(item ? String(round3(itemStock(item))) : '0') + '"></label>' +
      '<label class="field"><span>日付</span><input name="date" type="date" value="' + esc(today()) + '"></label>' +
      '<label class="field"><span>理由（任意）</span><input name="note" placeholder="棚卸で差異調整・破損・紛失など"></label></div>' +
      '<p class="note">入力した実数がそのまま現在庫になります（差異は履歴に「棚卸調整」として残ります）。</p>',
    onSave: (data) => {
      const it = itemOf(String(data.get('itemId') || ''));
      if (!it) { toast('商品を選択してください', 'err'); return false; }
      const count = typedQty(data.get('count'));
      if (!(count >= 0)) { toast('実在庫数を入力してください', 'err'); return false; }
      const note = String(data.get('note') || '').trim() || '棚卸調整';
      moveItemStock(it, 'adj', count, note, '棚卸', String(data.get('date') || '') || today());
      const text = (it.name || '') + ' → ' + qtyUnit(it.stock, it);
      logAct('stock', '棚卸調整：' + text);
      finishStockForm('棚卸調整しました：' + text, 'ok');
      return false;
    },
  });
}

/** The alert dialog, at most once a day: items at or below their safety stock. */
function maybeStockAlert() {
  if (!S) return;
  const alerts = stockAlertItems();
  if (!alerts.length) return;
  if (!S.meta || typeof S.meta !== 'object') S.meta = {};
  const day = today();
  if (S.meta.stockAlertDate === day) return;
  S.meta.stockAlertDate = day;
  try {
    save();
  } catch {
    // Only the once-a-day mark is lost.
  }
  const rows = alerts.slice(0, STOCK_ALERT_ROWS).map((it) => '<tr><td>' + esc(it.name || '') + '</td>' +
    '<td class="num strong red">' + stockQty(itemStock(it)) + '</td><td class="num">' + stockQty(itemMinStock(it)) + '</td></tr>').join('');
  const more = alerts.length > STOCK_ALERT_ROWS ? '<p class="small muted">ほか ' + (alerts.length - STOCK_ALERT_ROWS) + '件</p>' : '';
  confirmModal('在庫アラート（' + alerts.length + '件）',
    '<p>安全在庫を下回っている商品があります。入荷・発注をご検討ください。</p>' +
    '<div class="stock-alert-list"><table class="list-table"><thead><tr><th>品名</th><th>現在庫</th><th>安全在庫</th></tr></thead>' +
    '<tbody>' + rows + '</tbody></table></div>' + more,
    () => go('stock'), '在庫管理を見る', 'primary');
}

Object.assign(ACTIONS, {
  newStockIn: () => openStockMoveForm('', 'in'),
  newStockOut: () => openStockMoveForm('', 'out'),
  stockIn: (id) => openStockMoveForm(id, 'in'),
  stockOut: (id) => openStockMoveForm(id, 'out'),
  stockAdjust: (id) => openStockAdjustForm(id),
  delStockMove: (id) => delStockMove(id),
  stockAlertNow: () => {
    if (S && S.meta) S.meta.stockAlertDate = '';
    maybeStockAlert();
  },
  printStockTake: () => printStockTake(),
  resetStockMove: () => resetStockMoveFilter(),
});
