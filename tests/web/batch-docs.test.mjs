// The purchase orders a batch PDF takes: the purchase list's search over number,
// supplier name and subject, without cancelled orders, newest first.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { loadPage } from './load.mjs';

const page = loadPage({ now: '2026-04-15' });

test('purchase orders of the batch: search, cancelled left out, order', () => {
  page.set('S', {
    company: {},
    suppliers: [{ id: 'sp1', name: '港電材' }, { name: '名無し商店' }],
    purchases: [
      { id: 'p1', no: 'PO-202604-001', date: '2026-04-02', supplierId: 'sp1', subject: 'ケーブル' },
      { id: 'p2', no: 'PO-202604-002', date: '2026-04-02', supplierId: 'sp1', subject: '照明', supSnap: { name: '旧社名電機' } },
      { id: 'p3', no: 'PO-202604-003', date: '2026-04-01', supplierId: 'gone', subject: 'スピーカー' },
      { id: 'p4', no: 'PO-202604-004', date: '2026-04-09', supplierId: 'sp1', subject: 'ケーブル', status: 'cancel' },
      { id: 'p5', no: 'PO-202604-005', date: '2026-03-30', subject: '工具' },
    ],
  });
  const cases = [
    // search, numbers in order
    ['', ['PO-202604-002', 'PO-202604-001', 'PO-202604-003', 'PO-202604-005']],
    ['港 電材', ['PO-202604-001']], // the live supplier; p2 carries its own snapshot name
    ['旧社名', ['PO-202604-002']],
    ['ケーブル', ['PO-202604-001']], // the cancelled one is left out
    ['名無し', []], // a supplier without an id belongs to no order
    ['po-202604-003', ['PO-202604-003']],
  ];
  for (const [q, want] of cases) {
    page.run('FILTERS').purchases = { q };
    assert.deepEqual(Array.from(page.run('batchPurchases')(), (p) => p.no), want, `"${q}"`);
  }
});
