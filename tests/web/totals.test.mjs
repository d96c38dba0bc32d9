// Line amounts, tax per rate, document totals, frozen snapshots, receipts.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { loadPage, plain } from './load.mjs';

const page = loadPage({ now: '2026-04-15' });
const f = (name) => page.run(name);

const WORKED = [
  { qty: 3, price: 1980, rate: 10 },
  { qty: 2, price: 1234, rate: 8, disc: 100 },
  { qty: 1, price: 5000, rate: 0 },
];

test('the worked totals example in every rounding mode', () => {
  const common = { subs: { 10: 5940, 8: 2368, 0: 5000 }, subtotal: 13308, discTotal: 100, has8: true, has0: true };
  const cases = [
    ['floor', { 10: 594, 8: 189, 0: 0 }, 783, 14091],
    ['round', { 10: 594, 8: 189, 0: 0 }, 783, 14091],
    ['ceil', { 10: 594, 8: 190, 0: 0 }, 784, 14092],
    [undefined, { 10: 594, 8: 189, 0: 0 }, 783, 14091],
    ['bogus', { 10: 594, 8: 189, 0: 0 }, 783, 14091],
  ];
  for (const [mode, tax, taxTotal, total] of cases) {
    const t = plain(f('calcTotals')(WORKED, mode));
    assert.deepEqual(t, { ...common, tax, taxTotal, total }, `mode ${mode}`);
  }
});

test('one line of 1,235 at 10 % in every mode; tax of 0 yen is 0', () => {
  const line = [{ qty: 1, price: 1235, rate: 10 }];
  for (const [mode, tax] of [['floor', 123], ['round', 124], ['ceil', 124]]) {
    assert.equal(f('calcTotals')(line, mode).tax[10], tax, mode);
    assert.equal(f('calcTotals')([], mode).total, 0);
    assert.equal(f('calcTotals')([{ qty: 0, price: 5, rate: 8 }], mode).tax[8], 0);
  }
});

test('line amounts: rounding, discounts, never negative', () => {
  const lineAmount = f('lineAmount');
  const lineDiscount = f('lineDiscount');
  const cases = [
    [{ qty: 1.5, price: 333 }, 500],
    [{ qty: 2, price: 500, disc: 1500 }, 0],
    [{ qty: 1, price: -100 }, 0],
    [{ qty: '２', price: '¥1,000', disc: '100円' }, 1900],
    [{ qty: 4.35, price: 100 }, 435],
    [{ qty: 0.5, price: 1 }, 1],
    [{ qty: '', price: 100 }, 0],
    [{}, 0],
  ];
  for (const [line, want] of cases) assert.equal(lineAmount(line), want, JSON.stringify(line));
  assert.equal(lineDiscount({ disc: -50 }), 0);
  assert.equal(lineDiscount({ disc: '1,500' }), 1500);
  assert.equal(lineDiscount({}), 0);
});

test('a rate of 5, an empty or a missing rate counts as 10 %', () => {
  for (const rate of [5, '', null, undefined, 'x', '10']) {
    const t = f('calcTotals')([{ qty: 1, price: 1000, rate }], 'floor');
    assert.equal(t.subs[10], 1000, `rate ${JSON.stringify(rate)}`);
    assert.equal(t.tax[10], 100);
  }
  assert.equal(f('calcTotals')([{ qty: 1, price: 1000, rate: '8' }]).subs[8], 1000);
  assert.equal(f('calcTotals')([{ qty: 1, price: 1000, rate: '0' }]).subs[0], 1000);
});

test('roundTax modes', () => {
  const roundTax = f('roundTax');
  for (const [x, mode, want] of [[189.44, 'floor', 189], [189.44, 'ceil', 190], [189.5, 'round', 190],
    [189.49, 'round', 189], [189.5, 'other', 189], [123, 'ceil', 123]]) {
    assert.equal(roundTax(x, mode), want, `${x} ${mode}`);
  }
});

test('docTotals keeps a frozen snapshot; without one it computes with the company rounding', () => {
  page.set('S', { company: { rounding: 'ceil' }, invoices: [], payments: [] });
  const doc = { date: '2026-04-01', lines: structuredClone(WORKED) };
  const live = plain(f('docTotals')(doc));
  assert.equal(live.total, 14092);
  assert.equal(live.locked, false);
  const snap = plain(f('snapshotDocTotals')(doc));
  assert.deepEqual(snap, {
    subs: { 10: 5940, 8: 2368, 0: 5000 }, tax: { 10: 594, 8: 190, 0: 0 }, subtotal: 13308, taxTotal: 784,
    total: 14092, rounding: 'ceil', snapshotAt: f('nowStamp')(),
  });
  // Lines and company rounding change elsewhere: the snapshot figures stay.
  doc.lines.push({ qty: 1, price: 99999, rate: 10 });
  page.run('S.company.rounding = "floor"');
  const locked = plain(f('docTotals')(doc));
  assert.equal(locked.total, 14092);
  assert.equal(locked.locked, true);
  assert.equal(locked.rounding, 'ceil');
  assert.equal(locked.discTotal, 0);
  assert.equal(locked.has8, true);
  // A snapshot whose total is not a number is recomputed.
  doc.totals.total = '14092';
  assert.equal(f('docTotals')(doc).locked, false);
  assert.equal(f('docTotals')(doc).total, 124089);
  // snapshotDocTotals discards the earlier snapshot and freezes the current lines.
  f('snapshotDocTotals')(doc);
  assert.equal(f('docTotals')(doc).total, 124089);
  assert.equal(doc.totals.rounding, 'floor');
});

test('receiptTax splits a tax-inclusive amount at 10 %', () => {
  const cases = [[140800, 128000, 12800], [10000, 9091, 909], [0, 0, 0], [1, 1, 0], [55000, 50000, 5000], ['¥11,000', 10000, 1000]];
  for (const [amount, net, tax] of cases) {
    const r = f('receiptTax')(amount);
    assert.equal(r.net, net, `net of ${amount}`);
    assert.equal(r.tax, tax, `tax of ${amount}`);
    assert.equal(r.rate, 10);
  }
});
