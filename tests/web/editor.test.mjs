// The editor's draft: defaults of a new draft, carry-over from the customer, opening
// stored documents, and how typed line fields are read.
import assert from 'node:assert/strict';
import { beforeEach, test } from 'node:test';
import { loadPage, plain } from './load.mjs';

const page = loadPage({ now: '2026-04-15' });
const f = (name) => page.run(name);
const PAY = '月末締め翌月末払い';

function fixture() {
  return {
    company: { staff: '', rep: '代表 織部', quoteDays: 0, dueDays: 14, rounding: 'floor' },
    customers: [
      { id: 'c2', code: 'C-002', name: '二番商事', terms: PAY },
      { id: 'c1', code: 'C-001', name: '一番商事', terms: '' },
    ],
    items: [
      { id: 'it1', name: 'LEDスクリーン', spec: 'P2.5', unit: '㎡', price: 180000, rate: 10, cat: 'LEDスクリーン', prices: { c2: 150000 } },
      { id: 'it2', name: 'LEDスクリーン', spec: 'second of the name', unit: '台', price: 1, rate: 10 },
      { id: 'it3', name: '弁当', unit: '個', price: 800, rate: 8, cat: 'その他' },
    ],
    quotes: [{ id: 'q1', no: 'Q-202604-004', customerId: 'c2', date: '2026-04-01', subject: '前回の件名', lines: [{ name: 'x', rate: 8 }], updatedAt: '2026-04-01T00:00:00.000Z', extra: { keep: 1 } }],
    invoices: [{ id: 'i1', customerId: 'c2', date: '2026-04-02', subject: '請求の件名', lines: [{ name: 'y', rate: 8 }] }],
    deliveries: [],
  };
}

beforeEach(() => {
  page.set('S', fixture());
  page.set('EDIT', null);
  page.set('PENDING_CUST', null);
});

test('a new draft per kind: number, dates, status, staff, first customer, one blank line, conditions', () => {
  const cases = [
    ['quote', 'Q-202604-005', '2026-05-15', 'draft', '納期：ご契約後 約30日\n支払条件：請求書発行後30日以内\n有効期限：見積日より30日\n納品場所：貴社指定現場'],
    ['invoice', 'B-202604-001', '2026-04-29', 'unpaid', '支払期限：2026年4月29日\n振込手数料は貴社負担でお願いいたします。'],
    ['delivery', 'N-202604-001', '2026-04-15', 'prep', '納品場所：貴社指定現場\n受領確認：本書にご署名・押印をお願いいたします。'],
  ];
  for (const [kind, no, due, status, terms] of cases) {
    const d = plain(f('draftDoc')(kind));
    assert.deepEqual({ no: d.no, date: d.date, due: d.due, status: d.status, terms: d.terms }, { no, date: '2026-04-15', due, status, terms }, kind);
    assert.equal(d.id, '');
    assert.equal(d.person, '代表 織部');
    assert.equal(d.customerId, 'c2', 'the first customer in stored order');
    assert.equal(d.lines.length, 1);
    assert.deepEqual({ ...d.lines[0], id: '' }, { id: '', itemId: '', name: '', spec: '', cat: '', qty: 1, unit: '式', price: 0, rate: 10 });
  }
  page.run('S.customers = []');
  assert.equal(f('draftDoc')('quote').customerId, '');
});

test('carry-over happens only for a customer given explicitly', () => {
  // Without a preselected customer: the first customer, nothing carried over.
  let st = f('ensureEdit')('quote', 'new');
  assert.equal(st.data.customerId, 'c2');
  assert.equal(st.data.subject, '');
  assert.match(st.data.terms, /支払条件：請求書発行後30日以内/);
  assert.equal(st.data.lines[0].rate, 10);

  const cases = [
    ['quote', '前回の件名', '納期：ご契約後 約30日\n支払条件：月末締め翌月末払い\n有効期限：見積日より30日\n納品場所：貴社指定現場'],
    ['invoice', '請求の件名', '支払条件：月末締め翌月末払い\n支払期限：2026年4月29日\n振込手数料は貴社負担でお願いいたします。'],
    ['delivery', '', '支払条件：月末締め翌月末払い\n納品場所：貴社指定現場\n受領確認：本書にご署名・押印をお願いいたします。'],
  ];
  for (const [kind, subject, terms] of cases) {
    page.set('EDIT', null);
    page.set('PENDING_CUST', 'c2');
    st = f('ensureEdit')(kind, 'new');
    assert.equal(page.run('PENDING_CUST'), null, 'consumed');
    assert.deepEqual([st.data.subject, st.data.terms], [subject, terms], kind);
    assert.equal(st.data.lines[0].rate, 8, 'the customer\'s usual rate');
  }
});

