// buildPatch and pendingConflict as tables, and the copy of a merged document that
// save() adopts.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { loadPage, plain } from './load.mjs';

const page = loadPage();
const buildPatch = (b, l) => plain(page.run('buildPatch')(b, l));
const pendingConflict = (p, latest) => page.run('pendingConflict')(p, latest);
const sameJson = page.run('sameJson');

const inv = (id, extra = {}) => ({ id, no: 'B-' + id, total: 100, ...extra });
const EMPTY = { set: {}, del: {}, obj: {} };

describe('buildPatch', () => {
  const cases = [
    ['nothing changed', { invoices: [inv('a')], company: { name: 'x' } }, { invoices: [inv('a')], company: { name: 'x' } }, EMPTY],
    ['a changed record, in local order, with the new ones',
      { invoices: [inv('a'), inv('b')] },
      { invoices: [inv('c'), inv('b', { total: 5 }), inv('a')] },
      { set: { invoices: [inv('c'), inv('b', { total: 5 })] }, del: {}, obj: {} }],
    ['member order alone counts as a change',
      { customers: [{ id: 'c1', name: 'n', tel: '1' }] },
      { customers: [{ id: 'c1', tel: '1', name: 'n' }] },
      { set: { customers: [{ id: 'c1', tel: '1', name: 'n' }] }, del: {}, obj: {} }],
    ['removed ids in base order; a missing collection counts as empty',
      { items: [{ id: 'i2' }, { id: 'i1' }, { id: 'i3' }], bank: [{ id: 'k' }] },
      { items: [{ id: 'i3' }] },
      { set: {}, del: { items: ['i2', 'i1'], bank: ['k'] }, obj: {} }],
    ['null records and records without id are ignored; of two with one id the later wins',
      { quotes: [null, { name: 'no id' }, { id: '' }] },
      { quotes: [{ id: 'q', v: 1 }, null, { id: 'q', v: 2 }, { v: 3 }] },
      { set: { quotes: [{ id: 'q', v: 2 }] }, del: {}, obj: {} }],
    ['same ids in the same order: only the last of two records with one id counts',
      { items: [{ id: 'd', v: 1 }, { id: 'e' }, { id: 'd', v: 1 }] },
      { items: [{ id: 'd', v: 2 }, { id: 'e' }, { id: 'd', v: 1 }] },
      EMPTY],
    ['same ids in the same order: both records with one id changed',
      { items: [{ id: 'd', v: 1 }, { id: 'd', v: 1 }, { id: 'e' }] },
      { items: [{ id: 'd', v: 2 }, { id: 'd', v: 3 }, { id: 'e', v: 1 }] },
      { set: { items: [{ id: 'd', v: 3 }, { id: 'e', v: 1 }] }, del: {}, obj: {} }],
    ['a member that is undefined equals one that is missing (same JSON text)',
      { payments: [{ id: 'p', note: 'x' }] },
      { payments: [{ id: 'p', note: 'x', memo: undefined }] },
      EMPTY],
    ['whole values: changed ones travel whole, missing on both sides are equal',
      { company: { name: 'a', tel: '1' }, cats: { item: ['x'] }, meta: { updatedAt: '1' } },
      { company: { name: 'b', tel: '1' }, cats: { item: ['x'] }, meta: { updatedAt: '2' } },
      { set: {}, del: {}, obj: { company: { name: 'b', tel: '1' }, meta: { updatedAt: '2' } } }],
    ['a collection outside the synchronised list never travels',
      { other: [{ id: 'o' }] }, { other: [{ id: 'o', v: 1 }] }, EMPTY],
  ];
  for (const [name, base, local, want] of cases) {
    test(name, () => assert.deepEqual(buildPatch(base, local), want));
  }

  test('a whole value missing locally is dropped when the patch is written', () => {
    const p = page.run('buildPatch')({ prefs: { a: 1 } }, {});
    assert.ok(Object.prototype.hasOwnProperty.call(p.obj, 'prefs'));
    assert.equal(JSON.stringify(p.obj), '{}');
  });

  test('sameJson answers what comparing the JSON texts answers', () => {
    const pairs = [
      [{ a: 1, b: [1, { c: 'x' }] }, { a: 1, b: [1, { c: 'x' }] }],
      [{ a: 1, b: 2 }, { b: 2, a: 1 }],
      [[undefined], [null]],
      [{ a: NaN }, { a: null }],
      [{ d: new Date(0) }, { d: '1970-01-01T00:00:00.000Z' }],
      [{ a: -0 }, { a: 0 }],
      [{ a: '1' }, { a: 1 }],
      [undefined, undefined],
      [{ a: [1, 2] }, { a: [1, 2, 3] }],
    ];
    for (const [a, b] of pairs) assert.equal(sameJson(a, b), JSON.stringify(a) === JSON.stringify(b), JSON.stringify([a, b]));
  });
});

