// Report figures: units, the default period, win rate, gross profit, categories and
// the per-customer rows of a period.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { loadPage, plain } from './load.mjs';

const page = loadPage({ now: '2026-11-20' });
const f = (name) => page.run(name);
const line = (o) => ({ name: 'x', qty: 1, price: 0, rate: 10, ...o });

function doc(over) {
  page.set('S', page.run('migrate')(JSON.parse(JSON.stringify({ company: {}, meta: {}, invoices: [], payments: [], quotes: [], ...over }))));
  page.set('FILTERS', { reports: {} });
}

test('amounts in 万 and in yen', () => {
  const cases = [[1234567, '123.5万'], [1200000, '120万'], [1250000, '125万'], [0, '0万'], [-50000, '-5万']];
  page.set('RPT_WAN', true);
  for (const [v, want] of cases) assert.equal(f('fmtU')(v), want, String(v));
  page.set('RPT_WAN', false);
  assert.equal(f('fmtU')(1234567), '1,234,567');
});

test('period: the last twelve months by default, either end may be set', () => {
  doc({});
  assert.deepEqual(plain(f('reportPeriod')()), { from: '2025-12', to: '2026-11' });
  page.set('FILTERS', { reports: { from: '2026-03', to: '' } });
  assert.deepEqual(plain(f('reportPeriod')()), { from: '2026-03', to: '2026-11' });
  const p = { from: '2026-03', to: '2026-04' };
  assert.deepEqual(['2026-02-28', '2026-03-01', '2026-04-30', '2026-05-01'].map((d) => f('inReportPeriod')(d, p)), [false, true, true, false]);
});

test('win rate counts only decided quotes; gross profit and categories find items by id, then by name', () => {
  doc({
    quotes: ['won', 'won', 'won', 'lost', 'draft', 'sent'].map((status, i) => ({ id: 'q' + i, status })),
    items: [{ id: 'a', name: 'カメラ', cat: 'カメラ', cost: 600 }, { id: 'b', name: '配線', cat: '工事', cost: 0 }],
    invoices: [{ id: 'i1', date: '2026-11-01', lines: [
      line({ itemId: 'a', name: 'renamed', qty: 2, price: 1000 }),
      line({ name: '配線', qty: 1, price: 500 }),
      line({ name: '消えた品', qty: 1, price: 300 }),
      line({ name: 'x', cat: '保守', qty: 1, price: 200 }),
    ] }],
  });
  assert.deepEqual(plain(f('quoteWinRate')()), { won: 3, decided: 4, rate: 75 });
  assert.deepEqual(plain(f('grossProfit')()), { sales: 3000, cost: 1200, gross: 1800, rate: 60, missing: 3 });
  assert.deepEqual(plain(f('salesByCategory')()), [
    { cat: 'カメラ', amount: 2000 }, { cat: '工事', amount: 500 }, { cat: 'その他', amount: 300 }, { cat: '保守', amount: 200 },
  ]);
});

test('an invoice of the period paid in a later month counts as paid in the period block', () => {
  doc({
    customers: [{ id: 'c1', name: '港商事' }],
    invoices: [
      { id: 'i1', date: '2026-10-05', customerId: 'c1', lines: [line({ price: 1000 })] },
      { id: 'i2', date: '2026-11-05', customerId: 'c1', lines: [line({ price: 2000 })] },
      { id: 'i3', date: '2026-09-05', lines: [line({ price: 500 })] },
    ],
    payments: [{ id: 'p1', invoiceId: 'i1', date: '2026-11-02', amount: 1100 }],
  });
  const p = { from: '2026-10', to: '2026-11' };
  assert.deepEqual(plain(f('reportCustomerRows')(p)), [{ name: '港商事', count: 2, total: 3300, paid: 1100 }]);
  const recon = plain(f('reportReconRows')(p)).map((r) => [r.inv.id, r.rest]);
  assert.deepEqual(recon, [['i2', 2200], ['i1', 0]]);
});

test('the period\'s customer table draws its first rows, and its sum row counts every customer', () => {
  const step = page.run('OB_CONFIG.listRows');
  const n = step + 2;
  const ids = Array.from({ length: n }, (_, i) => 'c' + String(i).padStart(3, '0'));
  doc({
    customers: ids.map((id) => ({ id, name: '客' + id })),
    // the larger the total, the earlier the row: c000 has the most
    invoices: ids.map((customerId, i) => ({ id: 'i' + i, date: '2026-11-05', customerId, lines: [line({ price: 1000 * (n - i) })] })),
  });
  const names = (html) => [...html.matchAll(/<tr><td>客(c\d+)<\/td>/g)].map((m) => m[1]);
  const html = f('reportCustListHTML')();
  assert.deepEqual(names(html), ids.slice(0, step));
  const sum = (n * (n + 1)) / 2 * 1100;
  assert.match(html, new RegExp(`<td>合計</td><td class="num">${n}</td><td class="num">¥${sum.toLocaleString('en-US')}</td>`));
  assert.match(html, new RegExp(`ほかに 2件あります（全 ${n}件）`));
  page.set('FILTERS', { reports: {}, reportCust: { shown: 2 * step } });
  const all = f('reportCustListHTML')();
  assert.deepEqual(names(all), ids);
  assert.doesNotMatch(all, /ほかに/);
});
