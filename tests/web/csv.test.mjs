// The CSV writer's cells and file text, and the export rows that take figures from
// the documents.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { loadPage, plain } from './load.mjs';

const page = loadPage({ now: '2026-04-15' });
const f = (name) => page.run(name);
const BOM = '\uFEFF';

test('cells: quoting only when needed, numbers plain, formulas kept as text', () => {
  const cases = [
    ['a', 'a'], ['b,c', '"b,c"'], ['x"y', '"x""y"'], ['two\nlines', '"two\nlines"'], ['cr\rhere', '"cr\rhere"'],
    [' padded\t', ' padded\t'], [null, ''], [undefined, ''], ['', ''],
    [12, '12'], [-3000, '-3000'], [0.1 + 0.2, '0.3'], [2.5, '2.5'], [1 / 3, '0.333'], [-0.0001, '0'],
    [1e21, '1000000000000000000000'], [-2e21, '-2000000000000000000000'], [NaN, ''], [Infinity, ''],
    ['=SUM(A1:A9)', "'=SUM(A1:A9)"], ['+81 3-1234', "'+81 3-1234"], ['-3000', "'-3000"], ['@cmd', "'@cmd"],
    ['\tlead', "'\tlead"], ['\rlead', '"\'\rlead"'], ['=1,2', '"\'=1,2"'], ['a=b', 'a=b'],
    [true, 'true'],
  ];
  for (const [value, want] of cases) assert.equal(f('csvCell')(value), want, JSON.stringify(value));
});

test('file text: byte-order mark, CR LF between rows, no break after the last', () => {
  assert.equal(f('csvText')([['a', 'b,c'], ['x"y', 12]]), BOM + 'a,"b,c"\r\n"x""y",12');
  assert.equal(f('csvText')([]), BOM);
  assert.equal(f('csvText')([['件名', 'A, "B"']]), BOM + '件名,"A, ""B"""');
});

test('invoice export: rest never below zero, state from the payments', () => {
  const line = (price) => [{ qty: 1, price, rate: 10, name: 'x' }];
  page.set('S', {
    company: {}, customers: [{ id: 'c1', name: '港商事' }],
    invoices: [
      { id: 'i1', no: 'INV-1', date: '2026-04-01', due: '2026-04-30', customerId: 'c1', subject: 's', lines: line(10000) },
      { id: 'i2', no: 'INV-2', date: '2026-04-02', customerId: 'gone', subject: '=x', lines: line(1000) },
    ],
    payments: [{ id: 'p1', invoiceId: 'i1', amount: 4000 }, { id: 'p2', invoiceId: 'i2', amount: 5000 }],
  });
  const rows = plain(f('csvInvoices')());
  assert.deepEqual(rows[0], ['請求番号', '発行日', '支払期限', '得意先', '件名', '請求額', '入金済', '未入金', '状態']);
  assert.deepEqual(rows[1], ['INV-1', '2026-04-01', '2026-04-30', '港商事', 's', 11000, 4000, 7000, '一部入金']);
  // JSON copies write a missing due date as null.
  assert.deepEqual(rows[2], ['INV-2', '2026-04-02', null, '', '=x', 1100, 5000, 0, '入金済']);
});

test('stock moves are written by date, keeping the stored order within a day', () => {
  page.set('S', {
    company: {}, stockMoves: [
      { id: 'a', date: '2026-04-03', type: 'in', name: 'A', qty: 2, after: 2 },
      { id: 'b', date: '2026-04-01', type: 'out', name: 'B', qty: -1.5, after: 0.1 + 0.2 },
      { id: 'c', date: '2026-04-01', type: 'zz', name: 'C', qty: 0, after: 0 },
    ],
  });
  const rows = plain(f('csvStockMoves')());
  assert.deepEqual(rows.slice(1).map((r) => [r[0], r[1], r[2]]),
    [['2026-04-01', '出庫', 'B'], ['2026-04-01', 'その他', 'C'], ['2026-04-03', '入庫', 'A']]);
  assert.equal(f('csvText')([rows[1]]), BOM + '2026-04-01,出庫,B,-1.5,0.3,,');
});