describe('pendingConflict', () => {
  const base = {
    invoices: [inv('a'), inv('b'), inv('d')],
    company: { name: 'x' },
    meta: { updatedAt: '1' },
  };
  const pending = (changes) => ({ base: JSON.stringify(base), changes });
  const latest = (extra) => ({ ...plain(base), ...extra });
  const cases = [
    ['no base: always a conflict', { changes: EMPTY }, latest({}), true],
    ['no latest document: a conflict', pending(EMPTY), null, true],
    ['a set record unchanged on the host', pending({ set: { invoices: [inv('a', { total: 1 })] } }), latest({}), false],
    ['a set record changed on the host', pending({ set: { invoices: [inv('a', { total: 1 })] } }),
      latest({ invoices: [inv('a', { total: 7 }), inv('b'), inv('d')] }), true],
    ['a set record deleted on the host', pending({ set: { invoices: [inv('a', { total: 1 })] } }),
      latest({ invoices: [inv('b'), inv('d')] }), true],
    ['a new record whose id the host now has', pending({ set: { invoices: [inv('n')] } }),
      latest({ invoices: [inv('a'), inv('b'), inv('d'), inv('n', { total: 3 })] }), true],
    ['a new record the host does not have', pending({ set: { invoices: [inv('n')] } }), latest({}), false],
    ['a deletion of a record changed on the host', pending({ del: { invoices: ['b'] } }),
      latest({ invoices: [inv('a'), inv('b', { total: 9 }), inv('d')] }), true],
    ['a deletion of a record the host deleted too', pending({ del: { invoices: ['b'] } }),
      latest({ invoices: [inv('a'), inv('d')] }), false],
    ['a deletion of an unchanged record', pending({ del: { invoices: ['d'] } }), latest({}), false],
    ['a whole value replaced on the host', pending({ obj: { company: { name: 'mine' } } }),
      latest({ company: { name: 'theirs' } }), true],
    ['a whole value the change does not send', pending({ obj: { meta: { updatedAt: '3' } } }),
      latest({ company: { name: 'theirs' }, meta: { updatedAt: '2' } }), false],
    ['meta never conflicts', pending({ obj: { meta: { updatedAt: '3' } } }), latest({ meta: { updatedAt: '2' } }), false],
    ['records of another collection changed on the host', pending({ set: { invoices: [inv('a', { total: 1 })] } }),
      latest({ customers: [{ id: 'c', name: 'new' }] }), false],
  ];
  for (const [name, p, l, want] of cases) {
    test(name, () => assert.equal(pendingConflict(p, l), want));
  }
});

