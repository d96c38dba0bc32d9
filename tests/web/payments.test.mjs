// Invoice states after payments, as every screen shows them: the status, the open
// rest, ageing, the list's overdue and overpaid marks, and the open-receivables total.
// Also the templates' worked totals.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { loadPage } from './load.mjs';

const page = loadPage({ now: '2026-04-15' });
const f = (name) => page.run(name);

/** An invoice of the given total (one exempt line), dated and due long ago. */
const inv = (id, total) => ({ id, no: 'B-' + id, date: '2025-12-01', due: '2025-12-31', lines: [{ qty: 1, price: total, rate: 0 }] });

// total, payments, status, rest, overpaid
const CASES = [
  [10000, [], 'unpaid', 10000, 0],
  [10000, [3000], 'partial', 7000, 0],
  [10000, [3000, 6998], 'partial', 2, 0],
  [10000, [9999], 'paid', 0, 0], // the yen of tolerance: paid, nothing owed
  [10000, [5000, 4999], 'paid', 0, 0],
  [10000, [10000], 'paid', 0, 0],
  [10000, [6000, 7000], 'paid', 0, 3000], // more than the rest: kept in full, overpaid
  [1, [], 'unpaid', 1, 0],
];

function load() {
  const invoices = CASES.map(([total], k) => inv('i' + k, total));
  const payments = CASES.flatMap(([, amounts], k) => amounts.map((amount, j) => ({ id: `p${k}_${j}`, invoiceId: 'i' + k, amount })));
  page.set('S', { company: {}, customers: [], invoices, payments });
  page.set('FILTERS', { invoices: {} });
}

test('status, rest, ageing and overpayment agree for each invoice', () => {
  load();
  CASES.forEach(([total, amounts, status, rest, over], k) => {
    const i = page.run(`S.invoices[${k}]`);
    const what = `${total} paid ${amounts.join('+') || 'nothing'}`;
    assert.equal(f('invoiceStatus')(i), status, what);
    assert.equal(f('invoiceRest')(i), rest, what);
    assert.equal(f('invoiceOverpaid')(i), over, what);
    // Four months old: aged exactly while something is owed.
    assert.equal(f('agingInfo')(i) != null, rest > 0, what);
  });
});

test('a paid invoice is never shown as overdue; an overpaid one says so', () => {
  load();
  const html = f('invoiceListHTML')();
  const rows = html.split('<tr').filter((r) => r.includes('openInvoice'));
  assert.equal(rows.length, CASES.length);
  for (const [k, [, amounts, status, , over]] of CASES.entries()) {
    const row = rows.find((r) => r.includes(`data-id="i${k}"`));
    assert.equal(row.includes('支払期限超過'), status !== 'paid', `i${k} ${amounts}`);
    assert.equal(row.includes('data-act="addPayment"'), status !== 'paid', `i${k} ${amounts}`);
    assert.equal(row.includes('過入金'), over > 0, `i${k} ${amounts}`);
  }
});

test('open receivables are the rests of the invoices not counted as paid', () => {
  load();
  const byStatus = CASES.filter(([, , status]) => status !== 'paid').reduce((s, [, , , rest]) => s + rest, 0);
  assert.equal(f('outstanding')(), byStatus);
  assert.equal(byStatus, 10000 + 7000 + 2 + 1);
});

test('the templates\' worked totals', () => {
  const total = (id) => f('tplTotal')(f('tplById')(id));
  assert.equal(total('led'), 9037864);
  assert.equal(total('ktv'), 1820500);
  assert.equal(f('tplById')('nope'), null);
  // Each template's note has nine numbered lines; its terms state the validity it gives.
  for (const id of ['led', 'ktv']) {
    const t = f('tplById')(id);
    assert.equal(t.note.split('\n').length, 9);
    assert.match(t.terms, new RegExp(`有効期限：見積日より${t.validDays}日`));
  }
});
