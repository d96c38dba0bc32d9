// The document lists in the served page: search and status filters of each list,
// long lists drawn in steps, duplicate and delete with what they save, and a late
// preview picture.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { bootDevice, browserEnv, missingBin, pauseClock } from './harness.mjs';

const skip = missingBin() || false;

const cust = (id, name) => ({ id, name, honor: '御中' });
const line = (price) => [{ id: 'ln_' + price, name: '品目', qty: 1, unit: '式', price, rate: 10 }];
const doc = (id, no, date, customerId, subject, extra) =>
  ({ id, no, date, due: date, customerId, subject, person: '', lines: line(10000), ...extra });

/** A small company: each case below turns on one or two of these records. */
function fixture() {
  return {
    customers: [cust('c1', '株式会社 みなと商会'), cust('c2', '田中 次郎')],
    quotes: [
      doc('q1', 'Q-202604-001', '2026-04-01', 'c1', '照明改修', { status: 'draft', person: '白石' }),
      doc('q2', 'Q-202605-002', '2026-05-02', 'c2', 'カメラ設置', { status: 'won' }),
      doc('q3', 'Q-202605-003', '2026-05-03', 'c2', 'カラオケ', { status: 'won' }),
    ],
    invoices: [
      doc('i1', 'B-202605-001', '2026-05-01', 'c1', '照明改修', { status: 'unpaid', fromQuote: 'q3' }),
      doc('i2', 'B-202605-002', '2026-05-02', 'c2', 'カメラ設置', { status: 'unpaid', stockApplied: true }),
      doc('i3', 'B-202605-003', '2026-05-03', 'c2', '保守', { status: 'unpaid' }),
    ],
    payments: [
      { id: 'p1', invoiceId: 'i1', amount: 5000 },
      { id: 'p2', invoiceId: 'i2', amount: 10999 }, // 1 yen short of 11,000: paid
    ],
    deliveries: [
      doc('d1', 'N-202605-001', '2026-05-01', 'c2', 'カメラ納品', { status: 'delivered', due: '2026-05-09' }),
      doc('d2', 'N-202605-002', '2026-05-02', 'c1', '照明納品', { status: 'prep', fromInvoice: 'i2', stockApplied: 'linked' }),
    ],
    receipts: [
      { id: 'r1', no: 'R-202605-001', date: '2026-05-01', payer: '田中 次郎', honor: '様', amount: 55000, method: '現金', forWhat: '工事代金として' },
      { id: 'r2', no: 'R-202605-002', date: '2026-05-02', payer: 'みなと商会', honor: '御中', amount: 3000, method: '銀行振込', forWhat: '部品代として' },
    ],
  };
}

/** The numbers the list's table shows, top to bottom. */
const listNos = (page, list) => page.$$eval(`#list-${list} tbody tr`, (rows) =>
  rows.map((r) => r.querySelector('td .strong').textContent));