describe('copyReusing: the merged document as S', () => {
  test('equals the merged document, shares nothing with it, keeps unchanged records of the page', () => {
    const prev = { v: 1, invoices: [inv('a'), inv('b')], company: { name: 'x' }, meta: { updatedAt: '1' } };
    const merged = {
      company: { name: 'x' }, invoices: [inv('a'), inv('b', { total: 2 }), inv('c')],
      meta: { updatedAt: '2' }, v: 1,
    };
    const out = page.run('copyReusing')(merged, prev);
    assert.equal(JSON.stringify(out), JSON.stringify(merged));
    assert.equal(out.invoices[0], prev.invoices[0], 'unchanged record: the page keeps its object');
    assert.equal(out.company, prev.company);
    const seen = new Set();
    (function walk(v) { if (v && typeof v === 'object') { seen.add(v); Object.values(v).forEach(walk); } })(merged);
    (function walk(v) {
      if (v && typeof v === 'object') { assert.ok(!seen.has(v), 'shares an object with the merged document'); Object.values(v).forEach(walk); }
    })(out);
  });

  test('two merged records with one id never share one object of the page', () => {
    const prev = { invoices: [inv('a')] };
    const out = page.run('copyReusing')({ invoices: [inv('a'), inv('a')] }, prev);
    assert.notEqual(out.invoices[0], out.invoices[1]);
  });
});

describe('adoptMerged: the patch reply becomes S and SERVER_BASE', () => {
  const REV = 'r1';
  // base: SERVER_BASE before the save; local: S; merged: the host's reply (what it
  // stored); replaced: the revision the host says the patch went into.
  const cases = [
    ['into the base: lists line up, the page keeps its own objects',
      { invoices: [inv('a'), inv('b')], company: { n: 1 }, meta: { updatedAt: '1' } },
      { invoices: [inv('a'), inv('b', { total: 2 })], company: { n: 1 }, meta: { updatedAt: '2' } },
      { company: { n: 1 }, invoices: [inv('a'), inv('b', { total: 2 })], meta: { updatedAt: 'H' } }, REV, true],
    ['into the base: a record added at the front comes last, as the host appends',
      { quotes: [inv('a')], meta: {} },
      { quotes: [inv('n'), inv('a')], meta: {} },
      { company: {}, meta: { updatedAt: 'H' }, quotes: [inv('a'), inv('n')] }, REV, false],
    ['into the base: a repeated id, a record without id and members outside the synced ones follow the host',
      { items: [{ id: 'i', v: 1 }, { v: 0 }], meta: {}, extra: 1 },
      { items: [{ id: 'i', v: 1 }, { v: 9 }, { id: 'i', v: 1 }], meta: {}, mine: 2 },
      { company: {}, extra: 1, items: [{ id: 'i', v: 1 }, { v: 0 }], meta: { updatedAt: 'H' } }, REV, false],
    ['into another version: what the other device stored appears',
      { invoices: [inv('a'), inv('b')], meta: {} },
      { invoices: [inv('a', { total: 7 }), inv('b')], meta: {} },
      { company: {}, invoices: [inv('a', { total: 7 }), inv('b', { total: 3 })], meta: { updatedAt: 'H' } }, 'r0', false],
  ];
  for (const [name, base, local, merged, replaced, keepsLists] of cases) {
    test(name, () => {
      page.set('SERVER_BASE', base);
      page.set('S', local);
      page.set('BASE_REVISION', REV);
      const before = page.run('S');
      const text = JSON.stringify(merged);
      const headers = { 'X-Orbela-Revision': 'r2', 'X-Orbela-Replaced-Revision': replaced };
      page.run('adoptMerged')({ status: 200, text, header: (n) => headers[n] || '' });
      const S = page.run('S');
      const serverBase = page.run('SERVER_BASE');
      assert.equal(JSON.stringify(S), text);
      assert.equal(JSON.stringify(serverBase), text);
      assert.equal(page.run('BASE_REVISION'), 'r2');
      if (keepsLists) assert.equal(S.invoices, before.invoices, 'the page keeps its list');
      const inBase = new Set();
      (function walk(v) { if (v && typeof v === 'object') { inBase.add(v); Object.values(v).forEach(walk); } })(serverBase);
      (function walk(v) {
        if (v && typeof v === 'object') { assert.ok(!inBase.has(v), 'S shares an object with SERVER_BASE'); Object.values(v).forEach(walk); }
      })(S);
    });
  }
});
