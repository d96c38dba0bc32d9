// Brings any loaded data document up to the current schema, in place. The steps keep
// their historical order; running it twice changes nothing further.
// It runs on every document before it becomes S, on documents of tens of MB: the
// loops stay plain and nothing is copied that need not be.

/** A sentence once printed on every tablet-system line; removed from notes and spec texts. */
const MIG_DROP_SENTENCE = 'メニュー登録（50品目まで）を含みます。';

/** Translation repair: older interfaces wrote translated values back; translated -> stored (Japanese). */
const MIG_FIX = {
  cat: new Map([
    ['Electrical (power)', '強電（電気設備）'], ['强电（电气设备）', '強電（電気設備）'],
    ['Low-voltage (comms)', '弱電（通信設備）'], ['弱电（通信设备）', '弱電（通信設備）'],
    ['LED screen', 'LEDスクリーン'], ['LED屏幕', 'LEDスクリーン'],
    ['KTV design & build', 'KTV設計・施工'], ['KTV设计・施工', 'KTV設計・施工'],
    ['Karaoke audio', 'カラオケ音響'], ['卡拉OK音响', 'カラオケ音響'],
    ['Lighting & effects', '照明・演出'], ['照明・演出', '照明・演出'],
    ['Marquee & lighting', 'マーキー・電飾'], ['招牌・灯饰', 'マーキー・電飾'],
    ['Ordering system', '点餐システム'], ['点餐系统', '点餐システム'],
    ['CCTV', '監視カメラ'], ['监控摄像头', '監視カメラ'],
    ['Installation work', '施工・工事'], ['施工・工程', '施工・工事'],
    ['Other', 'その他'], ['其他', 'その他'],
  ]),
  unit: new Map([
    ['lot', '式'], ['项', '式'], ['units', '台'], ['pcs', '個'], ['个', '個'],
    ['locations', '箇所'], ['处', '箇所'], ['days', '日'], ['天', '日'], ['person', '人'], ['人', '人'],
    ['rooms', '室'], ['间', '室'], ['根', '本'], ['本', '本'],
  ]),
  pay: new Map([
    ['Cash', '現金'], ['现金', '現金'], ['Bank transfer', '銀行振込'], ['银行转账', '銀行振込'],
    ['Credit card', 'クレジットカード'], ['信用卡', 'クレジットカード'], ['Cheque', '小切手'], ['支票', '小切手'],
    ['Other', 'その他'], ['其他', 'その他'],
  ]),
  maint: new Map([
    ['Regular inspection', '定期点検'], ['定期点检', '定期点検'], ['Repair', '故障修理'], ['故障维修', '故障修理'],
    ['Parts replacement', '部品交換'], ['零件更换', '部品交換'], ['Settings change', '設定変更'], ['设置变更', '設定変更'],
    ['Other', 'その他'], ['其他', 'その他'],
  ]),
  honor: new Map([
    ['Dear', '御中'], ['敬启', '御中'], ['Sama', '様'], ['Contact person', 'ご担当者様'], ['负责人', 'ご担当者様'],
  ]),
};

/** The records of a collection that are objects (skipping holes and junk). */
function migRecords(list) {
  return Array.isArray(list) ? list : [];
}

/** Replaces rec[key] by its Japanese form when the table knows the value. */
function migFix(rec, key, table) {
  const v = rec[key];
  if (typeof v === 'string' && table.has(v)) rec[key] = table.get(v);
}

/** One text field without the retired sentence, trimmed; a missing text becomes "". */
function migDropSentence(rec, key) {
  const v = rec[key];
  if (typeof v !== 'string') { rec[key] = v == null ? '' : String(v).split(MIG_DROP_SENTENCE).join('').trim(); return; }
  let s = v.indexOf(MIG_DROP_SENTENCE) >= 0 ? v.split(MIG_DROP_SENTENCE).join('') : v;
  // Only trim when an end is blank: the common case allocates nothing.
  if (s.length && (migBlank(s.charCodeAt(0)) || migBlank(s.charCodeAt(s.length - 1)))) s = s.trim();
  if (s !== v) rec[key] = s;
}

