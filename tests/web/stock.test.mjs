// Stock rules: moves, deduction by invoices and delivery notes with their links, the
// figure worked out from the moves after a merge, and purchase orders' stock.
import assert from 'node:assert/strict';
import { beforeEach, describe, test } from 'node:test';
import { loadPage, plain } from './load.mjs';

const page = loadPage({ now: '2026-04-15' });
const f = (name) => page.run(name);
let toasts = [];
page.set('toast', (msg, type) => toasts.push([msg, type]));

function fixture() {
  return {
    company: { noPrefix: {} },
    items: [
      { id: 'a', code: 'P-001', name: 'ケーブル', unit: 'm', stock: 10, minStock: 0 },
      { id: 'b', code: 'P-002', name: 'アンプ', unit: '台', stock: 3, minStock: 5 },
      { id: 'c', code: 'P-003', name: 'アンプ', unit: '台', stock: 1 },
    ],
    stockMoves: [], invoices: [], deliveries: [], purchases: [], suppliers: [], meta: {},
  };
}

beforeEach(() => {
  page.set('S', f('stockOpenings')(fixture()));
  toasts = [];
});

const stocks = () => plain(f('S').items.map((it) => it.stock));
const moves = () => plain(f('S').stockMoves.map((m) => [m.itemId, m.type, m.qty]));
const add = (coll, doc) => { f('S')[coll].push(doc); return f('S')[coll].at(-1); };

describe('moving stock', () => {
  test('in, out and counts: refusals, three decimals, negative stock allowed', () => {
    const cases = [
      // [item, type, qty, returns a move, stock of a afterwards]
      ['a', 'in', '2.5', true, 12.5],
      ['a', 'out', 0.0004, true, 10], // below the third decimal: moves nothing
      ['a', 'out', 11, true, -1],
      ['a', 'in', 0, false, 10],
      ['a', 'out', -3, false, 10],
      ['a', 'adj', '4.12345', true, 4.123],
      ['a', 'adj', 0, true, 0],
      ['zz', 'in', 1, false, 10],
    ];
    for (const [id, type, qty, made, after] of cases) {
      page.set('S', f('stockOpenings')(fixture()));
      const m = f('pushStockMove')(id, type, qty, 'n', 'r', '');
      assert.equal(!!m, made, `${type} ${qty}`);
      assert.equal(f('S').items[0].stock, after, `${type} ${qty}`);
      if (m) assert.equal(Math.round((m.before + m.qty) * 1000) / 1000, m.after);
    }
  });

  test('the item form moves the difference; a new item starts from 0', () => {
    const item = f('S').items[0];
    assert.equal(f('itemStockEdit')(item, '10.00001'), null, 'no change');
    const m = plain(f('itemStockEdit')(item, '7'));
    assert.deepEqual([m.type, m.qty, m.before, m.after, m.note, m.ref], ['adj', -3, 10, 7, '商品編集で在庫数を変更', '']);
    const fresh = { id: 'n', name: '新品', stock: 99 };
    const m2 = plain(f('itemStockEdit')(fresh, 4, true));
    assert.deepEqual([m2.before, m2.after, fresh.openingStock, fresh.stock], [0, 4, 0, 4]);
  });

  test('bad typed quantities are told apart from a count of 0', () => {
    const typedQty = f('typedQty');
    for (const [text, n] of [['0', 0], ['１２.5', 12.5], ['2,000', 2000], ['abc', NaN], ['', NaN], ['-1', -1]]) {
      assert.ok(Object.is(typedQty(text), n) || (Number.isNaN(n) && Number.isNaN(typedQty(text))), text);
    }
  });
});

