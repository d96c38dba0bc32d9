// Invoice payment state, aging, outstanding and monthly aggregates.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { loadPage, plain } from './load.mjs';

const page = loadPage({ now: '2026-04-15' });
const f = (name) => page.run(name);

/** An invoice of a given total (one exempt line, so the total is the price). */
const inv = (id, total, date = '2026-04-01') => ({ id, date, lines: [{ qty: 1, price: total, rate: 0 }] });

test('payment state with one yen of tolerance', () => {
  const cases = [
    [[], 'unpaid'], [[0], 'unpaid'], [[-5], 'unpaid'], [[9998], 'partial'], [[9999], 'paid'],
    [[10000], 'paid'], [[12000], 'paid'], [[5000, 4999], 'paid'], [['5,000', '4,998'], 'partial'], [[1], 'partial'],
  ];
  for (const [amounts, want] of cases) {
    page.set('S', {
      company: {}, invoices: [inv('i1', 10000)],
      payments: [...amounts.map((amount, k) => ({ id: 'p' + k, invoiceId: 'i1', amount })), { id: 'px', invoiceId: 'i2', amount: 10000 }],
    });
    const i = page.run('S.invoices[0]');
    assert.equal(f('invoiceStatus')(i), want, `paid ${amounts.join('+')}`);
    assert.equal(f('invoicePaid')(i), amounts.reduce((a, b) => a + f('parseNum')(b), 0));
  }
});

test('a stored status is not consulted', () => {
  page.set('S', { company: {}, invoices: [{ ...inv('i1', 500), status: 'paid' }], payments: [] });
  assert.equal(f('invoiceStatus')(page.run('S.invoices[0]')), 'unpaid');
});

test('aging boundaries count from the invoice date', () => {
  const cases = [
    [0, null], [30, null], [31, 'b-amber'], [60, 'b-amber'], [61, 'b-orange'], [90, 'b-orange'], [91, 'b-red'], [400, 'b-red'],
  ];
  for (const [days, cls] of cases) {
    const date = f('addDays')('2026-04-15', -days);
    page.set('S', { company: {}, invoices: [{ ...inv('i1', 1000, date), due: '2026-12-31' }], payments: [] });
    const a = plain(f('agingInfo')(page.run('S.invoices[0]')));
    if (cls == null) assert.equal(a, null, `${days} days`);
    else assert.deepEqual(a, { days, label: `滞留${days}日`, cls }, `${days} days`);
  }
  // Nothing open: no aging, however old.
  page.set('S', { company: {}, invoices: [inv('i1', 1000, '2025-01-01')], payments: [{ id: 'p', invoiceId: 'i1', amount: 1000 }] });
  assert.equal(f('agingInfo')(page.run('S.invoices[0]')), null);
});

test('outstanding sums the open rests, never below 0 per invoice', () => {
  page.set('S', {
    company: {},
    invoices: [inv('i1', 10000), inv('i2', 5000), inv('i3', 3000)],
    payments: [
      { id: 'p1', invoiceId: 'i1', amount: 4000 }, { id: 'p2', invoiceId: 'i2', amount: 9000 },
      { id: 'p3', invoiceId: '', amount: 777 },
    ],
  });
  assert.equal(f('outstanding')(), 6000 + 0 + 3000);
});

test('this month\'s documents and the monthly sales series', () => {
  page.set('S', {
    company: { rounding: 'floor' },
    quotes: [{ id: 'q1', date: '2026-04-02' }, { id: 'q2', date: '2026-03-31' }, { id: 'q3', date: '2026-04-15' }],
    invoices: [
      { id: 'i1', date: '2026-04-03', lines: [{ qty: 1, price: 1000, rate: 10 }] },
      { id: 'i2', date: '2026-02-10', lines: [{ qty: 2, price: 1000, rate: 8 }] },
      { id: 'i3', date: '2025-11-30', totals: { subs: { 10: 1, 8: 0, 0: 0 }, tax: { 10: 0, 8: 0, 0: 0 }, subtotal: 1, taxTotal: 0, total: 999 } },
      { id: 'i4', date: '2025-10-31', lines: [{ qty: 1, price: 50, rate: 0 }] },
    ],
    payments: [
      { id: 'p1', date: '2026-04-10', invoiceId: 'i2', amount: 2160 }, { id: 'p2', date: '2026-04-01', invoiceId: '', amount: '1,000' },
      { id: 'p3', date: '2025-12-01', invoiceId: 'i3', amount: 999 },
    ],
  });
  assert.deepEqual(plain(f('quotesThisMonth')()).map((q) => q.id), ['q1', 'q3']);
  assert.deepEqual(plain(f('invoicesThisMonth')()).map((q) => q.id), ['i1']);
  assert.deepEqual(plain(f('monthlySales')(6)), [
    { m: '2025-11', label: '11月', inv: 999, paid: 0 },
    { m: '2025-12', label: '12月', inv: 0, paid: 999 },
    { m: '2026-01', label: '1月', inv: 0, paid: 0 },
    { m: '2026-02', label: '2月', inv: 2160, paid: 0 },
    { m: '2026-03', label: '3月', inv: 0, paid: 0 },
    { m: '2026-04', label: '4月', inv: 1100, paid: 3160 },
  ]);
  // On the 31st, "one month back" is clamped, never skipping a month.
  page.setNow('2026-03-31');
  assert.deepEqual(plain(f('monthlySales')(3)).map((e) => e.m), ['2026-01', '2026-02', '2026-03']);
  page.setNow('2026-04-15');
});
