// Order of the document lists: newest first, equal dates in their stored order,
// whether the records were stored oldest first (the quick path) or in any order.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { loadPage, plain } from './load.mjs';

const page = loadPage({ now: '2026-11-20' });
const byDateDesc = page.run('byDateDesc');

/** The order a plain stable sort gives, to compare with. */
const reference = (recs) => recs.map((r, i) => [r, i])
  .sort(([a, i], [b, j]) => { const x = String((a && a.date) || ''); const y = String((b && b.date) || ''); return x < y ? 1 : x > y ? -1 : i - j; })
  .map(([r]) => r);

test('newest first, equal dates in stored order', () => {
  const d = (date, id) => ({ date, id });
  const cases = [
    ['stored oldest first, with equal days', [d('2026-01-01', 'a'), d('2026-01-02', 'b'), d('2026-01-02', 'c'), d('2026-01-03', 'd'), d('2026-01-03', 'e')]],
    ['stored in any order', [d('2026-01-02', 'a'), d('2026-01-01', 'b'), d('2026-01-02', 'c'), d('2026-01-03', 'd'), d('2026-01-01', 'e')]],
    ['missing dates last, holes kept', [d('', 'a'), null, d('2026-01-01', 'b'), { id: 'c' }, d('2026-01-01', 'd')]],
    ['one date for all', [d('2026-01-01', 'a'), d('2026-01-01', 'b'), d('2026-01-01', 'c')]],
    ['empty', []],
  ];
  for (const [label, recs] of cases) {
    const got = plain(byDateDesc(recs));
    assert.deepEqual(got, plain(reference(recs)), label);
    assert.equal(got.length, recs.length, label);
  }
});
