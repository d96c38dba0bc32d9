// The receivables screen in the served page: bank statements in the layouts Japanese
// banks write (Shift_JIS with separate credit and withdrawal columns, UTF-8 with a BOM
// and an in/out column as TSV, no header), mapped, matched automatically and by hand,
// ignored; deleting a matched payment puts its row back; bulk payment of ticked invoices.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { after, before, describe, test } from 'node:test';
import { browserEnv, missingBin, startSignedIn, toastSeen } from './harness.mjs';

const skip = missingBin() || false;
const cp932 = (text) => execFileSync('iconv', ['-f', 'UTF-8', '-t', 'CP932'], { input: text });

const inv = (id, customerId, total, date) => ({ id, no: 'B-2604-' + id, date, due: '2026-05-31', customerId, lines: [{ id: 'l' + id, name: '工事', qty: 1, unit: '式', price: total, rate: 0 }] });
const fixture = {
  customers: [
    { id: 'c1', name: '株式会社ミナト商事', honor: '御中', kana: 'ミナトショウジ' },
    { id: 'c2', name: 'アオバ建設有限会社', honor: '御中' },
    { id: 'c3', name: 'ソラ食堂', honor: '御中' },
  ],
  invoices: [inv('1', 'c1', 33000, '2026-04-01'), inv('2', 'c2', 100000, '2026-04-02'), inv('3', 'c3', 50000, '2026-04-03'), inv('4', 'c3', 50000, '2026-04-03'), inv('5', 'c3', 8000, '2026-04-03'), inv('6', 'c1', 12345, '2025-01-06')],
  payments: [],
  bank: [],
};

const FILES = [
  ['sjis.csv', cp932('取引日,摘要,お支払金額,お預り金額,残高\r\n2026/04/10,ﾌﾘｺﾐ ｶ)ﾐﾅﾄｼﾖｳｼﾞ,,"33,000",133000\r\n2026/04/10,ﾃﾞﾝｷﾘﾖｳ,5000,,128000\r\n2026/04/11,B-2604-2 ｱｵﾊﾞ建設,,"105,000",233000\r\n'),
    { date: '0', amount: '3', desc: '1', io: '-1' }, '2件を取り込みました（出金 1件を除外）'],
  ['bom.tsv', Buffer.from('\uFEFF日付\t入出金区分\t金額\t振込依頼人名\nR8.4.12\t入金\t５０，０００\tｿﾗ食堂\nR8.4.12\t振込手数料\t440\t\n', 'utf8'),
    { date: '0', amount: '2', desc: '3', io: '1' }, '1件を取り込みました（出金 1件を除外）'],
  ['plain.csv', cp932('2026/04/13,7000,ﾅﾆｶ\r\n令和8年4月14日,▲300,ﾃｽｳﾘﾖｳ\r\n'),
    { date: '0', amount: '1', desc: '-1', io: '-1' }, '1件を取り込みました（出金 1件を除外）'],
];

