// Bookkeeping and exports in the served page: the voucher editor refuses what does
// not balance and stores what does; the ledger runs its balance; a renamed account
// shows in the derived vouchers; a CSV export read back by Python's csv module gives
// the same cells.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { after, before, describe, test } from 'node:test';
import { browserEnv, missingBin, startSignedIn } from './harness.mjs';

const skip = missingBin() || false;

const fixture = {
  customers: [{ id: 'c1', name: '株式会社 みなと商会', honor: '御中' }],
  invoices: [{ id: 'i1', no: 'B-202604-001', date: '2026-04-01', due: '2026-04-30', customerId: 'c1', subject: '=HYPERLINK("x")',
    lines: [{ id: 'l1', name: '工事', qty: 1.5, unit: '式', price: 10000, rate: 10 }] }],
  payments: [{ id: 'p1', invoiceId: 'i1', date: '2026-04-10', amount: 16500, method: '銀行振込' }],
};

describe('bookkeeping and exports', { skip, timeout: 180000 }, () => {
  let env;
  let page;
  let errors;
  before(async () => {
    env = await browserEnv();
    let context;
    [{ page, errors, context }] = await env.devices(1, null);
    await startSignedIn(context);
    await page.goto(env.host.at('/'), { waitUntil: 'load' });
    await page.waitForFunction(() => S && S.company);
    assert.ok(await page.evaluate((d) => { Object.assign(S, d); return save(); }, fixture));
  });
  after(async () => { if (env) await env.close(); });

  test('a manual voucher: refused while it does not balance, then stored and in the ledger', async () => {
    await page.evaluate(() => { location.hash = '#/journal'; });
    await page.click('[data-act="openJournal"]');
    const rows = page.locator('#modalRoot .jr-line');
    await rows.nth(0).locator('[name=jrAcc]').selectOption('消耗品費');
    await rows.nth(0).locator('[name=jrDr]').fill('1000');
    await rows.nth(1).locator('[name=jrAcc]').selectOption('普通預金');
    await rows.nth(1).locator('[name=jrCr]').fill('999');
    await page.fill('#modalRoot [name=memo]', '<b>事務用品</b>');
    assert.match(await page.textContent('#modalRoot .jr-total'), /差額 ¥1/);
    await page.click('#modalRoot button[type=submit]');
    await page.waitForSelector('.toast.err');
    assert.equal((await page.textContent('.toast.err')).trim(), '借方と貸方の合計が一致しません（差額 ¥1）');
    await rows.nth(1).locator('[name=jrCr]').fill('1000');
    assert.match(await page.textContent('#modalRoot .jr-total'), /✓ 一致/);
    await page.click('#modalRoot button[type=submit]');
    await page.waitForFunction(() => !document.querySelector('#modalRoot .modal'));
    const stored = JSON.parse(await (await fetch(env.host.at('/api/load'))).text()).journal;
    assert.equal(stored.length, 1);
    assert.equal(stored[0].voucher, 'J001');
    assert.deepEqual(stored[0].lines.map((l) => [l.name, l.dr, l.cr]), [['消耗品費', 1000, 0], ['普通預金', 0, 1000]]);
    // Typed markup is text on the journal.
    assert.equal(await page.locator('#list-journal b').count(), 0);
    assert.ok((await page.textContent('#list-journal')).includes('<b>事務用品</b>'));
    await page.evaluate(() => { FILTERS.ledger = { acc: '普通預金' }; location.hash = '#/ledger'; });
    await page.waitForSelector('#list-ledger tbody tr');
    const bal = await page.$$eval('#list-ledger tbody tr', (trs) => trs.map((tr) => tr.lastElementChild.textContent.trim()));
    assert.deepEqual(bal, ['¥16,500', '¥15,500']);
    assert.deepEqual(errors, []);
  });

  test('renaming 売上高 on the chart carries into the derived sales voucher', async () => {
    await page.evaluate(() => { location.hash = '#/accounts'; });
    const row = page.locator('tr', { has: page.locator('td.strong', { hasText: /^売上高$/ }) });
    await row.locator('[data-act="editAcc"]').click();
    await page.fill('#modalRoot [name=name]', '売上');
    await page.click('#modalRoot button[type=submit]');
    await page.waitForSelector('.toast.ok');
    assert.equal(await page.evaluate(() => S.company.accounts.sales10), '売上');
    await page.evaluate(() => { FILTERS.journal = { month: '2026-04' }; location.hash = '#/journal'; });
    await page.waitForSelector('#list-journal tbody tr');
    assert.ok((await page.textContent('#list-journal')).includes('売上'));
    assert.deepEqual(errors, []);
  });

  test('the invoice export read back by Python: same cells, formula kept as text, BOM and CR LF', async () => {
    await page.evaluate(() => { location.hash = '#/invoices'; });
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('[data-act="exportCSV"]')]);
    assert.match(download.suggestedFilename(), /^請求一覧_\d{8}\.csv$/);
    const file = await download.path();
    const bytes = readFileSync(file);
    assert.deepEqual([...bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf]);
    assert.ok(bytes.toString('utf8').includes('\r\n'));
    const py = 'import csv,json,sys\nwith open(sys.argv[1], newline="", encoding="utf-8-sig") as f: print(json.dumps(list(csv.reader(f))))';
    const cells = JSON.parse(execFileSync('python3', ['-c', py, file], { encoding: 'utf8' }));
    assert.deepEqual(cells, [
      ['請求番号', '発行日', '支払期限', '得意先', '件名', '請求額', '入金済', '未入金', '状態'],
      ['B-202604-001', '2026-04-01', '2026-04-30', '株式会社 みなと商会', `'=HYPERLINK("x")`, '16500', '16500', '0', '入金済'],
    ]);
    assert.deepEqual(errors, []);
  });
});