test('opening: an open new draft is kept, a stored one is a deep copy with its base time, unknown ids give null', () => {
  const first = f('ensureEdit')('invoice', 'new');
  first.data.subject = 'typed';
  assert.equal(f('ensureEdit')('invoice', 'new').data.subject, 'typed');
  assert.equal(f('ensureEdit')('quote', 'new').data.subject, '', 'another kind starts afresh');

  const st = f('ensureEdit')('quote', 'q1');
  assert.deepEqual([st.isNew, st.baseAt, st.data.extra.keep], [false, '2026-04-01T00:00:00.000Z', 1]);
  st.data.extra.keep = 2;
  assert.equal(page.run('S.quotes[0].extra.keep'), 1, 'the stored record is untouched');
  assert.equal(f('ensureEdit')('quote', 'q1'), st, 'the open copy is kept');
  assert.equal(f('ensureEdit')('invoice', 'i1').baseAt, '');
  assert.equal(f('ensureEdit')('quote', 'nope'), null);
});

test('edLine reads typed amounts and takes an item by its exact name', () => {
  page.set('PENDING_CUST', 'c2');
  f('ensureEdit')('invoice', 'new');
  const line = () => plain(page.run('EDIT.data.lines[0]'));
  for (const [text, want] of [['１２０００円', 12000], ['¥12,000', 12000], ['１２，０００', 0], ['abc', 0], ['', 0]]) {
    f('edLine')(0, 'price', text);
    assert.equal(line().price, want, text);
  }
  // An absurd amount is refused with a message; the line keeps what it had.
  const told = [];
  const realToast = f('toast');
  page.set('toast', (msg, type) => told.push([msg, type]));
  f('edLine')(0, 'price', '5000');
  for (const text of ['12345678901234567890', '1,000,000,000,000', '-1000000000000']) {
    f('edLine')(0, 'price', text);
    assert.equal(line().price, 5000, text);
  }
  f('edLine')(0, 'qty', '１０００００００００００００');
  f('edLine')(0, 'price', '999,999,999,999');
  assert.deepEqual([line().qty, line().price], [1, 999999999999]);
  page.set('toast', realToast);
  assert.deepEqual(told, Array(4).fill(['金額・数量は 999,999,999,999 までです', 'err']));

  f('edLine')(0, 'price', '620,000');
  f('edLine')(0, 'qty', '10.752');
  assert.equal(f('lineAmount')(page.run('EDIT.data.lines[0]')), 6666240);
  f('edLine')(0, 'rate', '0');
  assert.equal(line().rate, 0);

  f('edLine')(0, 'name', 'LEDスクリーン');
  assert.deepEqual(
    (({ itemId, spec, unit, rate, cat, price }) => ({ itemId, spec, unit, rate, cat, price }))(line()),
    { itemId: 'it1', spec: 'P2.5', unit: '㎡', rate: 10, cat: 'LEDスクリーン', price: 150000 },
    'the first item of that name, at the price remembered for the customer',
  );
  f('edLine')(0, 'name', 'LEDスクリーン 特注');
  assert.deepEqual([line().name, line().itemId, line().price], ['LEDスクリーン 特注', 'it1', 150000], 'no match keeps the rest');
  f('edLine')(0, 'name', '弁当');
  assert.deepEqual([line().rate, line().price], [8, 800]);
});

test('the line list never ends up empty', () => {
  f('ensureEdit')('quote', 'new');
  f('addFromItem')('it3');
  assert.deepEqual(plain(page.run('EDIT.data.lines.map((l) => [l.name, l.qty, l.price, l.rate])')), [['', 1, 0, 10], ['弁当', 1, 800, 8]]);
  f('delLine')(0);
  f('delLine')(0);
  const lines = plain(page.run('EDIT.data.lines'));
  assert.equal(lines.length, 1);
  assert.equal(lines[0].name, '');
});