/** Whether a character code is one that String.prototype.trim removes. */
function migBlank(c) {
  if (c <= 32) return c === 32 || (c >= 9 && c <= 13);
  if (c < 0xa0) return false;
  return c === 0xa0 || c === 0x1680 || (c >= 0x2000 && c <= 0x200a) || c === 0x2028 || c === 0x2029 ||
    c === 0x202f || c === 0x205f || c === 0x3000 || c === 0xfeff;
}

/** A plain object copy of a value ({} unless it is an object). */
function migObj(v) {
  return v && typeof v === 'object' && !Array.isArray(v) ? Object.assign({}, v) : {};
}

/** Fills the company profile. */
function migrateCompany(c) {
  // Seal and mark positions; the staff mark starts from the older sealCfg.
  c.sealCfg = Object.assign({ size: 8, dx: 0, dy: 0 }, migObj(c.sealCfg));
  const sc = c.sealCfg;
  c.markCfg = Object.assign({
    logo: { x: 0, y: 0, size: 0 },
    seal: { x: 0, y: 0, size: 15 },
    staff: { x: sc.dx || 0, y: sc.dy || 0, size: sc.size || 8 },
  }, migObj(c.markCfg));
  c.rcCfg = Object.assign({
    logo: { x: 0, y: 0, size: 0 }, seal: { x: 0, y: 0, size: 0 }, staff: { x: 0, y: 0, size: 0 },
  }, migObj(c.rcCfg));
  for (const k of ['logo', 'seal', 'staff']) c.markCfg[k] = migObj(c.markCfg[k]);
  // Number prefixes
  if (!c.noPrefix || typeof c.noPrefix !== 'object') c.noPrefix = { quote: 'Q', invoice: 'B', receipt: 'R', delivery: 'N', equip: 'EQ' };
  if (!c.noPrefix.delivery) c.noPrefix.delivery = 'N';
  if (!c.noPrefix.purchase) c.noPrefix.purchase = 'PO';
  // Automatic account names
  c.accounts = Object.assign({}, DEFAULT_ACCOUNTS, migObj(c.accounts));
  // Contact fields
  if (c.mobile == null) c.mobile = '';
  if (!c.staff) c.staff = profileDefault('staff');
  // Superseded e-mail and English name
  if (!c.email || c.email === OB_CONFIG.supersededEmail) c.email = profileDefault('email');
  if (!c.enName || c.enName === OB_CONFIG.supersededEnName) c.enName = profileDefault('enName');
  if (c.bankCode == null) c.bankCode = '';
  if (c.branchCode == null) c.branchCode = '';
  if (c.seal == null) c.seal = true;
  // An incomplete bank account takes the default's values for its empty fields
  if (!c.bankName || !c.bankAccount) {
    for (const f of ['bankName', 'bankBranch', 'bankType', 'bankAccount', 'bankHolder', 'bankCode', 'branchCode']) {
      if (!c[f]) c[f] = profileDefault(f);
    }
  }
  // No address and no registration number: a profile never filled in
  if (!c.address && !c.regNo) {
    for (const f of ['name', 'enName', 'rep', 'zip', 'address', 'tel', 'mobile', 'regNo', 'bankCode', 'branchCode',
      'bankName', 'bankBranch', 'bankType', 'bankAccount', 'bankHolder']) c[f] = profileDefault(f);
  }
  // Images
  if (!c.logo) c.logo = BUILTIN_LOGO;
  if (!c.sealImg) c.sealImg = BUILTIN_SEAL;
}

/** Totals snapshots, the retired sentence and translated values on the sales documents. */
function migrateDocs(d) {
  const rounding = (d.company && d.company.rounding) || 'floor';
  const fix = MIG_FIX;
  for (const name of ['quotes', 'invoices', 'deliveries']) {
    const notes = name !== 'deliveries';
    for (const doc of migRecords(d[name])) {
      if (!doc || typeof doc !== 'object') continue;
      // Documents saved before snapshots existed are frozen at their date.
      if (!doc.totals) {
        doc.totals = totalsSnapshot(calcTotals(doc.lines, rounding), rounding, (doc.date || '') + 'T00:00:00.000Z');
      }
      if (notes) migDropSentence(doc, 'note');
      migFix(doc, 'honor', fix.honor);
      const lines = doc.lines;
      if (!Array.isArray(lines)) continue;
      for (let i = 0; i < lines.length; i++) {
        const l = lines[i];
        if (!l || typeof l !== 'object') continue;
        if (notes) migDropSentence(l, 'spec');
        migFix(l, 'unit', fix.unit);
      }
    }
  }
  for (const r of migRecords(d.receipts)) {
    if (!r || typeof r !== 'object') continue;
    migFix(r, 'method', fix.pay);
    migFix(r, 'honor', fix.honor);
  }
  for (const p of migRecords(d.payments)) if (p && typeof p === 'object') migFix(p, 'method', fix.pay);
}

