// Code tables, record ids, configuration and the sample document.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { loadPage, plain } from './load.mjs';

const page = loadPage({ now: '2026-04-15' });
const f = (name) => page.run(name);

test('code tables', () => {
  assert.equal(f('APP_VER'), '1.45');
  assert.equal(f('STORE_KEY'), 'orbela_biz_suite_v1');
  assert.deepEqual(plain(f('PATCH_COLLECTIONS')), ['quotes', 'invoices', 'deliveries', 'receipts', 'equipment',
    'customers', 'items', 'payments', 'users', 'stockMoves', 'purchases', 'suppliers', 'journal', 'auditLog', 'bank']);
  assert.deepEqual(plain(f('Q_STATUS')).won, { label: '受注', cls: 'b-green' });
  assert.deepEqual(Object.keys(f('I_STATUS')), ['unpaid', 'partial', 'paid']);
  assert.equal(f('statusOf')(f('Q_STATUS'), 'weird'), 'draft');
  assert.equal(f('statusOf')(f('D_STATUS'), undefined), 'prep');
  assert.equal(f('statusOf')(f('E_STATUS'), 'repair'), 'repair');
  assert.equal(f('statusOf')(f('E_STATUS'), 'toString'), 'active');
  assert.deepEqual(plain(f('M_TYPE')), ['定期点検', '故障修理', '部品交換', '設定変更', 'その他']);
  assert.deepEqual(plain(f('PAY_METHODS')), ['現金', '銀行振込', 'クレジットカード', '小切手', 'その他']);
  assert.deepEqual(plain(f('TAX_RATES')), [[10, '10%　標準'], [8, '8%　軽減（飲食料品）'], [0, '0%　非課税・不課税']]);
  assert.equal(f('DEFAULT_ITEM_CATS').length, 16);
  assert.equal(f('DEFAULT_EQUIP_CATS').length, 14);
  assert.equal(f('DEFAULT_UNITS').length, 20);
  assert.equal(f('DEFAULT_CHART').length, 24);
  assert.deepEqual(plain(f('DEFAULT_CHART')[12]), { code: '414', name: '仮受消費税', type: 'revenue', side: 'cr' });
  assert.deepEqual(plain(f('DEFAULT_CHART')[23]), { code: '520', name: '仮払消費税', type: 'expense', side: 'dr' });
});

test('honorLabel per language', () => {
  const h = f('honorLabel');
  const cases = [
    ['御中', 'ja', '御中'], ['御中', 'zh', '敬启'], ['御中', 'en', 'Dear'], ['御中', 'ko', '御中'], ['御中', 'vi', '御中'],
    ['様', 'zh', '様（日式敬称）'], ['様', 'en', 'Sama (Japanese honorific)'], ['ご担当者様', 'zh', '负责人'],
    ['ご担当者様', 'en', 'Contact person'], ['殿', 'en', '殿'], ['', 'en', ''], [null, 'ja', ''],
  ];
  for (const [v, lang, want] of cases) assert.equal(h(v, lang), want, `${v} ${lang}`);
  page.set('S', { meta: { lang: 'en' } });
  assert.equal(h('様'), 'Sama (Japanese honorific)');
  page.set('S', null);
  assert.equal(h('様'), '様');
});

test('uid has the prefix, an underscore and about nine base-36 characters', () => {
  const ids = new Set();
  for (let i = 0; i < 2000; i++) {
    const id = f('uid')('q');
    assert.match(id, /^q_[0-9a-z]{4,9}$/);
    ids.add(id);
  }
  assert.ok(ids.size > 1990);
  assert.match(f('uid')('sm'), /^sm_[0-9a-z]{9}$/);
});

test('installation configuration is one place and consistent', () => {
  const cfg = plain(f('OB_CONFIG'));
  assert.ok(f('verifyPassword')('orbela-admin', cfg.initialAdminPassHash));
  assert.ok(cfg.resetCode.length >= 4);
  assert.match(cfg.company.regNo, /^T\d{13}$/);
  assert.match(cfg.company.zip, /^\d{3}-?\d{4}$/);
  assert.notEqual(cfg.supersededEmail, cfg.company.email);
  assert.notEqual(cfg.supersededEnName, cfg.company.enName);
  assert.ok(['普通', '当座', '貯蓄'].includes(cfg.company.bankType));
});

test('built-in images are PNG data URLs of the stated sizes', () => {
  for (const [name, w, h] of [['BUILTIN_LOGO', 560, 340], ['BUILTIN_SEAL', 240, 240], ['BUILTIN_STAFF_SEAL', 260, 260]]) {
    const url = f(name);
    assert.match(url, /^data:image\/png;base64,[A-Za-z0-9+/]+=*$/);
    const png = Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
    assert.deepEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], `${name}: PNG signature`);
    assert.equal(png.toString('latin1', 12, 16), 'IHDR');
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [w, h], name);
  }
});

