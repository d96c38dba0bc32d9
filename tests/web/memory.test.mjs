// The customer memory (previous document, usual rate, remembered prices).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { loadPage } from './load.mjs';

const page = loadPage({ now: '2026-04-15' });
const f = (name) => page.run(name);
const L = (name, rate = 10) => ({ name, rate, qty: 1, price: 100 });

test('lastDocFor: latest date, named lines only, the excluded id left out, ties to the last added', () => {
  page.set('S', {
    quotes: [
      { id: 'q1', customerId: 'c1', date: '2026-04-01', lines: [L('A')] },
      { id: 'q2', customerId: 'c1', date: '2026-04-10', lines: [L('B')] },
      { id: 'q3', customerId: 'c1', date: '2026-04-12', lines: [L('  ')] },
      { id: 'q4', customerId: 'c2', date: '2026-04-14', lines: [L('C')] },
      { id: 'q5', customerId: 'c1', date: '2026-04-10', lines: [L('D')] },
    ],
    invoices: [],
  });
  assert.equal(f('lastDocFor')('quote', 'c1').id, 'q5');
  assert.equal(f('lastDocFor')('quote', 'c1', 'q5').id, 'q2');
  assert.equal(f('lastDocFor')('quote', 'c2').id, 'q4');
  assert.equal(f('lastDocFor')('quote', ''), null);
  assert.equal(f('lastDocFor')('invoice', 'c1'), null);
});

test('commonRate: most frequent rate of the customer\'s lines, ties to the lower rate', () => {
  const cases = [
    [[], 10], [[10, 8, 8], 8], [[10, 10, 8, 8], 8], [[0, 8], 0], [[0, 10, 10], 10], [[5, 5, 8], 10], [[0, 0, 8, 8, 10, 10], 0],
  ];
  for (const [rates, want] of cases) {
    const half = Math.ceil(rates.length / 2);
    page.set('S', {
      quotes: [{ id: 'q', customerId: 'c1', lines: rates.slice(0, half).map((r) => L('x', r)) }],
      invoices: [{ id: 'i', customerId: 'c1', lines: [] }, { id: 'j', customerId: 'c2', lines: [L('y', 0), L('y', 0), L('y', 0)] }],
      deliveries: [{ id: 'd', customerId: 'c1', lines: rates.slice(half).map((r) => L('x', r)) }],
    });
    assert.equal(f('commonRate')('c1'), want, rates.join(','));
  }
  assert.equal(f('commonRate')(''), 10);
});

test('itemPriceFor and rememberPrice', () => {
  page.set('S', { items: [{ id: 'it1', price: 180000 }, { id: 'it2', price: 500, prices: { c9: 450 } }] });
  assert.equal(f('itemPriceFor')('it1', 'c1'), 180000);
  assert.equal(f('itemPriceFor')('nope', 'c1'), 0);
  f('rememberPrice')({ itemId: 'it1', price: '150,000' }, 'c1');
  assert.equal(f('itemPriceFor')('it1', 'c1'), 150000);
  assert.equal(f('itemPriceFor')('it1', 'c2'), 180000);
  assert.equal(f('itemPriceFor')('it1', ''), 180000);
  // Nothing is remembered without a customer, for a price of 0 or for an unknown item.
  f('rememberPrice')({ itemId: 'it1', price: 1 }, '');
  f('rememberPrice')({ itemId: 'it1', price: 0 }, 'c1');
  f('rememberPrice')({ itemId: 'zz', price: 5 }, 'c1');
  assert.equal(page.run('JSON.stringify(S.items[0].prices)'), '{"c1":150000}');
  assert.equal(f('itemPriceFor')('it2', 'c9'), 450);
  assert.equal(f('itemPriceFor')('it2', 'toString'), 500);
});
