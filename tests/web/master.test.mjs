// Customers and items: proposed codes, duplicate matching, the list order and counts,
// the remembered-price table, message texts, and the category and unit lists.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { loadPage, plain } from './load.mjs';

const page = loadPage({ now: '2026-04-15' });
const f = (name) => page.run(name);

test('proposed codes count the records, whatever codes exist', () => {
  const cases = [
    ['customers', 'nextCustomerCode', 0, 'C-001'],
    ['customers', 'nextCustomerCode', 3, 'C-004'],
    ['customers', 'nextCustomerCode', 999, 'C-1000'],
    ['items', 'nextItemCode', 51, 'P-052'],
  ];
  for (const [coll, fn, n, want] of cases) {
    page.set('S', { [coll]: Array.from({ length: n }, (_, i) => ({ id: 'r' + i, code: 'X-' + (i + 7) })) });
    assert.equal(f(fn)(), want, `${fn} with ${n}`);
  }
  // After a deletion the proposal may repeat an existing code: codes are not checked.
  page.set('S', { customers: [{ id: 'a', code: 'C-001' }, { id: 'b', code: 'C-003' }] });
  assert.equal(f('nextCustomerCode')(), 'C-003');
});

test('customer duplicates: telephone digits or the exact name, never the customer itself', () => {
  const customers = [
    { id: 'c1', name: '株式会社ミナト', tel: '03-1234-5678' },
    { id: 'c2', name: 'ひかり商事', tel: '' },
    { id: 'c3', name: 'ソラ食堂', tel: '(045) 000-1111' },
  ];
  page.set('S', { customers });
  const dup = (self, name, tel) => { const d = f('customerDuplicate')(self && page.run(`S.customers.find((c) => c.id === '${self}')`), name, tel); return d && d.id; };
  const cases = [
    [null, '新規', '0312345678', 'c1'],
    [null, '新規', '０３-1234-5678', null], // full-width digits are not digits here
    [null, '新規', '045-000-1111', 'c3'],
    [null, 'ひかり商事', '', 'c2'],
    [null, 'ひかり 商事', '', null],
    [null, '新規', 'なし', null], // no digits: the blank telephones of others do not match
    ['c1', '株式会社ミナト', '03-1234-5678', null],
    ['c2', 'ひかり商事', '03 1234 5678', 'c1'],
  ];
  for (const [self, name, tel, want] of cases) assert.equal(dup(self, name, tel), want, `${self} ${name} ${tel}`);

  page.set('S', { items: [{ id: 'it1', name: 'LEDパネル', code: 'P-001' }, { id: 'it2', name: 'アンプ', code: 'P-002' }] });
  const item = (self, name) => { const d = f('itemDuplicate')(self && page.run(`S.items.find((c) => c.id === '${self}')`), name); return d && d.id; };
  assert.deepEqual([item(null, 'アンプ'), item('it2', 'アンプ'), item(null, 'アンプ2'), item('it1', 'アンプ')], ['it2', null, null, 'it2']);
});

test('customer list: favourites first, then code as text; counts from quotations, invoices and equipment', () => {
  page.set('S', {
    customers: [
      { id: 'a', code: 'C-10', name: 'A' }, { id: 'b', code: 'C-002', name: 'B', starred: true },
      { id: 'c', code: 'C-001', name: 'C' }, { id: 'd', code: 'C-9', name: 'D', starred: true },
    ],
    quotes: [{ id: 'q1', customerId: 'a' }, { id: 'q2', customerId: 'a' }, { id: 'q3', customerId: 'c' }],
    invoices: [{ id: 'i1', customerId: 'a' }],
    deliveries: [{ id: 'd1', customerId: 'c' }],
    equipment: [{ id: 'e1', customerId: 'c' }],
  });
  page.set('FILTERS', { customers: {} });
  assert.deepEqual(plain(f('filteredCustomers')().map((c) => c.id)), ['b', 'd', 'c', 'a']);
  const usage = f('customerUsage')();
  assert.deepEqual(plain(usage.get('a')), { quotes: 2, invoices: 1, equipment: 0 });
  assert.deepEqual(plain(usage.get('c')), { quotes: 1, invoices: 0, equipment: 1 });
  assert.equal(usage.get('b'), undefined);
  assert.deepEqual([f('customerInUse')('a'), f('customerInUse')('c'), f('customerInUse')('b')], [true, true, false]);
});

test('remembered prices on the customer page: the first 8 items in item order that hold one', () => {
  const items = Array.from({ length: 12 }, (_, i) => ({ id: 'it' + i, name: '品' + i, price: 1000, prices: i !== 3 ? { c1: 500 + i } : {} }));
  items.push({ id: 'x', name: '<b>品X</b>', price: 1, prices: { c2: 7 } });
  page.set('S', { items });
  const html = f('custPriceTable')('c1');
  const names = [...html.matchAll(/<td>(品\d+)<\/td>/g)].map((m) => m[1]);
  assert.deepEqual(names, ['品0', '品1', '品2', '品4', '品5', '品6', '品7', '品8']);
  assert.match(html, /¥501/);
  assert.match(f('custPriceTable')('c2'), /&lt;b&gt;品X&lt;\/b&gt;/);
  assert.match(f('custPriceTable')('c9'), /まだ実績単価がありません。/);
});