test('seedData: the sample document relative to today', () => {
  const d = plain(f('seedData')());
  assert.equal(d.v, 1);
  assert.equal(d.company.name, plain(f('OB_CONFIG')).company.name);
  assert.deepEqual(d.company.noPrefix, { quote: 'Q', invoice: 'B', receipt: 'R', delivery: 'N', equip: 'EQ' });
  assert.equal(d.company.staffSealImg, '');
  assert.equal(d.company.rounding, 'floor');
  assert.deepEqual(d.customers.map((c) => [c.id, c.code, c.honor, c.created]),
    [['c1', 'C-001', '御中', '2026-01-25'], ['c2', 'C-002', '御中', '2026-03-01'], ['c3', 'C-003', '御中', '2026-03-26']]);
  assert.equal(d.items.length, 51);
  assert.deepEqual(d.items.slice(0, 31).map((i) => i.id), Array.from({ length: 31 }, (_, i) => 'it' + (i + 1)));
  assert.deepEqual(d.items.slice(31).map((i) => [i.id, i.code]), Array.from({ length: 20 }, (_, i) => ['x' + (i + 1), 'P-0' + (32 + i)]));
  assert.equal(d.items[50].code, 'P-051');
  for (const it of d.items) {
    assert.deepEqual(Object.keys(it).sort(), ['cat', 'code', 'id', 'name', 'note', 'price', 'rate', 'spec', 'unit']);
    assert.equal(it.rate, 10);
    assert.ok(d.cats.item.includes(it.cat), it.cat);
    assert.ok(d.cats.unit.includes(it.unit), it.unit);
  }
  assert.equal(new Set(d.items.slice(0, 31).map((i) => i.cat)).size, 10);
  const byName = (n) => d.items.find((i) => i.name === n);
  assert.deepEqual([byName('LEDスクリーン P2.5 屋内（施工・調整込）').unit, byName('LEDスクリーン P2.5 屋内（施工・調整込）').price], ['㎡', 180000]);
  assert.deepEqual([byName('電灯・コンセント配線（1箇所）').unit, byName('電灯・コンセント配線（1箇所）').price], ['箇所', 9000]);
  assert.deepEqual([byName('専門技術者 日当').unit, byName('専門技術者 日当').price], ['日', 32000]);
  assert.equal(d.items[31].name, '屋外LEDディスプレイ P2.5 本体（IP65）');
  assert.deepEqual([d.items[50].name, d.items[50].unit, d.items[50].price], ['音響設置・配線・調整工事費（1ルーム）', '式', 160000]);

  const [q1, q2] = d.quotes;
  assert.deepEqual([q1.id, q1.no, q1.date, q1.due, q1.customerId, q1.status, q1.lines.length], ['q1', 'Q-202604-001', '2026-04-09', '2026-05-09', 'c1', 'won', 6]);
  assert.deepEqual([q2.id, q2.no, q2.date, q2.due, q2.customerId, q2.status, q2.lines.length], ['q2', 'Q-202604-002', '2026-04-13', '2026-05-13', 'c2', 'sent', 4]);
  assert.ok(q1.note && q1.terms.includes('\n') && q2.terms.includes('\n'));
  const [d1] = d.deliveries;
  assert.deepEqual([d1.no, d1.date, d1.due, d1.customerId, d1.status, d1.lines.length], ['N-202604-001', '2026-04-12', '2026-04-12', 'c3', 'delivered', 4]);
  const [i1] = d.invoices;
  assert.deepEqual([i1.no, i1.date, i1.due, i1.customerId, i1.status], ['B-202604-001', '2026-04-12', '2026-05-12', 'c3', 'unpaid']);
  assert.equal(i1.terms, '支払期限：2026年5月12日\n振込手数料は貴社負担でお願いいたします。');
  assert.deepEqual(i1.lines.map((l) => [l.name, l.qty]), d1.lines.map((l) => [l.name, l.qty]));
  for (const doc of [q1, q2, d1, i1]) {
    assert.equal(doc.totals, undefined);
    for (const l of doc.lines) {
      assert.match(l.id, /^ln_/);
      assert.equal(l.disc, undefined);
      const it = d.items.find((x) => x.id === l.itemId);
      assert.deepEqual([l.name, l.spec, l.cat, l.unit, l.price, l.rate], [it.name, it.spec, it.cat, it.unit, it.price, it.rate]);
    }
  }
  const [r1] = d.receipts;
  assert.deepEqual([r1.id, r1.no, r1.date, r1.payer, r1.honor, r1.amount, r1.method, r1.customerId],
    ['r1', 'R-202604-001', '2026-04-14', d.customers[1].name, '御中', 140800, '現金', 'c2']);
  assert.deepEqual(d.payments, [{ id: 'p1', date: '2026-04-14', invoiceId: '', amount: 140800, method: '現金', note: '', customerId: 'c2', receiptId: 'r1' }]);
  assert.deepEqual(d.equipment.map((e) => [e.id, e.code, e.customerId, e.install, e.warranty, e.nextCheck, e.status, e.maint.length]), [
    ['e1', 'EQ-001', 'c1', '2025-02-19', 12, '2026-04-27', 'active', 1],
    ['e2', 'EQ-002', 'c1', '2025-06-19', 24, '2026-05-30', 'active', 0],
    ['e3', 'EQ-003', 'c2', '2026-02-19', 12, '2026-04-22', 'active', 0],
    ['e4', 'EQ-004', 'c3', '2026-04-03', 12, '2026-05-15', 'active', 0],
    ['e5', 'EQ-005', 'c3', '2024-12-01', 12, '2026-04-15', 'repair', 1],
  ]);
  assert.deepEqual(d.cats.item, plain(f('DEFAULT_ITEM_CATS')));
  assert.deepEqual(d.chart, plain(f('DEFAULT_CHART')));
});

test('seedData gives fresh copies each time', () => {
  const a = f('seedData')();
  a.cats.item.push('X');
  a.chart[0].name = 'X';
  a.company.accounts.ar = 'X';
  const b = plain(f('seedData')());
  assert.ok(!b.cats.item.includes('X'));
  assert.equal(b.chart[0].name, '現金');
  assert.equal(b.company.accounts.ar, '売掛金');
});
