// The dashboard on a fixed clock: its banners at their boundaries, and invoices
// counted as paid never counted as unpaid or overdue.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { browserEnv, missingBin, pauseClock, startSignedIn } from './harness.mjs';

const skip = missingBin() || false;
const TODAY = '2026-04-15';

/** Draws the dashboard on a small document changed by `change` (run in the page) and returns the banners' badges and texts. */
async function dashboardWith(page, change) {
  return page.evaluate((src) => {
    const fn = new Function('S', src);
    S.invoices = []; S.payments = []; S.equipment = []; S.items = []; S.quotes = []; S.receipts = [];
    S.meta.lastBackup = today();
    fn(S);
    location.hash = '#/dashboard';
    render();
    const banners = Array.from(document.querySelectorAll('.dash-banner')).map((b) => b.querySelector('.badge').textContent + ': ' + b.querySelector('.dash-banner-text').textContent);
    const cards = Array.from(document.querySelectorAll('.stat')).map((s) => s.textContent);
    return { banners, cards };
  }, `(${change.toString()})(S)`);
}

describe('dashboard', { skip, timeout: 120000 }, () => {
  let env;
  let page;
  before(async () => {
    env = await browserEnv();
    const [d] = await env.devices(1, null);
    await d.page.clock.install({ time: new Date(TODAY + 'T10:00:00+09:00') });
    await startSignedIn(d.context);
    await d.page.goto(env.host.at('/'));
    await d.page.waitForFunction(() => typeof S !== 'undefined' && S && S.company);
    await d.page.evaluate(() => { save = () => true; });
    page = d.page;
  });
  after(async () => { await env?.close(); });

  test('backup banner from 7 days on, and when there never was a backup', async () => {
    const cases = [['2026-04-09', null], ['2026-04-08', '最終バックアップから 7 日経過しています。'], ['', 'バックアップがまだ書き出されていません。']];
    for (const [last, text] of cases) {
      const { banners } = await dashboardWith(page, new Function('S', `S.meta.lastBackup = ${JSON.stringify(last)};`));
      const backup = banners.find((b) => b.startsWith('バックアップ:'));
      if (text) assert.ok(backup && backup.includes(text), `${last}: ${banners}`);
      else assert.equal(backup, undefined, `${last}: ${banners}`);
    }
  });

  test('collection banner counts unpaid invoices older than 30 days, never paid ones', async () => {
    const { banners, cards } = await dashboardWith(page, (S) => {
      const inv = (id, date, total) => ({ id, no: 'B-' + id, date, customerId: '', lines: [], totals: { subs: { 10: total, 8: 0, 0: 0 }, tax: { 10: 0, 8: 0, 0: 0 }, subtotal: total, taxTotal: 0, total } });
      S.invoices = [inv('d30', '2026-03-16', 1000), inv('d31', '2026-03-15', 2000), inv('paid', '2026-01-10', 5000), inv('part', '2026-02-01', 3000)];
      S.payments = [{ id: 'p1', invoiceId: 'paid', amount: 5000, date: '2026-01-20' }, { id: 'p2', invoiceId: 'part', amount: 1000, date: '2026-02-10' }];
    });
    const collection = banners.find((b) => b.startsWith('回収アラート:'));
    assert.ok(collection, banners.join('\n'));
    assert.match(collection, /滞留30日以上の未入金が 2件（合計 ¥4,000）/);
    assert.ok(cards.some((c) => c.startsWith('未入金残高') && c.includes('5,000') && c.includes('3件')), cards.join('\n'));
  });

  test('setup banner while a company detail is missing; stock banner names five items then ほか', async () => {
    const full = await dashboardWith(page, (S) => Object.assign(S.company, { regNo: 'T1234567890123', rep: '代表', address: '東京', bankName: '銀行' }));
    assert.equal(full.banners.find((b) => b.startsWith('初期設定')), undefined);
    for (const field of ['regNo', 'rep', 'address', 'bankName']) {
      const { banners } = await dashboardWith(page, new Function('S', `Object.assign(S.company, { regNo: 'T1', rep: 'r', address: 'a', bankName: 'b' }); S.company.${field} = '';`));
      assert.ok(banners.some((b) => b.startsWith('初期設定')), field);
    }
    const { banners } = await dashboardWith(page, (S) => {
      S.items = Array.from({ length: 7 }, (_, i) => ({ id: 'it' + i, name: '商品' + i, stock: 1, minStock: 2 }));
      S.items.push({ id: 'ok', name: '十分', stock: 5, minStock: 2 }, { id: 'none', name: '基準なし', stock: 0, minStock: 0 });
    });
    const stock = banners.find((b) => b.startsWith('在庫アラート'));
    assert.match(stock, /7件あります：商品0（残 1）、商品1（残 1）、商品2（残 1）、商品3（残 1）、商品4（残 1） ほか$/);
  });

  test('the daily stock alert comes only over the dashboard it was drawn for, never over a form or another screen', async () => {
    const resume = await pauseClock(page);
    try {
      const cases = [
        // [what the user does before the alert is due, the dialog shown afterwards]
        ['opens a form', "openForm({ title: '入力中', html: '<input name=\"memo\">' });", '入力中'],
        ['goes on to another screen', "location.hash = '#/customers'; render();", null],
        ['stays on the dashboard', '', '在庫アラート（1件）'],
      ];
      for (const [what, step, dialog] of cases) {
        await page.evaluate((src) => {
          closeModal();
          S.items = [{ id: 'low', name: '不足品', stock: 1, minStock: 2 }];
          S.meta.stockAlertDate = '';
          location.hash = '#/dashboard';
          render();
          new Function(src)();
        }, step);
        await page.clock.runFor(1000);
        const shown = await page.evaluate(() => document.querySelector('#modalRoot .modal-head h3')?.textContent ?? null);
        assert.equal(shown, dialog, what);
      }
    } finally {
      await page.evaluate(() => closeModal());
      await resume();
    }
  });

  test('an empty document shows zero cards and the empty texts; the chart keeps its minimum bars', async () => {
    const { banners } = await dashboardWith(page, () => {});
    assert.deepEqual(banners.filter((b) => !b.startsWith('初期設定')), []);
    const got = await page.evaluate(() => ({
      text: document.getElementById('content').innerText,
      bars: Array.from(document.querySelectorAll('.bar')).map((b) => b.style.height),
    }));
    for (const t of ['まだ見積書がありません', '領収書はまだありません', '予定なし', '未入金はありません']) assert.ok(got.text.includes(t), t);
    assert.deepEqual(got.bars, Array.from({ length: 6 }, () => ['2px', '1px']).flat());
  });
});
