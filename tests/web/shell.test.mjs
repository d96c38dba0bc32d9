// Route parsing and the audit entry.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { loadPage, plain } from './load.mjs';

const page = loadPage({ now: '2026-04-15T10:00' });

test('fragments map to routes and their menu entry', () => {
  const cases = [
    ['', { p: 'dashboard', a: '', b: '' }, 'dashboard'],
    ['#/', { p: 'dashboard', a: '', b: '' }, 'dashboard'],
    ['#/invoices', { p: 'invoices', a: '', b: '' }, 'invoices'],
    ['#/quotes/view/q1', { p: 'quote-view', a: 'q1', b: '' }, 'quotes'],
    ['#/quote-view/q1', { p: 'quote-view', a: 'q1', b: '' }, 'quotes'],
    ['#/invoices/edit/i_9', { p: 'invoice-edit', a: 'i_9', b: '' }, 'invoices'],
    ['#/delivery-edit/new', { p: 'delivery-edit', a: 'new', b: '' }, 'deliveries'],
    ['#/customers/view/c1', { p: 'customer-view', a: 'c1', b: '' }, 'customers'],
    ['#/receipts/edit/r1', { p: 'receipts', a: 'edit', b: 'r1' }, 'receipts'],
    ['#/nowhere/x', { p: 'nowhere', a: 'x', b: '' }, 'dashboard'],
  ];
  for (const [hash, route, menu] of cases) {
    const r = plain(page.run('(h) => normalizeRoute(parseHash(h))')(hash));
    assert.deepEqual(r, route, hash);
    assert.equal(page.run('menuRouteOf')(r.p), menu, hash);
  }
});

test('every menu route and detail route names a view function', () => {
  const views = plain(page.run('ROUTE_VIEWS'));
  for (const m of plain(page.run('MENU_DEFS'))) assert.ok(views[m.route], m.route);
  for (const r of Object.keys(plain(page.run('DETAIL_ROUTES')))) assert.ok(views[r], r);
  assert.equal(plain(page.run('MENU_DEFS')).length, 19);
});

test('audit entries: defaults, the system user, and at most 5,000 kept', () => {
  page.set('S', { auditLog: 'not a list' });
  const logAct = page.run('logAct');
  logAct('', 'first');
  let log = plain(page.run('S.auditLog'));
  assert.equal(log.length, 1);
  assert.match(log[0].id, /^al_/);
  const { prev, hash, ...fields } = log[0];
  assert.deepEqual({ ...fields, id: '' }, { id: '', at: new Date(2026, 3, 15, 10).toISOString(), user: 'system', kind: 'update', msg: 'first' });
  assert.equal(prev, '');
  assert.match(hash, /^[0-9a-f]{64}$/);

  page.run('S.auditLog = Array.from({ length: 5000 }, (_, i) => ({ id: "old" + i }))');
  logAct('create', 'newest');
  log = plain(page.run('S.auditLog'));
  assert.equal(log.length, 5000);
  assert.equal(log[0].id, 'old1', 'the oldest goes first');
  assert.equal(log[4999].msg, 'newest');

  page.set('S', null);
  assert.doesNotThrow(() => logAct('update', 'no document'));
});
