// migrate, on small documents written for each rule and on the sample.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { loadPage, plain } from './load.mjs';

const page = loadPage({ now: '2026-04-15' });
const f = (name) => page.run(name);
const migrate = (d) => plain(f('migrate')(d));
const CFG = plain(f('OB_CONFIG'));
const COLLECTIONS = ['quotes', 'invoices', 'receipts', 'deliveries', 'equipment', 'customers', 'items', 'payments',
  'stockMoves', 'purchases', 'suppliers', 'journal', 'auditLog', 'bank'];

/** A filled-in company profile (so that steps 17 and 18 leave it alone). */
const company = (extra = {}) => ({
  name: '自社', address: '東京都', regNo: 'T1234567890123', email: 'a@b.jp', enName: 'Own', staff: '担当',
  bankName: '銀行', bankAccount: '1234567', ...extra,
});

test('a document with only company and items gets every key with its default', () => {
  const d = migrate({ company: { name: '仮' }, items: [{ id: 'a1', name: '防犯ブザー', cat: '防犯設備', unit: '個', price: 800 }] });
  for (const k of COLLECTIONS) assert.ok(Array.isArray(d[k]), k);
  assert.equal(d.users, undefined, 'users are created on first use, not by migration');
  assert.deepEqual(d.meta, { lastBackup: '', resetCode: CFG.resetCode });
  // No address and no registration number: the profile is the configured default.
  for (const k of ['name', 'enName', 'rep', 'zip', 'address', 'tel', 'mobile', 'regNo', 'bankName', 'bankBranch',
    'bankType', 'bankAccount', 'bankHolder', 'bankCode', 'branchCode', 'email', 'staff']) {
    assert.equal(d.company[k], CFG.company[k], k);
  }
  assert.equal(d.company.logo, f('BUILTIN_LOGO'));
  assert.equal(d.company.sealImg, f('BUILTIN_SEAL'));
  assert.equal(d.company.seal, true);
  assert.deepEqual(d.company.sealCfg, { size: 8, dx: 0, dy: 0 });
  assert.deepEqual(d.company.markCfg, { logo: { x: 0, y: 0, size: 0 }, seal: { x: 0, y: 0, size: 15 }, staff: { x: 0, y: 0, size: 8 } });
  assert.deepEqual(d.company.rcCfg, { logo: { x: 0, y: 0, size: 0 }, seal: { x: 0, y: 0, size: 0 }, staff: { x: 0, y: 0, size: 0 } });
  assert.deepEqual(d.company.noPrefix, { quote: 'Q', invoice: 'B', receipt: 'R', delivery: 'N', equip: 'EQ', purchase: 'PO' });
  assert.deepEqual(d.company.accounts, plain(f('DEFAULT_ACCOUNTS')));
  // The item keeps its values and gets stock figures; the 20 extra rows follow it.
  assert.deepEqual(d.items[0], { id: 'a1', name: '防犯ブザー', cat: '防犯設備', unit: '個', price: 800, stock: 0, minStock: 0, spec: '', openingStock: 0 });
  assert.equal(d.items.length, 21);
  assert.deepEqual(d.items.slice(1).map((i) => [i.id, i.code]), Array.from({ length: 20 }, (_, i) => ['x' + (i + 1), 'P-' + String(i + 2).padStart(3, '0')]));
  assert.deepEqual(d.items[1], {
    id: 'x1', code: 'P-002', name: '屋外LEDディスプレイ P2.5 本体（IP65）', spec: '防水・高輝度 6000cd/㎡', unit: '㎡',
    price: 620000, rate: 10, cat: 'LEDスクリーン', note: '', stock: 0, minStock: 0, openingStock: 0,
  });
  // Default lists, with the category in use appended.
  assert.deepEqual(d.cats.item, [...plain(f('DEFAULT_ITEM_CATS')), '防犯設備']);
  assert.deepEqual(d.cats.equip, plain(f('DEFAULT_EQUIP_CATS')));
  assert.deepEqual(d.cats.unit, plain(f('DEFAULT_UNITS')));
  assert.deepEqual(d.chart, plain(f('DEFAULT_CHART')));
});