test('message texts: greeting from the contact person or the honorific, company values filled in', () => {
  page.set('S', { company: { name: '織部電設', rep: '代表 織部', tel: '03-0000-0001', email: 'a@b.example' } });
  const cases = [
    [{ person: '田中' }, '田中 様'],
    [{ person: '田中 様' }, '田中 様'],
    [{ person: '田中様', honor: '御中' }, '田中様'],
    [{ person: '', honor: '様' }, '様'],
    [{ person: '  ', honor: '' }, '御中'],
  ];
  for (const [c, greeting] of cases) {
    const texts = plain(f('custPhrases')(c));
    assert.deepEqual(texts.map((t) => t.title), ['見積書の送付', '入金のご確認', '納品の御礼', '領収書の送付']);
    for (const t of texts) assert.equal(t.text.split('\n')[0], greeting, JSON.stringify(c));
  }
  const [quote, dun] = plain(f('custPhrases')({ person: '田中' }));
  assert.equal(quote.text.split('\n')[2], 'お世話になっております。織部電設の代表 織部です。');
  assert.deepEqual(quote.text.split('\n').slice(-2), ['織部電設', 'TEL 03-0000-0001／a@b.example']);
  assert.match(dun.text, /\n\nご請求内容：¥\{金額\}／お支払期限：\{期限\}\n\n織部電設\nTEL 03-0000-0001$/);
});

test('category and unit lists: defaults before loading and when emptied, new names appended once', () => {
  page.set('S', null);
  const loose = f('catsStore')();
  assert.equal(loose.unit.length, 20);
  loose.unit.push('x');
  assert.equal(f('unitOpts')().length, 20, 'before loading every answer is a fresh copy');

  page.set('S', { cats: { item: ['A'], equip: [], unit: 'broken' } });
  assert.deepEqual(plain(f('itemCats')()), ['A']);
  assert.equal(f('equipCats')().length, 14);
  assert.equal(f('unitOpts')()[0], '式');
  for (const v of ['防犯設備', ' 防犯設備 ', '', '  ', 'A']) f('rememberCat')('item', v);
  assert.deepEqual(plain(page.run('S.cats.item')), ['A', '防犯設備']);
  f('itemCats')().push('copy only');
  assert.deepEqual(plain(page.run('S.cats.item')), ['A', '防犯設備']);
});

test('choose-or-type field: current value first when outside the list, the typed text read for a new one', () => {
  const html = f('pickField')('unit', 'ケース', ['式', '台', '式', ''], '');
  const values = [...html.matchAll(/<option value="([^"]*)"/g)].map((m) => m[1]);
  assert.deepEqual(values, ['ケース', '式', '台', '__new__']);
  assert.match(html, /<option value="ケース" selected>/);
  assert.match(html, /name="unitNew"[^>]*hidden[^>]*placeholder="新しい値を入力"/);
  const form = (entries) => new Map(entries);
  assert.equal(f('pickVal')(form([['unit', ' 台 ']]), 'unit'), '台');
  assert.equal(f('pickVal')(form([['unit', '__new__'], ['unitNew', ' 巻 ']]), 'unit'), '巻');
  assert.equal(f('pickVal')(form([['unit', '__new__']]), 'unit'), '');
  assert.doesNotMatch(f('pickField')('cat', '<b>', [], ''), /<b>/);
});

test('customer page figures: invoiced, unpaid never below 0 per invoice, open quotations, last trading day', () => {
  const lines = (price) => [{ name: 'x', qty: 1, price, rate: 0 }];
  page.set('S', {
    company: { rounding: 'floor' },
    customers: [{ id: 'c1', name: 'A' }],
    quotes: [
      { id: 'q1', customerId: 'c1', date: '2026-03-01', status: 'draft', lines: lines(1) },
      { id: 'q2', customerId: 'c1', date: '2026-03-02', status: 'won', lines: lines(1) },
      { id: 'q3', customerId: 'c1', date: '2026-03-03', status: 'sent', lines: lines(1) },
      { id: 'q4', customerId: 'c2', date: '2026-05-01', status: 'sent', lines: lines(1) },
    ],
    invoices: [
      { id: 'i1', customerId: 'c1', date: '2026-04-01', lines: lines(10000) },
      { id: 'i2', customerId: 'c1', date: '2026-02-01', lines: lines(5000), totals: { subs: { 10: 0, 8: 0, 0: 6000 }, tax: { 10: 0, 8: 0, 0: 0 }, total: 6000 } },
    ],
    deliveries: [],
    receipts: [{ id: 'r1', customerId: 'c1', date: '2026-04-10', amount: 3000 }],
    payments: [{ id: 'p1', invoiceId: 'i1', amount: 4000 }, { id: 'p2', invoiceId: 'i2', amount: 9000 }],
  });
  const docs = page.run(`({ quotes: customerDocs('quotes', 'c1'), invoices: customerDocs('invoices', 'c1'),
    deliveries: customerDocs('deliveries', 'c1'), receipts: customerDocs('receipts', 'c1') })`);
  assert.deepEqual(plain(docs.invoices.map((d) => d.id)), ['i1', 'i2'], 'newest first');
  // i2 keeps its frozen total of 6,000 and is overpaid: it adds nothing to the unpaid sum.
  assert.deepEqual(plain(f('customerFigures')(docs)), { invoiced: 16000, unpaid: 6000, open: 2, last: '2026-04-10' });
  const html = f('viewCustomerDoc')({ a: 'c1' });
  assert.match(html, /累計 請求額.*16,000/s);
  assert.match(f('viewCustomerDoc')({ a: 'gone' }), /得意先が見つかりません/);
});
