// Look-ups by id, document numbers and equipment codes.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { loadPage } from './load.mjs';

const page = loadPage({ now: '2026-04-15' });
const f = (name) => page.run(name);
const doc = (no) => ({ id: 'x' + Math.random(), no });

function withS(s) {
  page.set('S', { company: { noPrefix: { quote: 'Q', invoice: 'B', receipt: 'R', delivery: 'N', equip: 'EQ' } }, ...s });
}

test('nextNo: first of the month, gaps, other months and prefixes', () => {
  const cases = [
    [[], 'B-202604-001'],
    [['B-202604-001', 'B-202604-007'], 'B-202604-008'],
    [['B-202603-041', 'B-202605-002'], 'B-202604-001'],
    [['X-202604-009', 'BB-202604-010'], 'B-202604-001'],
    [['B-202604-001', 'B-202604-1000'], 'B-202604-1001'],
    [['B-202604-999'], 'B-202604-1000'],
    [['B-202604-012abc', 'B-202604-xyz'], 'B-202604-013'],
  ];
  for (const [nos, want] of cases) {
    withS({ invoices: nos.map(doc) });
    assert.equal(f('nextNo')('invoice'), want, nos.join(','));
  }
});

test('nextNo follows the current month, not a document date', () => {
  withS({ quotes: [doc('Q-202604-003')] });
  assert.equal(f('nextNo')('quote'), 'Q-202604-004');
  page.setNow('2026-05-01T00:10');
  assert.equal(f('nextNo')('quote'), 'Q-202605-001');
  page.setNow('2026-12-31T23:50');
  assert.equal(f('nextNo')('quote'), 'Q-202612-001');
  page.setNow('2027-01-01T08:00');
  assert.equal(f('nextNo')('quote'), 'Q-202701-001');
  page.setNow('2026-04-15');
});

test('nextNo uses each kind\'s collection and prefix, with defaults for empty prefixes', () => {
  page.set('S', {
    company: { noPrefix: { quote: 'MQ', invoice: '', receipt: 'RC', delivery: '' } },
    quotes: [doc('MQ-202604-002')], invoices: [doc('B-202604-004')],
    receipts: [doc('RC-202604-010')], deliveries: [doc('N-202604-001')],
  });
  assert.equal(f('nextNo')('quote'), 'MQ-202604-003');
  assert.equal(f('nextNo')('invoice'), 'B-202604-005');
  assert.equal(f('nextNo')('receipt'), 'RC-202604-011');
  assert.equal(f('nextNo')('delivery'), 'N-202604-002');
  page.set('S', { company: {} });
  assert.equal(f('nextNo')('delivery'), 'N-202604-001');
  // Deleting the highest makes its number the next one again.
  withS({ receipts: [doc('R-202604-001'), doc('R-202604-002')] });
  page.run('S.receipts.pop()');
  assert.equal(f('nextNo')('receipt'), 'R-202604-002');
});

test('nextEqCode: largest trailing number of any code, no month', () => {
  const cases = [
    [[], 'EQ-001'], [['EQ-005', 'EQ-002'], 'EQ-006'], [['OLD-099', 'EQ-005'], 'EQ-100'],
    [['EQ-999'], 'EQ-1000'], [['abc', ''], 'EQ-001'], [['EQ-7x'], 'EQ-001'],
  ];
  for (const [codes, want] of cases) {
    withS({ equipment: codes.map((code) => ({ id: code, code })) });
    assert.equal(f('nextEqCode')(), want, codes.join(','));
  }
  page.set('S', { company: { noPrefix: { equip: 'KIKI' } }, equipment: [{ id: 'e', code: 'EQ-010' }] });
  assert.equal(f('nextEqCode')(), 'KIKI-011');
});

test('look-ups compare whole ids within one collection', () => {
  page.set('S', {
    customers: [{ id: 'c1', name: 'A' }, { id: 'c10', name: 'B' }, null],
    items: [{ id: 'it1' }], equipment: [{ id: 'e1' }], quotes: [{ id: 'q1' }], invoices: [{ id: 'i1' }],
    deliveries: [{ id: 'd1' }], receipts: [{ id: 'r1' }],
  });
  assert.equal(f('custOf')('c10').name, 'B');
  assert.equal(f('custOf')('c'), null);
  assert.equal(f('custOf')(''), null);
  assert.equal(f('custOf')(undefined), null);
  assert.equal(f('itemOf')('it1').id, 'it1');
  assert.equal(f('eqOf')('e1').id, 'e1');
  assert.equal(f('quoteOf')('q1').id, 'q1');
  assert.equal(f('invoiceOf')('q1'), null);
  assert.equal(f('deliveryOf')('d1').id, 'd1');
  assert.equal(f('receiptOf')('r1').id, 'r1');
  assert.equal(f('docListOf')('quote')[0].id, 'q1');
  assert.equal(f('docListOf')('invoice')[0].id, 'i1');
  assert.equal(f('docListOf')('delivery')[0].id, 'd1');
  assert.equal(f('docListOf')('anything')[0].id, 'r1');
  page.set('S', null);
  assert.equal(f('custOf')('c1'), null);
});