describe('document lists', { skip, timeout: 180000 }, () => {
  let env;
  let page;
  let errors;
  before(async () => {
    env = await browserEnv();
    ({ page, errors } = await bootDevice(env));
    await page.evaluate((d) => { Object.assign(S, d); save(); }, fixture());
    await page.evaluate(() => {
      const show = toast;
      window.__toasts = [];
      toast = (msg, type) => { window.__toasts.push(msg); show(msg, type); };
    });
  });
  after(async () => { await env?.close(); });

  const goList = async (list) => {
    await page.evaluate((l) => { FILTERS[l] = {}; location.hash = '#/' + l; }, list);
    await page.waitForSelector(`#list-${list}`, { state: 'attached' });
  };
  // Types a search; the list redraws 160 ms later, on the page's paused clock.
  const search = async (list, q) => {
    await page.fill(`input[data-list=${list}]`, q);
    await page.clock.runFor(160);
  };
  const toasts = () => page.evaluate(() => window.__toasts.splice(0));
  const hostDoc = () => page.evaluate(() => fetch('/api/load').then((r) => r.json()));

  test('search and status filters redraw each table', async () => {
    const cases = [
      // list, typed search, status button, numbers shown
      ['quotes', '', null, ['Q-202605-003', 'Q-202605-002', 'Q-202604-001']],
      ['quotes', 'q-2026 04', null, ['Q-202604-001']],
      ['quotes', 'しらいし', null, []],
      ['quotes', '白石', null, ['Q-202604-001']],
      ['quotes', 'みなと商会', null, ['Q-202604-001']],
      ['quotes', '田中次郎', '受注', ['Q-202605-003', 'Q-202605-002']],
      ['invoices', '', '一部入金', ['B-202605-001']],
      ['invoices', '', '入金済', ['B-202605-002']],
      ['invoices', '田中', '未入金', ['B-202605-003']],
      ['deliveries', '', '準備中', ['N-202605-002']],
      ['deliveries', 'カメラ', null, ['N-202605-001']],
      ['receipts', '銀行振込', null, ['R-202605-002']],
      ['receipts', '田中次郎', null, ['R-202605-001']],
    ];
    const resume = await pauseClock(page);
    try {
      for (const [list, q, status, nos] of cases) {
        await goList(list);
        if (status) await page.click(`#content .seg button:text-is("${status}")`);
        if (q) await search(list, q);
        assert.deepEqual(await listNos(page, list), nos, `${list} "${q}" ${status || ''}`);
        const searchKept = await page.$eval(`input[data-list=${list}]`, (el) => el.isConnected);
        assert.ok(searchKept, 'the search box is not redrawn');
      }
    } finally {
      await resume();
    }
    // A delivery note shows its delivery date; the revenue stamp badge from 50,000 yen net.
    await goList('deliveries');
    assert.match(await page.innerText('#list-deliveries'), /N-202605-001\s+2026\/05\/09/);
    await goList('receipts');
    assert.deepEqual(await page.$$eval('#list-receipts .badge', (b) => b.map((x) => x.closest('tr').dataset.id)), ['r1']);
  });

  test('a long list draws its first rows, says how many more match, and searches them all', async () => {
    const step = await page.evaluate(() => OB_CONFIG.listRows);
    const extra = 7;
    // Numbers Z-<list>-0000 (oldest, drawn last) onward, one day apart, in a collection of their own.
    const kept = await page.evaluate(({ count }) => {
      const old = {};
      for (const [coll, tag] of [['quotes', 'Q'], ['invoices', 'B'], ['deliveries', 'N'], ['receipts', 'R']]) {
        old[coll] = S[coll];
        S[coll] = Array.from({ length: count }, (_, i) => ({
          id: `z${tag}${i}`, no: `Z-${tag}-${String(i).padStart(4, '0')}`, date: addDays('2020-01-01', i),
          status: 'draft', subject: '件名', payer: '宛名', amount: 1000, lines: [{ id: 'l', name: '品目', qty: 1, price: 1000, rate: 10 }],
        }));
      }
      return old;
    }, { count: step + extra });
    const rowCount = (list) => page.$$eval(`#list-${list} tbody tr`, (rows) => rows.length);
    const moreLine = (list) => page.$$eval(`#list-${list} .list-more`, (els) => els.map((e) => e.innerText.replace(/\s+/g, ' ')));
    const resume = await pauseClock(page);
    try {
      for (const [list, tag] of [['quotes', 'Q'], ['invoices', 'B'], ['deliveries', 'N'], ['receipts', 'R']]) {
        await goList(list);
        assert.equal(await rowCount(list), step, list);
        assert.deepEqual(await moreLine(list), [`ほかに ${extra}件あります（全 ${step + extra}件） さらに${extra}件を表示`], list);
        if (list !== 'invoices') {
          // The footer counts and sums the whole result, not the drawn rows.
          assert.match(await page.innerText(`#list-${list} tfoot`), new RegExp(`合計 ${step + extra}件\\s+¥${((step + extra) * (list === 'receipts' ? 1000 : 1100)).toLocaleString('en-US')}`), list);
        }

        await page.click(`#list-${list} [data-act=showMoreRows]`);
        assert.equal(await rowCount(list), step + extra, `${list} after さらに表示`);
        assert.deepEqual(await moreLine(list), [], list);
        assert.equal((await listNos(page, list)).at(-1), `Z-${tag}-0000`);

        // A search reaches rows that were never drawn, and starts again from the first rows.
        await search(list, `z-${tag}-0000`);
        assert.deepEqual(await listNos(page, list), [`Z-${tag}-0000`], `${list} search`);
        await search(list, '');
        assert.equal(await rowCount(list), step, `${list} search cleared`);
      }
      // A status button, too, starts again from the first rows.
      await goList('quotes');
      await page.click('#list-quotes [data-act=showMoreRows]');
      await page.click('#content .seg button:text-is("下書き")');
      assert.equal(await rowCount('quotes'), step);
    } finally {
      await resume();
      await page.evaluate((old) => { Object.assign(S, old); }, kept);
    }
  });

  test('duplicate an invoice: a new draft in the editor, saved with its audit entry', async () => {
    await goList('invoices');
    await page.click('[data-act=dupInvoice][data-id=i1]');
    await page.waitForFunction(() => /^#\/invoices\/edit\//.test(location.hash));
    const { copy, hash, audit } = await page.evaluate(() => ({
      copy: S.invoices.at(-1), hash: location.hash, audit: S.auditLog.at(-1),
    }));
    assert.equal(hash, '#/invoices/edit/' + copy.id);
    assert.match(copy.id, /^i_/);
    assert.match(copy.no, /^B-\d{6}-\d{3}$/);
    assert.notEqual(copy.no, 'B-202605-001');
    assert.equal(copy.status, 'unpaid');
    for (const gone of ['fromQuote', 'totals', 'stockApplied', 'updatedAt']) assert.equal(copy[gone], undefined, gone);
    assert.equal(copy.subject, '照明改修');
    assert.notEqual(copy.lines[0].id, 'ln_10000');
    assert.deepEqual([audit.kind, audit.msg], ['create', `請求書 ${copy.no} を複製作成（元 B-202605-001）`]);
    assert.deepEqual(await toasts(), [`請求書を複製しました（${copy.no}）`]);
    const host = await hostDoc();
    assert.ok(host.invoices.some((i) => i.id === copy.id), 'the copy is on the host');
  });

  test('delete asks first; an invoice hands its stock to the delivery note made from it', async () => {
    await goList('invoices');
    await page.evaluate(() => {
      window.__stock = [];
      window.stockReverseDoc = (d) => { window.__stock.push('reverse ' + d.no); d.stockApplied = false; };
      window.stockApplyDoc = (d, kind) => { window.__stock.push(`apply ${d.no} ${kind} ${d.stockApplied}`); d.stockApplied = true; };
    });
    await page.click('[data-act=delInvoice][data-id=i2]');
    assert.match(await page.innerText('#modalRoot'), /請求書の削除\s+請求書 B-202605-002 を削除します。関連する入金記録は残ります。/);
    await page.click('#modalRoot [data-act=closeModal]:text("キャンセル")');
    assert.ok(await page.evaluate(() => !!invoiceOf('i2')), 'cancel keeps it');

    await page.click('[data-act=delInvoice][data-id=i2]');
    await page.click('#mConfirm');
    assert.equal((await listNos(page, 'invoices')).includes('B-202605-002'), false);
    assert.deepEqual(await page.evaluate(() => window.__stock), ['reverse B-202605-002', 'apply N-202605-002 delivery false']);
    assert.deepEqual(await toasts(), ['削除しました']);
    const host = await hostDoc();
    assert.equal(host.invoices.some((i) => i.id === 'i2'), false);
    assert.equal(host.deliveries.find((d) => d.id === 'd2').stockApplied, true);
    assert.ok(host.payments.some((p) => p.invoiceId === 'i2'), 'its payments stay');
    assert.deepEqual([host.auditLog.at(-1).kind, host.auditLog.at(-1).msg], ['delete', '請求書 B-202605-002 を削除']);
  });

  test('a late preview picture of an earlier document is dropped', async () => {
    await goList('quotes');
    const shown = await page.evaluate(async () => {
      const real = renderDocImage;
      // The first document's picture takes longer than the second's.
      renderDocImage = (key) => new Promise((res) =>
        setTimeout(() => res(new Blob([key], { type: 'image/png' })), key === 'quote:q1' ? 400 : 20));
      try {
        openDocPreview('quote:q1');
        await new Promise((r) => setTimeout(r, 50));
        openDocPreview('quote:q2');
        await new Promise((r) => setTimeout(r, 600));
        const img = document.querySelector('#prevBody img');
        return {
          key: PREV.key, blob: await PREV.blob.text(), same: !!img && img.getAttribute('src') === PREV.url,
          title: document.querySelector('.modal-head h3').textContent, images: document.querySelectorAll('#prevBody img').length,
        };
      } finally {
        renderDocImage = real;
        closeModal();
      }
    });
    assert.deepEqual(shown, { key: 'quote:q2', blob: 'quote:q2', same: true, title: '御見積書プレビュー', images: 1 });
    // A host without the patch route answers the first save with 404; the client then saves whole.
    assert.deepEqual(errors.filter((e) => !/status of 404/.test(e)), []);
  });
});
