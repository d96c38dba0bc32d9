// Stock against the real executable: two devices selling from stale copies, an
// invoice saved twice and deleted with its delivery note, a chain of conversions,
// receiving a purchase order, and the stocktake sheet of a large catalogue.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { browserEnv, missingBin, startSignedIn } from './harness.mjs';

const skip = missingBin() || false;

/** The host's stored document. */
const stored = (page) => page.evaluate(async () => (await fetch('/api/load', { cache: 'no-store' })).json());

/** Opening quantity plus every move of the item, in a document. */
function fromMoves(doc, itemId) {
  const item = doc.items.find((it) => it.id === itemId);
  let sum = item.openingStock;
  for (const m of doc.stockMoves) if (m.itemId === itemId) sum += m.qty;
  return Math.round(sum * 1000) / 1000;
}

/** Saves an invoice through the editor's own commit, as its save button does. */
function sellInEditor(page, itemId, qty) {
  return page.evaluate(({ id, q }) => {
    EDIT = null;
    ensureEdit('invoice', 'new');
    const it = S.items.find((x) => x.id === id);
    EDIT.data.lines = [{ id: uid('ln'), itemId: it.id, name: it.name, qty: q, unit: it.unit, price: 100, rate: 10 }];
    commitDocDraft('view');
    return S.invoices[S.invoices.length - 1].id;
  }, { id: itemId, q: qty });
}

const stockOf = (page, itemId) => page.evaluate((id) => S.items.find((x) => x.id === id).stock, itemId);

