// CSV exports of the lists: one function per export type, each giving the file name
// and the rows. Screens whose exports need their own state (reports, the audit log)
// add their builders to CSV_EXPORTS.

/** Today as eight digits, for file names. */
function csvFileDate() {
  return today().replace(/-/g, '');
}

function csvQuotes() {
  const names = customerNames();
  const rows = [['見積番号', '発行日', '有効期限', '得意先', '件名', '税抜金額', '消費税', '合計', '状態']];
  for (const q of coll('quotes')) {
    if (!q) continue;
    const t = docTotals(q);
    rows.push([q.no, q.date, q.due, names.get(q.customerId) || '', q.subject, t.subtotal, t.taxTotal, t.total,
      Q_STATUS[statusOf(Q_STATUS, q.status)].label]);
  }
  return rows;
}

function csvInvoices() {
  const names = customerNames();
  const paid = paidByInvoice();
  const rows = [['請求番号', '発行日', '支払期限', '得意先', '件名', '請求額', '入金済', '未入金', '状態']];
  for (const inv of coll('invoices')) {
    if (!inv) continue;
    const total = docTotals(inv).total;
    const p = paid.get(inv.id) || 0;
    rows.push([inv.no, inv.date, inv.due, names.get(inv.customerId) || '', inv.subject, total, p,
      Math.max(0, total - p), I_STATUS[invoiceStatus(inv, p)].label]);
  }
  return rows;
}

function csvDeliveries() {
  const names = customerNames();
  const rows = [['納品番号', '納品日', '得意先', '件名', '合計金額', '状態']];
  for (const d of coll('deliveries')) {
    if (!d) continue;
    rows.push([d.no, d.due || d.date, names.get(d.customerId) || '', d.subject, docTotals(d).total,
      D_STATUS[statusOf(D_STATUS, d.status)].label]);
  }
  return rows;
}

function csvReceipts() {
  const rows = [['領収番号', '発行日', '宛名', '金額', '支払方法', '但し書き', '収入印紙']];
  for (const r of coll('receipts')) {
    if (!r) continue;
    const f = receiptFacts(r);
    rows.push([r.no, r.date, f.payer, f.amount, f.method, f.forWhat, f.stamp ? '必要' : '不要']);
  }
  return rows;
}

function csvCustomers() {
  const rows = [['コード', '得意先名', '敬称', '担当', '郵便番号', '住所', '電話', 'メール', '支払条件']];
  for (const c of coll('customers')) {
    if (c) rows.push([c.code, c.name, c.honor, c.person, c.zip, c.address, c.tel, c.email, c.terms]);
  }
  return rows;
}

function csvItems() {
  const rows = [['コード', '品名', '仕様', 'カテゴリ', '単位', '単価', '税率', '備考']];
  for (const it of coll('items')) {
    if (it) rows.push([it.code, it.name, it.spec, it.cat, it.unit, it.price, it.rate, it.note]);
  }
  return rows;
}

function csvStock() {
  const rows = [['コード', '品名', '仕様', 'カテゴリ', '単位', '現在庫', '安全在庫', '単価', '在庫金額', '状態']];
  for (const it of coll('items')) {
    if (!it) continue;
    const stock = parseNum(it.stock);
    const min = parseNum(it.minStock);
    rows.push([it.code, it.name, it.spec, it.cat, it.unit, stock, min, it.price,
      Math.round(stock * parseNum(it.cost)), min > 0 && stock <= min ? '要発注' : '']);
  }
  return rows;
}

function csvStockMoves() {
  const moves = coll('stockMoves').filter(Boolean);
  // A stable sort keeps the stored order of the moves of one day.
  const sorted = moves.slice().sort((a, b) => String(a.date || '').localeCompare(String(b.date || '')));
  const rows = [['日付', '種別', '品名', '数量', '残', '摘要', '参照']];
  for (const m of sorted) {
    rows.push([m.date, stockLabel(m.type), m.name, parseNum(m.qty), parseNum(m.after), m.note, m.ref]);
  }
  return rows;
}

function csvPurchases() {
  const rows = [['発注番号', '発注日', '納期', '仕入先', '先方担当', '件名', '発注金額', '状態', '入荷日']];
  for (const p of coll('purchases')) {
    if (!p) continue;
    const snap = p.supSnap && typeof p.supSnap === 'object' ? p.supSnap : {};
    rows.push([p.no, p.date, p.due, snap.name, snap.person, p.subject, docTotals(p).total, purStatus(p).label, p.receivedDate || '']);
  }
  return rows;
}

function csvEquipment() {
  const names = customerNames();
  const rows = [['管理番号', '得意先', '設置場所', 'カテゴリ', '品名', '型番', 'シリアル', '数量', '設置日', '保証期限', '状態', '次回点検', 'メンテ回数']];
  for (const e of coll('equipment')) {
    if (!e) continue;
    rows.push([e.code, names.get(e.customerId) || '', e.site, e.cat, e.name, e.model, e.serial, parseNum(e.qty) || 1,
      e.install, warrantyEnd(e), E_STATUS[statusOf(E_STATUS, e.status)].label, e.nextCheck,
      Array.isArray(e.maint) ? e.maint.length : 0]);
  }
  return rows;
}

/**
 * Export type -> () => { name, rows }. Reports and the audit log add theirs, since
 * their rows depend on the period and filter chosen on their screens.
 */
var CSV_EXPORTS = {
  quotes: () => ({ name: `見積一覧_${csvFileDate()}.csv`, rows: csvQuotes() }),
  invoices: () => ({ name: `請求一覧_${csvFileDate()}.csv`, rows: csvInvoices() }),
  deliveries: () => ({ name: `納品一覧_${csvFileDate()}.csv`, rows: csvDeliveries() }),
  receipts: () => ({ name: `領収書一覧_${csvFileDate()}.csv`, rows: csvReceipts() }),
  customers: () => ({ name: `得意先一覧_${csvFileDate()}.csv`, rows: csvCustomers() }),
  items: () => ({ name: `商品一覧_${csvFileDate()}.csv`, rows: csvItems() }),
  stock: () => ({ name: `在庫表_${csvFileDate()}.csv`, rows: csvStock() }),
  stockMoves: () => ({ name: `入出庫履歴_${csvFileDate()}.csv`, rows: csvStockMoves() }),
  purchases: () => ({ name: `発注一覧_${csvFileDate()}.csv`, rows: csvPurchases() }),
  equipment: () => ({ name: `設備台帳_${csvFileDate()}.csv`, rows: csvEquipment() }),
};

/** Writes one export; an unknown type does nothing. */
function exportCSV(type) {
  if (!Object.prototype.hasOwnProperty.call(CSV_EXPORTS, type)) return;
  const file = CSV_EXPORTS[type]();
  csvDownload(file.name, file.rows);
}

// The lists' head buttons name the type in data-val, other screens' buttons in data-id.
Object.assign(ACTIONS, { exportCSV: (id, val) => exportCSV(id || val) });
