// The purchase-order screen: key figures, search and the list; and the printed order.

const PURCHASE_COLS = [['発注番号', '15%'], ['発注日', '11%'], ['仕入先', '21%'], ['件名', '17%'],
  ['発注金額', '12%'], ['状態', '8%'], ['操作', '16%']];

/** The suppliers by id, read once per list. */
function suppliersById() {
  const m = new Map();
  for (const sp of coll('suppliers')) if (sp && sp.id != null && sp.id !== '' && !m.has(sp.id)) m.set(sp.id, sp);
  return m;
}

/** The supplier name an order shows: its snapshot's, else the live record's. */
function purSupplierName(order, sups) {
  const snap = order.supSnap && typeof order.supSnap === 'object' ? order.supSnap : {};
  const sp = sups.get(order.supplierId);
  return paperText(snap.name) || paperText(sp && sp.name);
}

/** The orders matching the search, by date and number, newest first. */
function filteredPurchases() {
  const q = (FILTERS.purchases && FILTERS.purchases.q) || '';
  const sups = suppliersById();
  const hits = [];
  for (const p of coll('purchases')) {
    if (!p || typeof p !== 'object') continue;
    if (!matchQ([p.no, purSupplierName(p, sups), p.subject].join(' '), q)) continue;
    hits.push({ p, key: String(p.date || '') + String(p.no || '') });
  }
  hits.sort((a, b) => (a.key < b.key ? 1 : a.key > b.key ? -1 : 0));
  return hits.map((h) => h.p);
}

function purchaseRow(p, sups) {
  const st = purStatus(p);
  const id = String(p.id == null ? '' : p.id);
  const snap = p.supSnap && typeof p.supSnap === 'object' ? p.supSnap : {};
  const stockBtn = p.status === 'received'
    ? '<button type="button" class="btn sm" data-act="unreceivePurchase" data-id="' + esc(id) + '" title="入荷取消（在庫を戻す）">入荷取消</button>'
    : p.status === 'cancel' ? ''
      : '<button type="button" class="btn sm primary" data-act="receivePurchase" data-id="' + esc(id) + '" title="入荷して在庫へ">入荷</button>';
  return '<tr><td><a class="strong link" role="button" tabindex="0" data-act="openPurchase" data-id="' + esc(id) + '">' + esc(p.no || '') + '</a></td>' +
    '<td>' + esc(dsp(p.date)) + '</td>' +
    '<td><div class="strong">' + esc(purSupplierName(p, sups)) + '</div><div class="muted">' + esc(snap.person || '') + '</div></td>' +
    '<td class="ellip">' + esc(p.subject || '') + '</td>' +
    '<td class="num strong">' + yen(docTotals(p).total) + '</td>' +
    '<td><span class="badge ' + st.cls + '">' + esc(st.label) + '</span></td>' +
    '<td class="row-acts">' + stockBtn + rowBtn('dupPurchase', id, 'i-copy', '複製') +
    rowBtn('editPurchase', id, 'i-edit', '編集') + rowBtn('delPurchase', id, 'i-trash', '削除') + '</td></tr>';
}

function purchaseListHTML() {
  const sups = suppliersById();
  const hits = filteredPurchases();
  const drawn = hits.slice(0, listRowLimit('purchases'));
  return listTable(PURCHASE_COLS, drawn.map((p) => purchaseRow(p, sups)), '', '発注書はまだありません',
    moreRowsLine('purchases', hits.length, drawn.length));
}

function viewPurchases() {
  const list = coll('purchases');
  const month = thisMonth();
  let monthSum = 0;
  let monthCount = 0;
  let open = 0;
  let openSum = 0;
  let received = 0;
  for (const p of list) {
    if (!p || typeof p !== 'object') continue;
    const total = docTotals(p).total;
    if (monthOf(p.date) === month) { monthSum += total; monthCount++; }
    if (purIsOpen(p)) { open++; openSum += total; }
    if (p.status === 'received') received++;
  }
  const head = pageHead('発注書', '仕入先への発注・入荷・在庫連動（' + num(list.length) + '件）',
    headBtn('一括PDF', 'exportListPDF', 'purchases', '', 'i-download') +
    headBtn('新規発注書', 'newPurchase', '', 'primary', 'i-plus') +
    headBtn('発注CSV', 'exportCSV', 'purchases', '', 'i-download'));
  return head + '<div class="stat-grid">' +
    statCard('今月の発注額', num(monthSum), '円', num(monthCount) + '件') +
    statCard('未入荷', num(open), '件', '金額 ' + num(openSum) + '円', open ? 'k3' : 'k2') +
    statCard('入荷済', num(received), '件', '入荷時に在庫へ自動で入ります', 'k4') +
    statCard('発注先', num(coll('suppliers').length), '社', '発注書保存時に自動登録', 'k2') + '</div>' +
    '<div class="card stock-card"><div class="toolbar">' + searchBox('purchases', '発注番号・仕入先・件名で検索') + '</div>' +
    '<p class="list-note">「入荷」を押すと明細の商品が在庫管理へ入庫されます</p>' +
    '<div id="list-purchases">' + purchaseListHTML() + '</div></div>';
}

/** The printed order: one A4 paper in the style of the sales documents. */
function buildPurchaseDoc(order) {
  const lines = Array.isArray(order.lines) ? order.lines : [];
  const t = docTotals(order);
  const snap = order.supSnap && typeof order.supSnap === 'object' ? order.supSnap : {};
  const party = { name: snap.name, honor: '御中', address: snap.address, tel: snap.tel, person: snap.person };
  const terms = termsRows(paperText(order.terms) || '支払条件：' + PUR_DEFAULT_TERMS);
  return '<div class="paper paper--a4' + (lines.length >= DENSE_LINES ? ' dense' : '') + '">' +
    titleRowHTML('発 注 書', [['発注番号', order.no], ['発注日', djp(order.date)], ['納期', djp(order.due)]]) +
    topAreaHTML({ party, total: t.total, subject: order.subject, markLong: true, totalLabel: '発注金額' }) +
    docTableHTML(lines, Math.min(10, Math.max(6, lines.length + 2))) +
    totalBoxHTML(t) +
    termsTableHTML(terms) +
    '<div class="pur-sign">' + signHTML(order) + '</div>' +
    remarksHTML(order.note) +
    paperFoot(order) + '</div>';
}