describe('receivables and bank matching', { skip, timeout: 240000 }, () => {
  let env;
  let page;
  let errors;
  const toastText = (want) => toastSeen(page, want, { exact: true });
  const stored = async () => JSON.parse(await (await fetch(env.host.at('/api/load'))).text());
  before(async () => {
    env = await browserEnv();
    let context;
    [{ page, errors, context }] = await env.devices(1, null);
    await startSignedIn(context);
    await page.goto(env.host.at('/'), { waitUntil: 'load' });
    await page.waitForFunction(() => S && S.company);
    assert.ok(await page.evaluate((d) => { Object.assign(S, d); return save(); }, fixture));
    await page.evaluate(() => { location.hash = '#/receivable'; });
    await page.click('[data-act="recvTab"][data-id="bank"]');
  });
  after(async () => { if (env) await env.close(); });

  test('each layout is read with its columns guessed and committed', async () => {
    for (const [name, bytes, map, done] of FILES) {
      const chooser = page.waitForEvent('filechooser');
      await page.click('[data-act="bankPick"]');
      await (await chooser).setFiles({ name, mimeType: 'text/csv', buffer: bytes });
      await page.waitForSelector('.bank-import');
      for (const [key, want] of Object.entries(map)) assert.equal(await page.inputValue(`select[data-map="${key}"]`), want, `${name} ${key}`);
      if (name === 'plain.csv') {
        // No header: the description is chosen by hand and the preview follows.
        await page.selectOption('select[data-map="desc"]', '2');
        assert.match(await page.textContent('.bank-preview tbody'), /ﾅﾆｶ/);
      }
      await page.click('[data-act="bankCommit"]');
      await toastText(done);
    }
    // Re-importing the first statement adds nothing.
    const chooser = page.waitForEvent('filechooser');
    await page.click('[data-act="bankPick"]');
    await (await chooser).setFiles({ name: FILES[0][0], mimeType: 'text/csv', buffer: FILES[0][1] });
    await page.click('[data-act="bankCommit"]');
    await toastText('0件を取り込みました（重複 2件を除く）（出金 1件を除外）');
    const bank = (await stored()).bank;
    assert.deepEqual(bank.map((b) => [b.date, b.amount, b.desc, b.status]), [
      ['2026-04-10', 33000, 'ﾌﾘｺﾐ ｶ)ﾐﾅﾄｼﾖｳｼﾞ', 'pending'], ['2026-04-11', 105000, 'B-2604-2 ｱｵﾊﾞ建設', 'pending'],
      ['2026-04-12', 50000, 'ｿﾗ食堂', 'pending'], ['2026-04-13', 7000, 'ﾅﾆｶ', 'pending'],
    ]);
  });

  test('automatic matching, matching by hand, ignoring; a deleted payment puts its row back', async () => {
    // On a wide screen each pending row is a grid line under the heads, its selector within its column.
    const layout = await page.evaluate(() => {
      const lefts = (els) => Array.from(els, (el) => Math.round(el.getBoundingClientRect().left));
      const row = document.querySelector('.bank-table tbody tr');
      const sel = row.querySelector('select').getBoundingClientRect();
      const cell = row.cells[3].getBoundingClientRect();
      return { width: innerWidth, heads: lefts(document.querySelectorAll('.bank-table thead th')), cells: lefts(row.cells), inside: sel.right <= cell.right + 1 };
    });
    assert.ok(layout.width > 720);
    assert.equal(layout.heads.length, 5);
    assert.deepEqual(layout.cells, layout.heads);
    assert.ok(layout.inside);
    await page.click('[data-act="bankAutoAll"]');
    await toastText('2件を自動消込しました');
    let data = await stored();
    assert.deepEqual(data.payments.map((p) => [p.invoiceId, p.amount, p.bankId ? 'csv' : '']), [['1', 33000, 'csv'], ['2', 105000, 'csv']]);
    // ｿﾗ食堂 has two equal invoices: chosen by hand.
    const sora = data.bank.find((b) => b.desc === 'ｿﾗ食堂');
    // A selector carries its best candidate until it is focused: the second one appears then.
    const soraSel = `select[data-bank="${sora.id}"]`;
    assert.equal(await page.locator(soraSel + ' option[value="4"]').count(), 0);
    await page.focus(soraSel);
    await page.selectOption(soraSel, '4');
    await page.click(`[data-act="bankApply"][data-id="${sora.id}"]`);
    await toastText('入金を消込しました');
    const rest = data.bank.filter((b) => b.status === 'pending' && b.id !== sora.id);
    // An invoice that is no candidate is offered among the others once the selector is opened.
    const other = `select[data-bank="${rest[0].id}"]`;
    assert.equal(await page.locator(other + ' option[value="6"]').count(), 0);
    await page.focus(other);
    assert.equal(await page.locator(other + ' optgroup option[value="6"]').count(), 1);
    for (const b of rest) {
      await page.click(`[data-act="bankIgnore"][data-id="${b.id}"]`);
      await toastText('対象外にしました');
    }
    assert.equal((await page.textContent('.recv-body')).includes('未消込の入金はありません'), true);
    data = await stored();
    assert.deepEqual(data.bank.map((b) => b.status), ['matched', 'matched', 'matched', 'ignored']);
    // History: delete the payment made from the ｿﾗ食堂 row.
    await page.click('[data-act="recvTab"][data-id="hist"]');
    const pay = data.payments.find((p) => p.bankId === sora.id);
    await page.click(`[data-act="delPayment"][data-id="${pay.id}"]`);
    await page.click('#mConfirm');
    await toastText('取り消しました');
    await page.click('[data-act="recvTab"][data-id="bank"]');
    await page.waitForSelector(`select[data-bank="${sora.id}"]`);
    data = await stored();
    assert.deepEqual(data.bank.find((b) => b.id === sora.id), Object.assign({}, sora, { status: 'pending', invoiceId: '', paymentId: '' }));
  });

  test('bulk payment of ticked invoices pays each rest', async () => {
    await page.click('[data-act="recvTab"][data-id="open"]');
    for (const id of ['3', '5']) await page.click(`input[data-act="recvToggle"][data-id="${id}"]`);
    assert.match(await page.textContent('.recv-bar'), /選択 2件　残額合計 ¥58,000/);
    await page.click('[data-act="recvBulkPay"]');
    await page.fill('#modalRoot [name=note]', '  まとめて  ');
    await page.click('#modalRoot button[type=submit]');
    await toastText('2件の入金を登録しました');
    const data = await stored();
    const bulk = data.payments.filter((p) => p.note === 'まとめて');
    assert.deepEqual(bulk.map((p) => [p.invoiceId, p.amount, p.method]), [['3', 50000, '銀行振込'], ['5', 8000, '銀行振込']]);
    assert.deepEqual(errors, []);
  });

  test('the preview warns while most rows read no amount, until the amount column is corrected', async () => {
    // Mostly withdrawals: the guessed credit column is empty on three rows of four.
    const bytes = cp932('日付,摘要,お預り金額,お引出金額\r\n2026/04/20,ﾃﾞﾝｷ,,3000\r\n2026/04/21,ｶﾞｽ,,2000\r\n' +
      '2026/04/22,ﾌﾘｺﾐ ｿﾗ,8000,\r\n2026/04/23,ｽｲﾄﾞｳ,,1000\r\n');
    await page.click('[data-act="recvTab"][data-id="bank"]');
    const chooser = page.waitForEvent('filechooser');
    await page.click('[data-act="bankPick"]');
    await (await chooser).setFiles({ name: 'mostly-out.csv', mimeType: 'text/csv', buffer: bytes });
    await page.waitForSelector('.bank-import');
    assert.equal(await page.inputValue('select[data-map="amount"]'), '2');
    assert.equal((await page.textContent('.bank-import p.red')).trim(), '金額が読めない行が多くあります（3／4行）。金額の列を確認してください');
    await page.selectOption('select[data-map="amount"]', '3');
    await page.waitForFunction(() => !document.querySelector('.bank-import p.red'));
    await page.click('[data-act="bankReset"]');
    await page.waitForSelector('.bank-file');
    assert.equal((await stored()).bank.length, 4);
    assert.deepEqual(errors, []);
  });
});