describe('stock', { skip, timeout: 240000 }, () => {
  let env;
  let device;
  before(async () => {
    env = await browserEnv();
    device = async () => {
      const [d] = await env.devices(1, null);
      await startSignedIn(d.context);
      await d.page.goto(env.host.at('/'));
      await d.page.waitForFunction(() => typeof S !== 'undefined' && S && S.company);
      return d.page;
    };
  });
  after(async () => { await env?.close(); });

  test('two devices sell the same item from stale copies: both sales count everywhere', async () => {
    const a = await device();
    const itemId = await a.evaluate(() => S.items[2].id);
    await a.evaluate((id) => { pushStockMove(id, 'in', 10, '', '手動', ''); return save(); }, itemId);
    const b = await device(); // sees stock 10
    assert.equal(await stockOf(b, itemId), 10);
    await a.evaluate(() => { S.customers[0].memo = 'a'; return save(); }); // a is current, b is not
    await sellInEditor(a, itemId, 2);
    await sellInEditor(b, itemId, 3.5); // b's item record still says 10
    assert.equal(await stockOf(b, itemId), 4.5);
    const host = await stored(b);
    assert.equal(host.items.find((x) => x.id === itemId).stock, 4.5, 'the host holds the settled figure');
    assert.equal(fromMoves(host, itemId), 4.5);
    // Device a learns it with its next save, or on reload.
    await a.evaluate(() => save());
    assert.equal(await stockOf(a, itemId), 4.5);
    await a.reload();
    await a.waitForFunction(() => typeof S !== 'undefined' && S && S.company);
    assert.equal(await stockOf(a, itemId), 4.5);
    assert.equal(fromMoves(await a.evaluate(() => S), itemId), 4.5);
    await a.context().close();
    await b.context().close();
  });

  test('an invoice saved twice deducts once; deleting it leaves the deduction with its delivery note', async () => {
    const page = await device();
    const itemId = await page.evaluate(() => S.items[3].id);
    const start = await stockOf(page, itemId);
    const invId = await sellInEditor(page, itemId, 2);
    // The stored invoice in the editor again, saved without a change.
    await page.evaluate((id) => { EDIT = null; ensureEdit('invoice', id); commitDocDraft('view'); }, invId);
    assert.equal(await stockOf(page, itemId), start - 2);
    // A delivery note made from the invoice, as the conversion books it.
    await page.evaluate((id) => {
      const inv = S.invoices.find((x) => x.id === id);
      const d = { id: uid('d'), no: nextNo('delivery'), date: today(), customerId: inv.customerId, lines: obClone(inv.lines), fromInvoice: id, status: 'prep' };
      stockApplyDoc(d, 'delivery');
      S.deliveries.push(d);
      return save();
    }, invId);
    assert.equal(await page.evaluate(() => S.deliveries[S.deliveries.length - 1].stockApplied), 'linked');
    await page.evaluate(() => go('invoices'));
    await page.click(`[data-act=delInvoice][data-id="${invId}"]`);
    await page.click('#mConfirm');
    await page.waitForFunction((id) => !S.invoices.some((x) => x.id === id), invId);
    assert.equal(await stockOf(page, itemId), start - 2);
    const host = await stored(page);
    assert.equal(host.deliveries[host.deliveries.length - 1].stockApplied, true);
    assert.equal(host.items.find((x) => x.id === itemId).stock, start - 2);
    assert.equal(fromMoves(host, itemId), start - 2);
    await page.context().close();
  });

  test('the chain delivery note → invoice → delivery note, made by conversion, deducts once', async () => {
    const page = await device();
    const itemId = await page.evaluate(() => S.items[5].id);
    const start = await stockOf(page, itemId);
    const d1 = await page.evaluate((id) => {
      EDIT = null;
      ensureEdit('delivery', 'new');
      const it = S.items.find((x) => x.id === id);
      EDIT.data.lines = [{ id: uid('ln'), itemId: it.id, name: it.name, qty: 4, unit: it.unit, price: 100, rate: 10 }];
      commitDocDraft('view');
      return S.deliveries[S.deliveries.length - 1].id;
    }, itemId);
    // The conversions ask first; the confirmation is pressed as a user does.
    const convert = async (action, id) => {
      await page.evaluate(({ a, i }) => ACTIONS[a](i, '', null), { a: action, i: id });
      await page.click('#mConfirm');
    };
    await convert('deliveryToInvoice', d1);
    const inv = await page.evaluate(() => S.invoices[S.invoices.length - 1]);
    await convert('deliveryFromInvoice', inv.id);
    const d2 = await page.evaluate(() => S.deliveries[S.deliveries.length - 1]);
    assert.deepEqual([inv.fromDelivery, inv.stockApplied, d2.fromInvoice, d2.stockApplied], [d1, 'linked', inv.id, 'linked']);
    assert.equal(await stockOf(page, itemId), start - 4);
    // The first delivery note goes: the invoice takes the deduction over, still once.
    await page.evaluate(() => go('deliveries'));
    await page.click(`[data-act=delDelivery][data-id="${d1}"]`);
    await page.click('#mConfirm');
    await page.waitForFunction((id) => !S.deliveries.some((x) => x.id === id), d1);
    assert.equal(await page.evaluate((id) => S.invoices.find((x) => x.id === id).stockApplied, inv.id), true);
    assert.equal(await page.evaluate((id) => S.deliveries.find((x) => x.id === id).stockApplied, d2.id), 'linked');
    assert.equal(await stockOf(page, itemId), start - 4);
    assert.equal(fromMoves(await stored(page), itemId), start - 4);
    await page.context().close();
  });

  test('receiving a purchase order puts its lines into stock; bad input is refused', async () => {
    const page = await device();
    const itemId = await page.evaluate(() => S.items[4].id);
    const start = await stockOf(page, itemId);
    await page.evaluate(() => go('purchases'));
    await page.click('[data-act=newPurchase]');
    await page.selectOption('#purRows tr:first-child .pur-item', itemId);
    await page.click('#mForm button[type=submit]');
    assert.equal(await page.textContent('#toastWrap .toast:last-child'), '仕入先名を入力してください');
    await page.fill('input[name=supName]', '山田電機');
    await page.fill('#purRows tr:first-child .pur-qty', '6');
    await page.click('#mForm button[type=submit]');
    await page.waitForSelector('[data-act=receivePurchase]');
    await page.click('[data-act=receivePurchase]');
    await page.click('#mConfirm');
    await page.waitForSelector('[data-act=unreceivePurchase]');
    assert.equal(await stockOf(page, itemId), start + 6);
    const host = await stored(page);
    assert.equal(host.purchases[0].status, 'received');
    assert.equal(host.items.find((x) => x.id === itemId).stock, start + 6);

    // A count that is no number is refused and stores nothing.
    await page.evaluate(() => go('stock'));
    await page.click(`[data-act=stockAdjust][data-id="${itemId}"]`);
    await page.fill('input[name=count]', 'abc');
    const moves = await page.evaluate(() => S.stockMoves.length);
    await page.click('#mForm button[type=submit]');
    assert.equal(await page.textContent('#toastWrap .toast:last-child'), '実在庫数を入力してください');
    assert.equal(await page.evaluate(() => S.stockMoves.length), moves);
    await page.fill('input[name=count]', '2.5');
    await page.click('#mForm button[type=submit]');
    await page.waitForFunction((id) => S.items.find((x) => x.id === id).stock === 2.5, itemId);
    assert.match(await page.textContent('#list-stock'), /2\.5/);
    await page.context().close();
  });

  test('the stock screen\'s tables keep their columns on a wide screen: heads over cells, the footer across', async () => {
    const page = await device();
    await page.setViewportSize({ width: 1280, height: 800 });
    const layout = await page.evaluate(() => {
      pushStockMove(S.items[0].id, 'in', 3, '', '手動', '');
      go('stock');
      render();
      const lefts = (els) => Array.from(els, (el) => Math.round(el.getBoundingClientRect().left));
      const out = {};
      for (const list of ['stock', 'stockMoves']) {
        const box = document.getElementById('list-' + list);
        box.scrollIntoView();
        out[list] = { heads: lefts(box.querySelectorAll('thead th')), cells: lefts(box.querySelector('tbody tr').cells) };
      }
      const foot = document.querySelector('#list-stockMoves tfoot td').getBoundingClientRect();
      const table = document.querySelector('#list-stockMoves table').getBoundingClientRect();
      out.foot = [Math.round(foot.left), Math.round(foot.width)];
      out.table = [Math.round(table.left), Math.round(table.width)];
      return out;
    });
    for (const list of ['stock', 'stockMoves']) {
      assert.equal(layout[list].heads.length, 7, list);
      assert.deepEqual(layout[list].cells, layout[list].heads, list);
    }
    assert.deepEqual(layout.foot, layout.table);
    await page.context().close();
  });

  test('the stocktake sheet of 5,000 items: 167 pages, first and last rows', async () => {
    const page = await device();
    const sheet = await page.evaluate(() => {
      S.items = Array.from({ length: 5000 }, (_, i) => ({ id: 'x' + i, code: 'Z-' + String(i + 1).padStart(5, '0'), name: '品' + i, unit: 'm', stock: i / 2 }));
      window.print = () => {};
      printStockTake();
      const papers = document.querySelectorAll('#printRoot .paper');
      const rows = document.querySelectorAll('#printRoot .st-table tbody tr');
      const cells = (tr) => Array.from(tr.cells).slice(0, 5).map((td) => td.textContent);
      return { pages: papers.length, rows: rows.length, first: cells(rows[0]), last: cells(rows[rows.length - 1]),
        head: papers[166].querySelector('.st-meta').textContent, title: document.title };
    });
    assert.equal(sheet.pages, 167);
    assert.equal(sheet.rows, 5000);
    assert.deepEqual(sheet.first, ['1', 'Z-00001', '品0', 'm', '0']);
    assert.deepEqual(sheet.last, ['5000', 'Z-05000', '品4999', 'm', '2,499.5']);
    assert.match(sheet.head, /対象品目：5000点　167\/167頁/);
    assert.match(sheet.title, /^棚卸表_\d{8}$/);
    await page.context().close();
  });
});
