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
