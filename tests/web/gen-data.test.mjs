// The benchmark generator makes documents that migration accepts and repairs.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { generateDocument, generateText } from '../../bench/gen-data.mjs';
import { loadPage } from './load.mjs';

const page = loadPage({ now: '2026-04-15' });

test('a generated document has every collection, near the asked size, and migrates', () => {
  const today = new Date(2026, 3, 15, 12);
  const text = generateText({ mb: 0.5, seed: 7, today });
  assert.equal(text, generateText({ mb: 0.5, seed: 7, today }), 'deterministic');
  const size = Buffer.byteLength(text) / 1048576;
  assert.ok(size >= 0.5 && size < 1.2, `size ${size.toFixed(2)} MiB`);
  const doc = JSON.parse(text);
  for (const k of ['customers', 'items', 'quotes', 'invoices', 'deliveries', 'receipts', 'payments', 'equipment',
    'users', 'stockMoves', 'purchases', 'suppliers', 'journal', 'auditLog', 'bank']) {
    assert.ok(doc[k].length > 0, k);
  }
  assert.ok(doc.invoices.some((i) => !i.totals), 'some documents still lack frozen totals');
  assert.ok(doc.equipment.some((e) => e.maint.length));
  const lines = doc.invoices.flatMap((i) => i.lines);
  assert.ok(lines.every((l) => /^ln_[0-9a-z]{9}$/.test(l.id)));

  const migrated = page.run('migrate')(doc);
  assert.ok(migrated.invoices.every((i) => typeof i.totals.total === 'number'));
  assert.ok(!migrated.items.some((i) => ['units', 'pcs', 'lot', 'LED screen'].includes(i.unit) || i.cat === 'LED screen'));
  assert.ok(!migrated.payments.some((p) => p.method === 'Cash'));
  const once = JSON.stringify(migrated);
  assert.equal(JSON.stringify(page.run('migrate')(JSON.parse(once))), once);
});

test('larger sizes give larger documents', () => {
  const small = JSON.stringify(generateDocument({ mb: 0.2, seed: 1 })).length;
  const large = JSON.stringify(generateDocument({ mb: 1.5, seed: 1 })).length;
  assert.ok(large > small * 4);
});