test('prefs is removed; empty or non-array collections and lists are reset', () => {
  const d = migrate({
    company: company(), items: [], prefs: { x: 1 }, stockMoves: {}, journal: 'x', bank: null,
    cats: { item: [], equip: 'x', unit: ['個'] }, chart: [],
  });
  assert.ok(!('prefs' in d));
  assert.deepEqual([d.stockMoves, d.journal, d.bank], [[], [], []]);
  assert.equal(d.cats.item.length, 16);
  assert.equal(d.cats.equip.length, 14);
  assert.deepEqual(d.cats.unit, ['個']);
  assert.equal(d.chart.length, 24);
});

test('a stored markCfg with only seal keeps it and gets the default logo and staff positions', () => {
  const d = migrate({ company: company({ sealCfg: { size: 12, dx: 3 }, markCfg: { seal: { x: 5, y: -2, size: 20 } } }), items: [] });
  assert.deepEqual(d.company.sealCfg, { size: 12, dx: 3, dy: 0 });
  assert.deepEqual(d.company.markCfg, { logo: { x: 0, y: 0, size: 0 }, seal: { x: 5, y: -2, size: 20 }, staff: { x: 3, y: 0, size: 12 } });
  // A stored sub-object replaces its default whole; a broken one becomes {}.
  const e = migrate({ company: company({ markCfg: { logo: { x: 4 }, staff: null }, rcCfg: { seal: { x: 1, y: 1, size: 9 } } }), items: [] });
  assert.deepEqual(e.company.markCfg, { logo: { x: 4 }, seal: { x: 0, y: 0, size: 15 }, staff: {} });
  assert.deepEqual(e.company.rcCfg, { logo: { x: 0, y: 0, size: 0 }, seal: { x: 1, y: 1, size: 9 }, staff: { x: 0, y: 0, size: 0 } });
});

test('translated values are turned back into Japanese', () => {
  const d = migrate({
    company: company(),
    items: [
      { id: 'a', cat: 'LED screen', unit: 'units' }, { id: 'b', cat: '卡拉OK音响', unit: '个' },
      { id: 'c', cat: 'Other', unit: '根' }, { id: 'd', cat: '自作', unit: 'pcs' },
    ],
    equipment: [{ id: 'e', cat: 'CCTV', maint: [{ type: 'Regular inspection' }, { type: '零件更换' }, { type: 'Other' }] }],
    payments: [{ id: 'p1', method: 'Cash' }, { id: 'p2', method: '银行转账' }, { id: 'p3', method: 'Bitcoin' }],
    receipts: [{ id: 'r', method: 'Credit card', honor: 'Dear' }],
    quotes: [{ id: 'q', date: '2026-04-01', honor: 'Sama', lines: [{ unit: 'lot' }, { unit: 'rooms' }] }],
    invoices: [{ id: 'i', date: '2026-04-01', honor: '负责人', lines: [{ unit: 'days' }] }],
    deliveries: [{ id: 'n', date: '2026-04-01', honor: '敬启', lines: [{ unit: 'locations' }] }],
  });
  assert.deepEqual(d.items.slice(0, 4).map((i) => [i.cat, i.unit]), [['LEDスクリーン', '台'], ['カラオケ音響', '個'], ['その他', '本'], ['自作', '個']]);
  assert.equal(d.equipment[0].cat, '監視カメラ');
  assert.deepEqual(d.equipment[0].maint.map((m) => m.type), ['定期点検', '部品交換', 'その他']);
  assert.deepEqual(d.payments.map((p) => p.method), ['現金', '銀行振込', 'Bitcoin']);
  assert.deepEqual([d.receipts[0].method, d.receipts[0].honor], ['クレジットカード', '御中']);
  assert.deepEqual([d.quotes[0].honor, d.invoices[0].honor, d.deliveries[0].honor], ['様', 'ご担当者様', '御中']);
  assert.deepEqual(d.quotes[0].lines.map((l) => l.unit), ['式', '室']);
  assert.equal(d.invoices[0].lines[0].unit, '日');
  assert.equal(d.deliveries[0].lines[0].unit, '箇所');
  assert.ok(d.cats.item.includes('自作'));
  assert.ok(!d.cats.item.includes('LED screen'));
});

