// Bookkeeping and exports in the served page: the voucher editor refuses what does
// not balance and stores what does; the ledger runs its balance; a renamed account
// shows in the derived vouchers; a CSV export read back by Python's csv module gives
// the same cells, and so does LibreOffice, which keeps guarded text as text; the
// 弥生 file reads back through iconv.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { browserEnv, missingBin, showRoute, startSignedIn, tempDir, toastOf } from './harness.mjs';
import { libreOfficeCells, pythonCells } from './sheet-readers.mjs';

const skip = missingBin() || false;

const fixture = {
  customers: [{ id: 'c1', name: '株式会社 みなと商会', honor: '御中' }],
  invoices: [{ id: 'i1', no: 'B-202604-001', date: '2026-04-01', due: '2026-04-30', customerId: 'c1', subject: '=HYPERLINK("x")',
    lines: [{ id: 'l1', name: '工事', qty: 1.5, unit: '式', price: 10000, rate: 10 }] }],
  payments: [{ id: 'p1', invoiceId: 'i1', date: '2026-04-10', amount: 16500, method: '銀行振込' }],
};

describe('bookkeeping and exports', { skip, timeout: 420000 }, () => {
  let env;
  let page;
  let errors;
  let context;
  before(async () => {
    env = await browserEnv();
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
    assert.equal((await toastOf(page, 'err')).trim(), '借方と貸方の合計が一致しません（差額 ¥1）');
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
    await page.evaluate(() => { /** @type {any} */ (window).__toastLog.length = 0; });
    await page.click('#modalRoot button[type=submit]');
    await toastOf(page, 'ok');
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

  /** Clicks the action's button and returns the downloaded file's name and path. */
  async function download(act) {
    const [d] = await Promise.all([page.waitForEvent('download'), page.click(`[data-act="${act}"]`)]);
    return { name: d.suggestedFilename(), path: await d.path() };
  }

  /** An exempt invoice whose subject a spreadsheet would take for a sum, and a refund of 3,000 yen. */
  async function addRefund() {
    assert.ok(await page.evaluate(() => {
      if (!S.invoices.some((i) => i.id === 'i2')) {
        S.invoices.push({ id: 'i2', no: 'B-202604-002', date: '2026-04-20', customerId: 'c1', subject: '-返品（液晶 ①）',
          lines: [{ id: 'l2', name: '再設置', qty: 1, unit: '式', price: 3000, rate: 0 }] });
        S.payments.push({ id: 'p2', invoiceId: 'i1', date: '2026-04-25', amount: -3000, method: '銀行振込', note: '返金' });
      }
      return save();
    }));
  }

  test('LibreOffice reads the exports as Python does: guarded text stays text, numbers stay numbers', async () => {
    await addRefund();
    await showRoute(page, '#/invoices');
    const files = [await download('exportCSV')];
    await page.evaluate(() => { FILTERS.tax = { month: '2026-04' }; });
    await showRoute(page, '#/tax');
    for (const act of ['taxJournalCSV', 'taxGenericCSV', 'taxSummaryCSV', 'taxCustomerCSV']) files.push(await download(act));
    assert.deepEqual(files.slice(1).map((f) => f.name), ['仕訳帳_202604.csv', '仕訳_汎用_202604.csv', '消費税集計_202604.csv', '得意先別売上_202604.csv']);
    // Every other list export, as its screen's button writes it.
    // A tab takes only so many downloads the user did not click for, so a fresh tab
    // of the same session writes every few of them.
    let tab = null;
    const types = await page.evaluate(() => Object.keys(CSV_EXPORTS).filter((t) => t !== 'invoices'));
    for (const [i, type] of types.entries()) {
      if (i % 5 === 0) {
        if (tab) await tab.close();
        tab = await context.newPage();
        await tab.goto(env.host.at('/'), { waitUntil: 'load' });
        await tab.waitForFunction(() => S && S.company && S.invoices.some((inv) => inv.id === 'i2'));
      }
      const [d] = await Promise.all([tab.waitForEvent('download'), tab.evaluate((t) => exportCSV(t), type)]);
      files.push({ name: d.suggestedFilename(), path: await d.path() });
    }
    await tab.close();
    // A file with a bare formula, converted in the same run: this reader does evaluate them.
    const tmp = tempDir();
    try {
      const control = join(tmp.dir, 'control.csv');
      writeFileSync(control, '\uFEFFa,b\r\n=1+2,x');
      const sheets = libreOfficeCells([...files.map((f) => f.path), control]);
      assert.deepEqual(sheets.pop()[1][0], { t: 'n', v: '3', f: '1+2' });
      const texts = pythonCells(...files.map((f) => f.path));
      // What a spreadsheet makes of a cell's text: plain numbers and ISO dates (as day
      // numbers) become numbers, everything else stays the text it is, never a formula.
      const day = (iso) => String((Date.UTC(+iso.slice(0, 4), +iso.slice(5, 7) - 1, +iso.slice(8)) - Date.UTC(1899, 11, 30)) / 864e5);
      const expect = (text) => (/^-?\d+(\.\d+)?$/.test(text) ? ['n', text] : /^\d{4}-\d{2}-\d{2}$/.test(text) ? ['n', day(text)] : ['s', text]);
      files.forEach((file, i) => {
        assert.equal(sheets[i].length, texts[i].length, file.name);
        texts[i].forEach((row, r) => {
          assert.ok(sheets[i][r].length <= row.length, `${file.name} row ${r}`);
          row.forEach((text, c) => {
            const cell = sheets[i][r][c] || { t: 'empty', v: '', f: null };
            assert.equal(cell.f, null, `${file.name}: formula ${cell.f}`);
            if (text === '') assert.equal(cell.v, '', `${file.name} row ${r}`);
            else assert.deepEqual([cell.t, cell.v], expect(text), `${file.name} row ${r}`);
          });
        });
      });
      const [invoices, journal] = sheets;
      const exempt = invoices.find((row) => row[0].v === 'B-202604-002');
      assert.deepEqual(exempt.slice(3, 6).map((c) => [c.t, c.v]), [['s', '株式会社 みなと商会'], ['s', "'-返品（液晶 ①）"], ['n', '3000']]);
      assert.deepEqual(invoices[1][4], { t: 's', v: `'=HYPERLINK("x")`, f: null });
      const refund = journal.find((row) => row[0].v === 'P002');
      assert.deepEqual(refund.slice(2, 6).map((c) => [c.t, c.v]), [['s', '普通預金'], ['n', '-3000'], ['s', '売掛金'], ['n', '-3000']]);
    } finally {
      tmp.remove();
    }
    assert.deepEqual(errors, []);
  });

  test('the 弥生 file, written with the page\'s own Shift_JIS map, reads back through iconv', async () => {
    await addRefund();
    await page.evaluate(() => { FILTERS.tax = { month: '2026-04' }; });
    await showRoute(page, '#/tax');
    const file = await download('taxYayoiCSV');
    assert.equal(file.name, '仕訳_弥生_202604.csv');
    const lines = execFileSync('iconv', ['-f', 'CP932', '-t', 'UTF-8', file.path]).toString('utf8').split('\r\n');
    const memo = '"B-202604-001　株式会社 みなと商会　=HYPERLINK(""x"")"';
    assert.deepEqual(lines.map((l) => l.split(',').slice(0, 5).join(',')), [
      '2110,1,,2026/04/01,売掛金', '2101,1,,2026/04/01,', '2000,2,,2026/04/20,売掛金', '2000,3,,2026/04/10,普通預金',
      '2000,4,,2026/04/25,普通預金',
    ]);
    assert.ok(lines[0].endsWith(`${memo},,,0,,S001,,,no`), lines[0]);
    assert.ok(lines[2].endsWith(',非課税売上,3000,,B-202604-002　株式会社 みなと商会　-返品（液晶 ①）,,,0,,S002,,,no'), lines[2]);
    assert.ok(lines[4].endsWith(',対象外,-3000,,売掛金,,,対象外,-3000,,入金　B-202604-001　株式会社 みなと商会,,,0,,P002,,,no'), lines[4]);
    assert.deepEqual(errors, []);
  });
});
