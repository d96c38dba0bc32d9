// Standalone saves: a full storage gives up the oldest snapshots before the document
// would fail to be stored, and a document that fits nowhere is reported, not lost silently.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { loadPage } from './load.mjs';

/** A local storage that holds at most `quota` characters of keys and values. */
function quotaStorage(quota) {
  const m = new Map();
  const used = () => [...m].reduce((n, [k, v]) => n + k.length + v.length, 0);
  return {
    get length() { return m.size; },
    key: (i) => [...m.keys()][i] ?? null,
    getItem: (k) => (m.has(k) ? m.get(k) : null),
    setItem(k, v) {
      const was = m.get(k);
      m.set(k, String(v));
      if (used() > quota) {
        if (was === undefined) m.delete(k); else m.set(k, was);
        throw new Error('QuotaExceededError');
      }
    },
    removeItem: (k) => { m.delete(k); },
    keys: () => [...m.keys()],
  };
}

test('a full storage drops the oldest snapshots, then stores the document', () => {
  const storage = quotaStorage(3000);
  const toasts = [];
  const page = loadPage({ now: '2026-04-15', globals: { localStorage: storage } });
  page.set('toast', (msg, type) => toasts.push([type, msg]));
  const prefix = page.run('SNAP_PREFIX');
  for (const day of ['20260410', '20260411', '20260412']) storage.setItem(prefix + day, 'x'.repeat(800));
  page.set('S', { company: { name: 'ORBELA' }, meta: {}, note: 'y'.repeat(1200) });
  assert.equal(page.run('save()'), true);
  assert.ok(storage.getItem(page.run('STORE_KEY')).includes('ORBELA'));
  assert.ok(!storage.keys().includes(prefix + '20260410'), 'the oldest snapshot went first');
  // A document larger than the whole storage: reported, nothing claimed.
  page.set('S', { company: { name: 'ORBELA' }, meta: {}, note: 'z'.repeat(5000) });
  assert.equal(page.run('save()'), false);
  assert.equal(toasts.at(-1)[0], 'err');
});