describe('deduction by documents', () => {
  test('lines by id, else by exact name; gone items, no item and quantity 0 are skipped', () => {
    const inv = add('invoices', {
      id: 'i1', no: 'B-1', date: '2026-04-02', lines: [
        { itemId: 'a', name: 'x', qty: 2.5 }, { name: 'アンプ', qty: '1' }, { itemId: 'gone', name: 'アンプ', qty: 1 },
        { name: '未登録', qty: 1 }, { itemId: 'a', qty: 0 },
      ],
    });
    f('stockApplyDoc')(inv, 'invoice');
    assert.deepEqual(stocks(), [7.5, 2, 1]);
    assert.deepEqual(plain(inv.stockAppliedLines), [{ itemId: 'a', qty: 2.5 }, { itemId: 'b', qty: 1 }]);
    assert.deepEqual(toasts, [['在庫を 2 品目分 引き落としました', 'ok']]);
    assert.equal(f('S').stockMoves[0].note, '請求書 B-1');
    assert.equal(f('S').stockMoves[0].date, '2026-04-02');
    toasts = [];
    const d = add('deliveries', { id: 'd1', no: 'N-1', lines: [{ itemId: 'c', qty: 2 }] });
    f('stockApplyDoc')(d, 'delivery');
    assert.deepEqual(toasts, [['在庫を 1 品目分 引き落としました（在庫がマイナスの品目があります）', 'err']]);
    assert.equal(f('S').stockMoves.at(-1).date, '2026-04-15', 'today without a document date');
  });

  test('saving twice leaves stock unchanged; each save returns and deducts again', () => {
    const inv = add('invoices', { id: 'i1', no: 'B-1', lines: [{ itemId: 'a', qty: 2 }, { itemId: 'b', qty: 1 }] });
    f('stockApplyDoc')(inv, 'invoice');
    f('stockApplyDoc')(inv, 'invoice');
    assert.deepEqual(stocks(), [8, 2, 1]);
    assert.deepEqual(moves(), [['a', 'out', -2], ['b', 'out', -1], ['a', 'in', 2], ['b', 'in', 1], ['a', 'out', -2], ['b', 'out', -1]]);
    f('stockReverseDoc')(inv);
    assert.deepEqual(stocks(), [10, 3, 1]);
    assert.equal(inv.stockApplied, false);
  });

  test('a deal deducts once: I → D, D → I, and the chain D1 → I → D2', () => {
    const d1 = add('deliveries', { id: 'd1', no: 'N-1', lines: [{ itemId: 'a', qty: 4 }] });
    f('stockApplyDoc')(d1, 'delivery');
    const inv = add('invoices', { id: 'i1', no: 'B-1', fromDelivery: 'd1', lines: [{ itemId: 'a', qty: 4 }] });
    f('stockApplyDoc')(inv, 'invoice');
    const d2 = add('deliveries', { id: 'd2', no: 'N-2', fromInvoice: 'i1', lines: [{ itemId: 'a', qty: 4 }] });
    f('stockApplyDoc')(d2, 'delivery');
    assert.deepEqual([inv.stockApplied, d2.stockApplied], ['linked', 'linked']);
    assert.deepEqual(plain(d2.stockAppliedLines), []);
    assert.deepEqual(stocks(), [6, 3, 1]);
    // Saving the linked documents again keeps them linked.
    f('stockApplyDoc')(d2, 'delivery');
    f('stockApplyDoc')(inv, 'invoice');
    assert.deepEqual(stocks(), [6, 3, 1]);
  });

  test('deleting hands the booking over to the linked partner; stock stays as one deduction', () => {
    const page2 = f('releaseStock');
    const inv = add('invoices', { id: 'i1', no: 'B-1', lines: [{ itemId: 'a', qty: 3 }] });
    f('stockApplyDoc')(inv, 'invoice');
    const d = add('deliveries', { id: 'd1', no: 'N-1', fromInvoice: 'i1', lines: [{ itemId: 'a', qty: 3 }] });
    f('stockApplyDoc')(d, 'delivery');
    assert.equal(d.stockApplied, 'linked');
    page2('invoice', inv);
    f('S').invoices = [];
    assert.equal(d.stockApplied, true);
    assert.deepEqual(stocks(), [7, 3, 1]);
    page2('delivery', d);
    assert.deepEqual(stocks(), [10, 3, 1]);
  });

  test('a document that deducted itself before its source did gives its own deduction back when linked', () => {
    const inv = add('invoices', { id: 'i1', no: 'B-1', lines: [{ itemId: 'a', qty: 3 }] });
    const d = add('deliveries', { id: 'd1', no: 'N-1', fromInvoice: 'i1', lines: [{ itemId: 'a', qty: 3 }] });
    f('stockApplyDoc')(d, 'delivery');
    f('stockApplyDoc')(inv, 'invoice');
    assert.deepEqual(stocks(), [4, 3, 1]);
    f('stockApplyDoc')(d, 'delivery');
    assert.equal(d.stockApplied, 'linked');
    assert.deepEqual(stocks(), [7, 3, 1]);
  });
});