/**
 * Brings a loaded document up to the current schema in place and returns it.
 * @param {any} d
 */
function migrate(d) {
  if (!d || typeof d !== 'object') return d;
  // Collections
  for (const k of ['quotes', 'invoices', 'receipts', 'deliveries', 'equipment', 'customers', 'items', 'payments',
    'stockMoves', 'purchases', 'suppliers', 'journal', 'auditLog', 'bank']) {
    if (!Array.isArray(d[k])) d[k] = [];
  }
  // prefs is no longer used
  if ('prefs' in d) delete d.prefs;
  if (!d.company || typeof d.company !== 'object' || Array.isArray(d.company)) d.company = {};
  const c = d.company;
  // Stock figures
  const items = d.items;
  for (let i = 0; i < items.length; i++) {
    const it = items[i];
    if (!it || typeof it !== 'object') continue;
    if (it.stock == null) it.stock = 0;
    if (it.minStock == null) it.minStock = 0;
  }
  // meta over its defaults
  d.meta = Object.assign({ lastBackup: '', resetCode: OB_CONFIG.resetCode }, migObj(d.meta));
  migrateCompany(c);
  migrateDocs(d);
  // Items: spec text, category and unit
  for (let i = 0; i < items.length; i++) {
    const it = items[i];
    if (!it || typeof it !== 'object') continue;
    migDropSentence(it, 'spec');
    migFix(it, 'cat', MIG_FIX.cat);
    migFix(it, 'unit', MIG_FIX.unit);
  }
  // Equipment, its maintenance records and quantity
  for (const e of d.equipment) {
    if (!e || typeof e !== 'object') continue;
    migFix(e, 'cat', MIG_FIX.cat);
    if (!Array.isArray(e.maint)) e.maint = [];
    for (const m of e.maint) if (m && typeof m === 'object') migFix(m, 'type', MIG_FIX.maint);
    if (!e.qty) e.qty = 1;
  }
  // The extra catalogue rows come back when missing
  /** @type {Set<string>} */
  const ids = new Set();
  for (const it of items) if (it && typeof it === 'object') ids.add(it.id);
  EXTRA_ITEMS.forEach((row, i) => {
    const id = 'x' + (i + 1);
    if (ids.has(id)) return;
    items.push(Object.assign(catalogueItem(id, 'P-' + pad(items.length + 1, 3), row), { stock: 0, minStock: 0 }));
  });
  // Category and unit lists, completed by the categories in use
  if (!d.cats || typeof d.cats !== 'object' || Array.isArray(d.cats)) d.cats = {};
  const cats = d.cats;
  if (!Array.isArray(cats.item) || !cats.item.length) cats.item = DEFAULT_ITEM_CATS.slice();
  if (!Array.isArray(cats.equip) || !cats.equip.length) cats.equip = DEFAULT_EQUIP_CATS.slice();
  if (!Array.isArray(cats.unit) || !cats.unit.length) cats.unit = DEFAULT_UNITS.slice();
  migAddCats(cats.item, items);
  migAddCats(cats.equip, d.equipment);
  // Chart of accounts
  if (!Array.isArray(d.chart) || !d.chart.length) d.chart = defaultChartCopy();
  // Opening stock quantities, from which stock is worked out with the moves
  const openings = pageFn('stockOpenings');
  if (openings) openings(d);
  return d;
}

/** Appends every category used by the records and missing from the list. */
function migAddCats(list, records) {
  const known = new Set(list);
  for (const r of records) {
    const cat = r && typeof r === 'object' ? r.cat : null;
    if (typeof cat === 'string' && cat !== '' && !known.has(cat)) {
      known.add(cat);
      list.push(cat);
    }
  }
}
