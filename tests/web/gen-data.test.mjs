// The benchmark generator makes documents that migration accepts and repairs.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { generateDocument, generateText, PRESETS } from '../../bench/gen-data.mjs';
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

test('counts fix the records: stocks are the sums of their moves, pending bank rows carry half-width kana payers', () => {
  const today = new Date(2026, 3, 15, 12);
  const counts = { months: 24, customers: 30, items: 50, quotes: 100, invoices: 120, stockMoves: 400, vouchers: 60, equipment: 20, bankPending: 15 };
  const text = generateText({ seed: 3, today, counts });
  assert.equal(text, generateText({ seed: 3, today, counts }), 'deterministic');
  const doc = JSON.parse(text);
  for (const [k, n] of [['customers', 30], ['items', 50], ['quotes', 100], ['invoices', 120], ['stockMoves', 400], ['journal', 60], ['equipment', 20]]) {
    assert.equal(doc[k].length, n, k);
  }
  const months = new Set(doc.invoices.map((i) => i.date.slice(0, 7)));
  assert.equal(months.size, 24);
  const sums = new Map();
  let last = '';
  for (const m of doc.stockMoves) {
    assert.ok(m.date >= last, 'moves in date order');
    last = m.date;
    assert.equal(m.before, sums.get(m.itemId) || 0, 'each move starts where the last one ended');
    assert.equal(m.after, m.before + m.qty);
    sums.set(m.itemId, m.after);
  }
  for (const it of doc.items) assert.equal(it.stock, sums.get(it.id) || 0, it.code);
  const pending = doc.bank.filter((b) => b.status === 'pending');
  assert.equal(pending.length, 15);
  assert.ok(pending.every((b) => /^ﾌﾘｺﾐ [\uff61-\uff9f)]+$/.test(b.desc) && b.amount > 0), pending[0].desc);
  const migrated = page.run('migrate')(doc);
  assert.equal(migrated.invoices.length, 120);
});

test('the ten-year preset holds a company\'s ten years in 20 to 50 MiB', () => {
  const doc = generateDocument({ seed: 1, today: new Date(2026, 3, 15, 12), counts: PRESETS['ten-years'] });
  for (const [k, n] of [['invoices', 10000], ['quotes', 10000], ['customers', 3000], ['items', 5000], ['stockMoves', 50000], ['journal', 30000], ['equipment', 1000]]) {
    assert.equal(doc[k].length, n, k);
  }
  const pending = doc.bank.filter((b) => b.status === 'pending').length;
  assert.ok(pending >= 200 && pending < 1000, `pending ${pending}`);
  const size = Buffer.byteLength(JSON.stringify(doc)) / 1048576;
  assert.ok(size >= 20 && size <= 50, `size ${size.toFixed(1)} MiB`);
});