describe('stock from several devices', () => {
  test('two stale copies both sell: after the merge stock is opening + all moves', () => {
    const base = JSON.stringify(f('S'));
    // Each device sells from its own copy of the same base.
    const sell = (qty) => {
      page.set('S', JSON.parse(base));
      const inv = add('invoices', { id: 'i' + qty, no: 'B-' + qty, lines: [{ itemId: 'a', qty }] });
      f('stockApplyDoc')(inv, 'invoice');
      return plain(f('S'));
    };
    const one = sell(2);
    const two = sell(3);
    // The host keeps the item record saved last and every move.
    const merged = { ...two, stockMoves: [...one.stockMoves, ...two.stockMoves], invoices: [...one.invoices, ...two.invoices] };
    assert.equal(merged.items[0].stock, 7, 'the record alone has lost the first sale');
    assert.equal(f('stockSettle')(merged), 1);
    assert.equal(merged.items[0].stock, 5);
    assert.equal(f('stockSettle')(merged), 0, 'settled once');
  });

  test('an older document without opening quantities keeps its stock figures', () => {
    const doc = fixture();
    doc.stockMoves = [{ id: 'm1', itemId: 'a', qty: -4 }, { id: 'm2', itemId: 'a', qty: '1.5' }];
    f('stockOpenings')(doc);
    assert.deepEqual(doc.items.map((it) => [it.stock, it.openingStock]), [[10, 12.5], [3, 3], [1, 1]]);
    assert.equal(f('stockSettle')(doc), 0);
  });
});

describe('purchase orders', () => {
  test('numbers per month; unreadable ones count as 0', () => {
    f('S').purchases.push({ id: 'p1', no: 'PO-202604-001' }, { id: 'p2', no: 'PO-202604-abc' }, { id: 'p3', no: 'PO-202603-009' });
    assert.equal(f('nextPurchaseNo')(), 'PO-202604-002');
  });

  test('suppliers: found by name; empty contact fields keep the stored ones', () => {
    const sp = f('upsertSupplier')('山田電機', '山田', '03-1', '東京', '');
    assert.equal(f('upsertSupplier')('山田電機', '', '', '').id, sp.id);
    assert.deepEqual(plain([sp.person, sp.tel, sp.address]), ['山田', '03-1', '東京']);
    assert.equal('terms' in sp, false);
    f('upsertSupplier')('山田電機', '佐藤', '', '', '翌月末');
    assert.deepEqual(plain([sp.person, sp.tel, sp.terms, f('S').suppliers.length]), ['佐藤', '03-1', '翌月末', 1]);
  });

  test('receiving puts lines in once; editing a received order from 5 to 3 moves out 5 and in 3', () => {
    const po = add('purchases', { id: 'p1', no: 'PO-1', status: 'received', receivedDate: '2026-04-10',
      lines: [{ itemId: 'a', qty: 5 }, { itemId: 'gone', qty: 2 }] });
    f('purApplyStock')(po);
    f('purApplyStock')(po);
    assert.deepEqual(stocks(), [15, 3, 1]);
    assert.equal(f('S').stockMoves[0].date, '2026-04-10');
    f('purReverseStock')(po);
    po.lines = [{ itemId: 'a', qty: 3 }];
    f('purApplyStock')(po);
    assert.deepEqual(moves(), [['a', 'in', 5], ['a', 'out', -5], ['a', 'in', 3]]);
    assert.deepEqual(stocks(), [13, 3, 1]);
  });

  test('state labels', () => {
    const st = (s) => plain(f('purStatus')({ status: s }));
    assert.deepEqual([st('received'), st('cancel'), st('ordered'), st('x')].map((x) => x.label), ['入荷済', '取消', '発注済', '発注済']);
  });
});

test('the stocktake sheet: 30 rows a page, quantities with decimals, signatures on the last page', () => {
  const items = Array.from({ length: 61 }, (_, i) => ({ id: 'i' + i, code: 'P-' + String(1000 - i), name: 'n' + i, stock: i === 0 ? 2.5 : i }));
  f('S').items = items;
  const html = f('buildStockTakeDoc')('2026-04-15');
  const pages = html.split('class="paper paper--a4').length - 1;
  assert.equal(pages, 3);
  assert.match(html, /対象品目：61点　1\/3頁/);
  assert.match(html, /棚　卸　表（続き）/);
  assert.equal(html.split('棚卸実施者').length - 1, 1);
  assert.match(html, /<td class="c">1<\/td><td>P-1000<\/td>[\s\S]*<td class="c">2<\/td><td>P-940<\/td>/, 'sorted by code as text');
  assert.match(html, />2\.5<\/td>/);
  f('S').items = [];
  assert.match(f('buildStockTakeDoc')('2026-04-15'), /商品が登録されていません[\s\S]*対象品目：0点|対象品目：0点[\s\S]*商品が登録されていません/);
});
