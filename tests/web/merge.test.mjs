// Merging another device's backup, its undo, and the data diagnosis, in standalone
// mode (the document and the pre-merge copy in this browser's storage).
import assert from 'node:assert/strict';
import { beforeEach, test } from 'node:test';
import { loadPage, plain } from './load.mjs';

function fakeStorage() {
  const m = new Map();
  return {
    full: false,
    getItem: (k) => (m.has(k) ? m.get(k) : null),
    setItem(k, v) { if (this.full && k !== 'orbela_biz_suite_v1') throw new Error('QuotaExceededError'); m.set(k, String(v)); },
    removeItem(k) { m.delete(k); },
  };
}

const storage = fakeStorage();
const toasts = [];
const page = loadPage({ now: '2026-04-15', globals: { localStorage: storage } });
page.set('toast', (msg, type) => toasts.push([type, msg]));
page.set('render', () => {});
page.set('confirmModal', (title, msg, op) => op());
const f = (name) => page.run(name);

const doc = (over) => page.run('migrate')(JSON.parse(JSON.stringify({
  company: { name: 'ORBELA' }, meta: {},
  customers: [{ id: 'c1', name: '港商事' }],
  invoices: [{ id: 'i1', no: 'INV-202604-001', customerId: 'c1', lines: [], stockApplied: true, stockAppliedLines: [{ itemId: 'it1', qty: 1 }] }],
  ...over,
})));

beforeEach(() => {
  toasts.length = 0;
  storage.full = false;
  storage.removeItem('orbela_pre_import_v1');
  storage.removeItem('orbela_pre_import_info_v1');
  page.set('S', doc({}));
});

test('refusals leave the document as it was', () => {
  const before = JSON.stringify(page.run('S'));
  for (const incoming of [[1, 2], null, 'text', { invoices: [] }, { invoices: {}, customers: [] }]) {
    assert.equal(f('mergeImport')(incoming), false);
    assert.deepEqual(toasts.pop(), ['err', 'バックアップJSONの形式ではありません']);
  }
  assert.equal(JSON.stringify(page.run('S')), before);
});

test('merging: own records win, new ones are appended without stock flags, number collisions are reported', () => {
  const own = JSON.parse(JSON.stringify(page.run('S')));
  const incoming = {
    customers: [{ id: 'c1', name: 'changed elsewhere' }, { id: 'c2', name: '新規' }, { id: 'c2', name: 'again' }, {}],
    invoices: [
      { id: 'i2', no: 'INV-202604-001', customerId: 'c2', lines: [], stockApplied: true, stockAppliedLines: [{ itemId: 'it1', qty: 3 }] },
      { id: 'i3', no: 'INV-202604-002', customerId: 'c2', lines: [] },
    ],
  };
  assert.equal(f('mergeImport')(incoming), true);
  const S = plain(page.run('S'));
  assert.deepEqual(S.customers.map((c) => c.name), ['港商事', '新規']);
  assert.deepEqual(S.invoices.map((i) => i.id), ['i1', 'i2', 'i3']);
  assert.equal(S.invoices[0].stockApplied, true, 'this device keeps its own booking');
  assert.equal(S.invoices[1].stockApplied, undefined);
  assert.equal(S.invoices[1].stockAppliedLines, undefined);
  assert.equal(S.meta.lastMerge, '2026-04-15');
  assert.deepEqual(toasts[0], ['ok', '統合しました：追加 3件／重複 2件は端末側を優先']);
  assert.match(toasts[1][1], /番号が重複している書類があります：INV-202604-001/);
  // Merging this device's own backup adds nothing; a backup without bank rows leaves them alone.
  page.set('S', doc({ bank: [{ id: 'b1', status: 'pending' }] }));
  toasts.length = 0;
  f('mergeImport')(JSON.parse(JSON.stringify(own)));
  assert.match(toasts[0][1], /追加 0件/);
  assert.deepEqual(plain(page.run('S.bank')), [{ id: 'b1', status: 'pending' }]);
});

test('undo gives back exactly the document from before, only until the next change', () => {
  const before = JSON.stringify(page.run('S'));
  f('mergeImport')({ customers: [{ id: 'c9', name: 'x' }], invoices: [] });
  assert.equal(f('canUndoMerge')(), true);
  f('undoMerge')();
  const after = plain(page.run('S'));
  const was = JSON.parse(before);
  delete after.meta.updatedAt;
  delete was.meta.updatedAt;
  assert.deepEqual(after, was);
  assert.deepEqual(toasts.pop(), ['ok', '統合前に戻しました']);
  // A later ordinary save ends the offer.
  f('mergeImport')({ customers: [{ id: 'c9', name: 'x' }], invoices: [] });
  page.run('S.customers[0].name = "edited"');
  page.run("S.meta.updatedAt = '2026-04-15T09:00:00.000Z'");
  assert.equal(f('canUndoMerge')(), false);
  toasts.length = 0;
  f('undoMerge')();
  assert.deepEqual(toasts, [['err', '取り消せるデータがありません']]);
  assert.equal(page.run('S.customers[0].name'), 'edited');
});

test('no copy, no merge: a full storage refuses the merge', () => {
  storage.full = true;
  const before = JSON.stringify(page.run('S'));
  assert.equal(f('mergeImport')({ customers: [{ id: 'c9' }], invoices: [] }), false);
  assert.equal(JSON.stringify(page.run('S')), before);
  assert.equal(toasts.pop()[0], 'err');
  assert.equal(storage.getItem('orbela_pre_import_v1'), null);
});

test('diagnosis: counts, repeated ids, payments and invoices whose partner is gone', () => {
  page.set('S', {
    company: {}, meta: {},
    customers: [{ id: 'c1' }, { id: 'c1' }, {}, {}],
    invoices: [{ id: 'i1', customerId: 'c1' }, { id: 'i2', customerId: 'gone' }, { id: 'i3' }],
    payments: [{ id: 'p1', invoiceId: 'i1' }, { id: 'p2', invoiceId: 'nope' }, { id: 'p3' }],
    bank: [{ id: 'b1', status: 'pending' }, { id: 'b2', status: 'matched' }],
    items: 'junk',
  });
  const d = plain(f('dataDiag')());
  assert.equal(d.colls.customers, 4);
  assert.equal(d.colls.items, 0);
  assert.equal(d.dup, 2);
  assert.equal(d.badPay, 1);
  assert.equal(d.badInv, 1);
  assert.equal(d.pend, 1);
  assert.ok(d.kb >= 0);
});
