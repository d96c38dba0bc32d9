// Purchase orders: numbering, state, suppliers, and the stock their receiving moves;
// receiving, undoing it, duplicating and deleting.

const PUR_DUE_DAYS = 14;
const PUR_DEFAULT_TERMS = '月末締め翌月末払い';

const PUR_STATUS = Object.freeze({
  received: Object.freeze({ label: '入荷済', cls: 'b-green' }),
  cancel: Object.freeze({ label: '取消', cls: 'b-gray' }),
  ordered: Object.freeze({ label: '発注済', cls: 'b-amber' }),
});

function purchaseOf(id) {
  return findById('purchases', id);
}

/** The next order number of the current month: "<prefix>-YYYYMM-nnn". */
function nextPurchaseNo() {
  return nextNoFor(noPrefixOf('purchase'), coll('purchases'));
}

/** Label and badge style of an order's state; anything unknown is "ordered". */
function purStatus(order) {
  const s = order && order.status;
  return s === 'received' || s === 'cancel' ? PUR_STATUS[s] : PUR_STATUS.ordered;
}

/** Whether an order is still waiting for its goods. */
function purIsOpen(order) {
  return !!order && order.status !== 'received' && order.status !== 'cancel';
}

/**
 * The supplier of exactly this name, made when missing. Contact fields left empty
 * keep what the supplier record already holds (an order typed without them must not
 * wipe them); terms change only when given.
 */
function upsertSupplier(name, person, tel, address, terms) {
  if (!Array.isArray(S.suppliers)) S.suppliers = [];
  const n = String(name == null ? '' : name);
  let sp = S.suppliers.find((x) => x && x.name === n);
  if (!sp) {
    sp = { id: uid('sp'), name: n, person: '', tel: '', address: '' };
    S.suppliers.push(sp);
  }
  const given = { person, tel, address };
  for (const k of Object.keys(given)) {
    const v = given[k] == null ? '' : String(given[k]);
    if (v !== '' || sp[k] == null) sp[k] = v;
  }
  if (terms != null && terms !== '') sp.terms = String(terms);
  return sp;
}

/** The order's lines whose item still exists, with that item. */
function purStockLines(order) {
  const { byId } = itemMaps();
  const out = [];
  for (const l of Array.isArray(order.lines) ? order.lines : []) {
    const item = l && l.itemId ? byId.get(l.itemId) : null;
    if (item) out.push({ item, qty: l.qty });
  }
  return out;
}

/** Puts the order's lines into stock, once. */
function purApplyStock(order) {
  if (!order || order.stockApplied === true) return;
  const note = '発注書 ' + (order.no || '') + ' 入荷';
  const date = order.receivedDate || today();
  for (const { item, qty } of purStockLines(order)) moveItemStock(item, 'in', qty, note, order.no || '', date);
  order.stockApplied = true;
}

/** Takes the order's lines (as they are now) out of stock again. */
function purReverseStock(order) {
  if (!order || order.stockApplied !== true) return;
  const note = '発注書 ' + (order.no || '') + ' 入荷取消／修正';
  for (const { item, qty } of purStockLines(order)) moveItemStock(item, 'out', qty, note, order.no || '', today());
  order.stockApplied = false;
}

/** Saves, redraws, and shows the success toast only when the save held. */
function purFinish(message) {
  const ok = save();
  render();
  if (ok) toast(message, 'ok');
}

function receivePurchase(id) {
  const order = purchaseOf(id);
  if (!order || order.status === 'received') return;
  const no = String(order.no || '');
  confirmModal('入荷処理', '発注書 <b>' + esc(no) + '</b> を「入荷済」にして、明細の商品を在庫へ入庫します。', () => {
    order.status = 'received';
    order.receivedDate = today();
    purApplyStock(order);
    logAct('stock', '発注書 ' + no + ' を入荷済に（在庫へ入庫）');
    purFinish('入荷済にしました（在庫へ入庫）');
  }, '入荷する', 'primary');
}

function unreceivePurchase(id) {
  const order = purchaseOf(id);
  if (!order || order.status !== 'received') return;
  const no = String(order.no || '');
  confirmModal('入荷取消', '発注書 <b>' + esc(no) + '</b> の入荷を取り消し、在庫から差し戻します。', () => {
    purReverseStock(order);
    order.status = 'ordered';
    order.receivedDate = '';
    logAct('stock', '発注書 ' + no + ' の入荷を取り消し（在庫を戻し）');
    purFinish('入荷を取り消しました（在庫を戻しました）');
  });
}

function delPurchase(id) {
  const order = purchaseOf(id);
  if (!order) return;
  const no = String(order.no || '');
  confirmModal('発注書の削除', '発注書 <b>' + esc(no) + '</b> を削除します。' +
    (order.stockApplied === true ? '<div class="red">入荷済のため、在庫から差し戻します。</div>' : ''), () => {
    purReverseStock(order);
    S.purchases = coll('purchases').filter((p) => p !== order);
    logAct('delete', '発注書 ' + no + ' を削除');
    purFinish('削除しました');
  });
}

function dupPurchase(id) {
  const src = purchaseOf(id);
  if (!src) return;
  const copy = JSON.parse(JSON.stringify(src));
  delete copy.totals;
  delete copy.stockApplied;
  const t = today();
  Object.assign(copy, { id: uid('pur'), no: nextPurchaseNo(), date: t, due: addDays(t, PUR_DUE_DAYS), status: 'ordered', receivedDate: '' });
  copy.lines = (Array.isArray(copy.lines) ? copy.lines : []).map((l) => Object.assign({}, l, { id: uid('ln') }));
  const snap = copy.supSnap && typeof copy.supSnap === 'object' ? copy.supSnap : {};
  if (paperText(snap.name)) {
    const sp = upsertSupplier(paperText(snap.name), snap.person, snap.tel, snap.address);
    copy.supplierId = sp.id;
  }
  if (!Array.isArray(S.purchases)) S.purchases = [];
  S.purchases.push(copy);
  logAct('create', '発注書 ' + copy.no + ' を複製作成（元 ' + (src.no || '') + '）');
  if (save()) toast('発注書を複製しました（' + copy.no + '）', 'ok');
  openPurchaseForm(copy.id);
}

Object.assign(ACTIONS, {
  newPurchase: () => openPurchaseForm(''),
  editPurchase: (id) => openPurchaseForm(id),
  openPurchase: (id) => { const f = pageFn('openDocPreview'); if (f) f('purchase:' + id); },
  dupPurchase: (id) => dupPurchase(id),
  receivePurchase: (id) => receivePurchase(id),
  unreceivePurchase: (id) => unreceivePurchase(id),
  delPurchase: (id) => delPurchase(id),
});