test('documents without totals get a snapshot dated at midnight UTC of their date', () => {
  const frozen = { subs: { 10: 1, 8: 0, 0: 0 }, tax: { 10: 0, 8: 0, 0: 0 }, subtotal: 1, taxTotal: 0, total: 1, rounding: 'floor', snapshotAt: 'x' };
  const d = migrate({
    company: company({ rounding: 'ceil' }), items: [],
    quotes: [{ id: 'q', date: '2026-03-02', lines: [{ qty: 2, price: 1234, rate: 8, disc: 100 }] }],
    invoices: [{ id: 'i', date: '2026-03-03', lines: [{ qty: 1, price: 1000 }], totals: frozen }],
    deliveries: [{ id: 'n', date: '2026-03-04' }],
  });
  assert.deepEqual(d.quotes[0].totals, {
    subs: { 10: 0, 8: 2368, 0: 0 }, tax: { 10: 0, 8: 190, 0: 0 }, subtotal: 2368, taxTotal: 190, total: 2558,
    rounding: 'ceil', snapshotAt: '2026-03-02T00:00:00.000Z',
  });
  assert.deepEqual(d.invoices[0].totals, frozen);
  assert.equal(d.deliveries[0].totals.total, 0);
  assert.equal(d.deliveries[0].totals.snapshotAt, '2026-03-04T00:00:00.000Z');
  assert.equal(migrate({ company: company(), items: [], quotes: [{ id: 'q', date: '2026-03-02', lines: [{ qty: 1, price: 1235 }] }] }).quotes[0].totals.rounding, 'floor');
});

test('the retired sentence leaves notes and spec texts, which are trimmed', () => {
  const S20 = 'メニュー登録（50品目まで）を含みます。';
  const d = migrate({
    company: company(),
    items: [{ id: 'a', spec: `タブレット ${S20} ` }, { id: 'b' }],
    quotes: [{ id: 'q', date: '2026-04-01', note: `${S20}\n納期別途`, lines: [{ spec: S20 }, {}] }],
    invoices: [{ id: 'i', date: '2026-04-01', lines: [{ spec: ' 本体 ' }] }],
    deliveries: [{ id: 'n', date: '2026-04-01', note: ` ${S20} `, lines: [{ spec: S20 }] }],
  });
  assert.deepEqual([d.items[0].spec, d.items[1].spec], ['タブレット', '']);
  assert.equal(d.quotes[0].note, '納期別途');
  assert.deepEqual(d.quotes[0].lines.map((l) => l.spec), ['', '']);
  assert.equal(d.invoices[0].note, '');
  assert.equal(d.invoices[0].lines[0].spec, '本体');
  // Delivery notes keep their texts as they are.
  assert.equal(d.deliveries[0].note, ` ${S20} `);
  assert.equal(d.deliveries[0].lines[0].spec, S20);
});

