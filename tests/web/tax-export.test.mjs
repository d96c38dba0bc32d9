// The tax accountant's month: journal rows, the tax summary of a hand-computed month
// and the sales per customer.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { loadPage, plain } from './load.mjs';

const page = loadPage({ now: '2026-11-20' });
const f = (name) => page.run(name);
const line = (price, rate, qty = 1) => ({ name: 'x', qty, price, rate });

function doc(over) {
  page.set('S', page.run('migrate')(JSON.parse(JSON.stringify({
    company: { rounding: 'floor' }, meta: {},
    customers: [{ id: 'c1', name: '港商事' }, { id: 'c2', name: '山田, "本店"' }], invoices: [], payments: [], ...over,
  }))));
}

// A November of three invoices and three payments, worked by hand:
// i1 10 %: 100,000 + 10,000 tax; i2 8 %: 3,333 + 266 tax; i3 mixed 10 % 500 / exempt 700 → 50 tax.
const november = {
  invoices: [
    { id: 'i0', no: 'B-10', date: '2026-10-30', customerId: 'c2', lines: [line(1000, 10)] },
    { id: 'i1', no: 'B-1', date: '2026-11-02', customerId: 'c1', subject: '工事', lines: [line(100000, 10)] },
    { id: 'i2', no: 'B-2', date: '2026-11-01', customerId: 'c1', lines: [line(3333, 8)] },
    { id: 'i3', no: 'B-3', date: '2026-11-05', customerId: 'gone', lines: [line(500, 10), line(700, 0)] },
  ],
  payments: [
    { id: 'p1', invoiceId: 'i1', date: '2026-11-10', amount: 50000, method: '銀行振込' },
    { id: 'p2', invoiceId: 'i0', date: '2026-11-11', amount: 1100, method: '現金' },
    { id: 'p3', date: '2026-11-12', amount: 2200, method: '銀行振込' },
    { id: 'p4', invoiceId: 'i1', date: '2026-10-31', amount: 99, method: '銀行振込' },
  ],
};

test('summary of a hand-computed month', () => {
  doc(november);
  const s = plain(f('taxStats')('2026-11'));
  assert.deepEqual([s.s10, s.t10, s.s8, s.t8, s.s0, s.tot, s.invoices.length], [100500, 10050, 3333, 266, 700, 114849, 3]);
  assert.deepEqual([s.paid, s.payCount, s.taxTotal, s.net], [53300, 3, 10316, 104533]);
});

test('journal rows: numbered within the month, no 0-yen row for a rate the invoice lacks', () => {
  doc(november);
  const rows = plain(f('taxEntries')('2026-11')).map((e) => [e.v, e.dr, e.drAmt, e.cr, e.crAmt, e.tax]);
  assert.deepEqual(rows, [
    ['S001', '売掛金', 3599, '売上高（軽減8%）', 3333, '課税売上8%'],
    ['S001', '', '', '仮受消費税（軽減）', 266, '対象外'],
    ['S002', '売掛金', 110000, '売上高', 100000, '課税売上10%'],
    ['S002', '', '', '仮受消費税', 10000, '対象外'],
    ['S003', '売掛金', 1250, '売上高', 500, '課税売上10%'],
    ['S003', '', '', '非課税売上', 700, '非課税売上'],
    ['S003', '', '', '仮受消費税', 50, '対象外'],
    ['P001', '普通預金', 50000, '売掛金', 50000, '対象外'],
    ['P002', '現金', 1100, '売掛金', 1100, '対象外'],
    ['P003', '普通預金', 2200, '売上高', 2000, '課税売上10%'],
    ['P003', '', '', '仮受消費税', 200, '対象外'],
  ]);
});

test('sales per customer: every receipt of the month counted, the last column says what it holds', () => {
  doc(november);
  const rows = plain(f('taxCustomerRows')('2026-11')).map((g) => [g.name, g.count, g.total, g.paid]);
  assert.deepEqual(rows, [
    ['港商事', 2, 113599, 50000],
    ['（得意先なし）', 1, 1250, 0],
    ['山田, "本店"', 0, 0, 1100],
    ['（請求書なしの入金）', 0, 0, 2200],
  ]);
  assert.equal(rows.reduce((s, r) => s + r[3], 0), plain(f('taxStats')('2026-11')).paid);
});

test('an emptied month input means the current month', () => {
  page.set('TAX_MONTH', '');
  assert.equal(f('taxMonthSel')(), '2026-11');
});