test('company profile fallbacks (steps 10, 14 to 18, 25)', () => {
  const a = migrate({
    company: company({ email: CFG.supersededEmail, enName: CFG.supersededEnName, staff: '', logo: '', sealImg: '', noPrefix: { quote: 'MQ', delivery: '' }, seal: false, accounts: { ar: '売掛' } }),
    items: [],
  });
  assert.equal(a.company.email, CFG.company.email);
  assert.equal(a.company.enName, CFG.company.enName);
  assert.equal(a.company.staff, CFG.company.staff);
  assert.equal(a.company.mobile, '');
  assert.deepEqual([a.company.bankCode, a.company.branchCode], ['', '']);
  assert.equal(a.company.seal, false);
  assert.equal(a.company.name, '自社');
  assert.deepEqual(a.company.noPrefix, { quote: 'MQ', delivery: 'N', purchase: 'PO' });
  assert.equal(a.company.accounts.ar, '売掛');
  assert.equal(a.company.accounts.tax8, '仮受消費税（軽減）');
  assert.equal(a.company.logo, f('BUILTIN_LOGO'));
  // An incomplete bank account takes the default's values for its empty fields only.
  const b = migrate({ company: company({ bankName: 'ゆうちょ', bankAccount: '', bankBranch: '〇一八', bankType: '' }), items: [] });
  assert.deepEqual([b.company.bankName, b.company.bankBranch, b.company.bankType, b.company.bankAccount, b.company.bankHolder],
    ['ゆうちょ', '〇一八', CFG.company.bankType, CFG.company.bankAccount, CFG.company.bankHolder]);
  // A complete one is kept as it is.
  const c = migrate({ company: company({ bankBranch: '' }), items: [] });
  assert.equal(c.company.bankBranch, '');
});

test('equipment gets maint lists and a quantity of at least 1', () => {
  const d = migrate({ company: company(), items: [], equipment: [{ id: 'e1' }, { id: 'e2', qty: 0, maint: [{ type: '定期点検' }] }, { id: 'e3', qty: 4, cat: '新分類' }] });
  assert.deepEqual(d.equipment.map((e) => [e.qty, e.maint.length]), [[1, 0], [1, 1], [4, 0]]);
  assert.deepEqual(d.cats.equip.slice(-1), ['新分類']);
});

test('a deleted extra row returns; existing extra rows are not duplicated', () => {
  const d = f('migrate')(f('seedData')());
  const items = d.items.filter((i) => i.id !== 'x5');
  d.items = items;
  const again = plain(f('migrate')(d));
  assert.equal(again.items.length, 51);
  assert.equal(again.items[50].id, 'x5');
  assert.equal(again.items[50].code, 'P-051');
  assert.equal(again.items.filter((i) => i.id === 'x1').length, 1);
});

test('migrate twice changes nothing further', () => {
  const docs = [
    f('seedData')(),
    { company: { name: '仮' }, items: [{ id: 'a', cat: 'Other', spec: ' メニュー登録（50品目まで）を含みます。 ' }] },
    { company: company({ markCfg: { seal: { x: 1 } } }), items: [], prefs: {}, quotes: [{ id: 'q', date: '2026-01-01', lines: [{ qty: 1, price: 5 }] }], equipment: [{ id: 'e' }] },
  ];
  for (const doc of docs) {
    const once = JSON.stringify(f('migrate')(doc));
    const twice = JSON.stringify(f('migrate')(JSON.parse(once)));
    assert.equal(twice, once);
  }
});

test('migrate(seedData()) freezes the sample totals and keeps the sample valid', () => {
  const d = plain(f('migrate')(f('seedData')()));
  assert.equal(d.items.length, 51);
  assert.equal(d.quotes[0].totals.snapshotAt, d.quotes[0].date + 'T00:00:00.000Z');
  assert.equal(d.invoices[0].totals.total, d.deliveries[0].totals.total);
  assert.deepEqual(d.company.noPrefix.purchase, 'PO');
  assert.equal(d.cats.item.length, 16, 'every sample category is a default category');
  assert.equal(d.cats.equip.length, 14);
});

test('migrate returns its argument and leaves non-objects alone', () => {
  const d = { company: company(), items: [] };
  assert.equal(f('migrate')(d), d);
  assert.equal(f('migrate')(null), null);
});
