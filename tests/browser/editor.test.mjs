// The document editor in the served page: live totals and the frozen snapshot, the
// refusals, the conflict dialog between two devices, remembered prices through the
// item picker, typed markup shown as text, and saving while the host is away.
import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import { bootDevice, browserEnv, missingBin } from './harness.mjs';

const skip = missingBin() || false;
const XSS = '<img src=x onerror=alert(1)>';

const cell = (i, key) => `#edLines [data-ln="${i}"][data-key="${key}"]`;
const SAVE = '.page-head [data-act=saveDoc][data-val=view]';

/** Goes to an editor route and waits for the editor. */
async function openEditor(page, hash) {
  await page.evaluate((h) => { location.hash = h; }, hash);
  await page.waitForSelector('.editor');
}

/** Types the fields of a line as a user does (the rate is chosen). */
async function typeLine(page, i, fields) {
  for (const [key, value] of Object.entries(fields)) {
    if (key === 'rate') await page.selectOption(cell(i, key), String(value));
    else await page.fill(cell(i, key), String(value));
  }
}

/** The totals panel as [label, amount] rows. */
const panel = (page) => page.$$eval('#edTotals tr', (rows) => rows.map((r) => [r.cells[0].textContent, r.cells[1].textContent]));

/** The newest toast's text, also when it has faded already. */
const lastToast = (page) => page.evaluate(() => {
  const log = /** @type {any} */ (window).__toastLog;
  return log.length ? log[log.length - 1].text : '';
});

/** The host's stored document. */
const stored = (page) => page.evaluate(async () => (await fetch('/api/load', { cache: 'no-store' })).json());

/** Saves with the head's button and waits for the document's page. */
async function saveAndView(page, list) {
  await page.click(SAVE);
  await page.waitForFunction((l) => location.hash.startsWith(`#/${l}/view/`), list);
  return page.evaluate(() => location.hash.split('/').pop());
}

describe('document editor', { skip, timeout: 240000 }, () => {
  let env;
  let device;
  let shared; // the device of the tests that need no fresh one
  before(async () => {
    env = await browserEnv();
    // A device signed in as the initial administrator, at the host's loopback address
    // or, to outlive a restart of the host, at its LAN port.
    device = async (lan = false) => {
      const d = await bootDevice(env, { lan });
      d.page.on('dialog', (dlg) => { d.errors.push(`dialog: ${dlg.message()}`); dlg.dismiss().catch(() => {}); });
      return d;
    };
    shared = await device();
  });
  beforeEach(async () => {
    shared.errors.length = 0;
    await shared.page.evaluate(() => { /** @type {any} */ (window).__toastLog.length = 0; });
  });
  after(async () => { await env?.close(); });

  test('an invoice at 10, 8 and 0 % with a discount: live worked figures, a frozen snapshot, fixed on paper', async () => {
    const { page, errors } = shared;
    await openEditor(page, '#/invoice-edit/new');
    await typeLine(page, 0, { name: '工事一式', qty: '3', price: '1,980' });
    assert.equal(await page.textContent('#edLines tr[data-row="0"] .amt-v'), '¥5,940', 'the amount follows each keystroke');
    assert.deepEqual(await panel(page), [['小計（税抜）', '¥5,940'], ['消費税 10%', '¥594'], ['合計（税込）', '¥6,534']]);
    await page.click('.ed-tools [data-act=addLine]');
    await page.click('.ed-tools [data-act=addLine]');
    await typeLine(page, 1, { name: '弁当', qty: '2', price: '１２３４円', disc: '100', rate: 8 });
    await typeLine(page, 2, { name: '非課税品', qty: '1', price: '¥5,000', rate: 0 });
    await page.click('[data-eh=subject]'); // leaving the price rewrites it
    assert.equal(await page.inputValue(cell(1, 'price')), '1,234');
    const worked = [
      ['小計（税抜・値引後）', '¥13,308'], ['（内 値引合計）', '-¥100'],
      ['10%対象 小計', '¥5,940'], ['消費税 10%', '¥594'], ['8%対象 小計（軽減）', '¥2,368'], ['消費税 8%（軽減）', '¥189'],
      ['非課税・不課税', '¥5,000'], ['合計（税込）', '¥14,091'],
    ];
    assert.deepEqual(await panel(page), worked);

    const id = await saveAndView(page, 'invoices');
    assert.equal(await lastToast(page), '請求書を保存しました');
    const inv = (await stored(page)).invoices.find((r) => r.id === id);
    const { snapshotAt, ...frozen } = inv.totals;
    assert.deepEqual(frozen, {
      subs: { 10: 5940, 8: 2368, 0: 5000 }, tax: { 10: 594, 8: 189, 0: 0 },
      subtotal: 13308, taxTotal: 783, total: 14091, rounding: 'floor',
    });
    assert.ok(snapshotAt && inv.updatedAt, 'stamped');
    assert.equal(inv.custSnap.id, inv.customerId);
    assert.match(inv.id, /^i_/);

    // The company rounding changes afterwards: the paper keeps the issued figures.
    await page.evaluate(() => { S.company.rounding = 'ceil'; save(); });
    await page.evaluate(() => render());
    const paper = await page.innerText('.doc-stage');
    assert.match(paper, /¥14,091/);
    assert.match(paper, /切り捨てています。（発行時の金額で固定）/);
    // The audit entry travels with the save after the document's own.
    const entry = (await stored(page)).auditLog.find((e) => e.msg.startsWith('請求書 ' + inv.no));
    assert.deepEqual([entry.kind, entry.msg], ['create', `請求書 ${inv.no} を新規作成（${inv.custSnap.name}）`]);
    // The editor itself shows the lines under the current rounding.
    await openEditor(page, '#/invoice-edit/' + id);
    assert.deepEqual((await panel(page)).pop(), ['合計（税込）', '¥14,092']);
    assert.deepEqual(errors, []);
  });

  test('refusals: no customer, no line; blank lines go, a line with only a price stays', async () => {
    const { page, errors } = shared;
    await page.evaluate(() => { S.customers.push({ id: 'cgone', code: 'C-900', name: '閉店商事', honor: '御中' }); save(); });
    await openEditor(page, '#/delivery-edit/new');
    const count = await page.evaluate(() => S.deliveries.length);
    await page.selectOption('[data-eh=customerId]', '');
    await typeLine(page, 0, { name: '品物', price: '100' });
    await page.click(SAVE);
    assert.equal(await lastToast(page), '得意先を選択してください');
    await page.selectOption('[data-eh=customerId]', 'cgone');
    await typeLine(page, 0, { name: ' ', price: '0' });
    await page.click(SAVE);
    assert.equal(await lastToast(page), '明細を1行以上入力してください');
    assert.deepEqual([await page.evaluate(() => S.deliveries.length), await page.$$eval('#edLines tr', (r) => r.length)], [count, 1]);

    await page.click('.ed-tools [data-act=addLine]');
    await typeLine(page, 1, { price: '499.5' });
    await page.click('.ed-tools [data-act=addLine]');
    // A price is kept as the whole yen the field shows once it is left.
    assert.equal(await page.inputValue(cell(1, 'price')), '500');
    const id = await saveAndView(page, 'deliveries');
    const saved = (await stored(page)).deliveries.find((d) => d.id === id);
    assert.deepEqual(saved.lines.map((l) => [l.name, l.price]), [['', 500]]);

    // A document whose customer is gone keeps the copy its paper falls back on.
    await page.evaluate(() => { S.customers = S.customers.filter((c) => c.id !== 'cgone'); save(); });
    await openEditor(page, '#/delivery-edit/' + id);
    await saveAndView(page, 'deliveries');
    const again = (await stored(page)).deliveries.find((d) => d.id === id);
    assert.deepEqual([again.customerId, again.custSnap.id, again.custSnap.name], ['cgone', 'cgone', '閉店商事']);
    assert.deepEqual(errors, []);
  });

  test('a document changed or deleted on another device: the conflict dialog and each of its buttons', async () => {
    const [a, b] = [shared, await device()];
    const subjectOf = async (page) => (await stored(page)).invoices.find((r) => r.id === 'i1');
    const saveWithDialog = async (page, title) => {
      await page.click(SAVE);
      await page.waitForSelector('.modal');
      assert.equal(await page.textContent('.modal-head h3'), title);
      return page.$$eval('.modal-foot button', (bs) => bs.map((x) => x.textContent));
    };

    await openEditor(a.page, '#/invoice-edit/i1');
    await openEditor(b.page, '#/invoice-edit/i1');
    await b.page.fill('[data-eh=subject]', 'B版');
    await saveAndView(b.page, 'invoices');
    await a.page.fill('[data-eh=subject]', 'A版');

    // Cancel: nothing is saved, the input stays.
    assert.deepEqual(await saveWithDialog(a.page, '他の端末で更新されています'), ['キャンセル', '最新を読み込む', '上書き保存']);
    assert.match(await a.page.textContent('.modal-body'), /請求書 B-\d{6}-001は、この画面を開いたあとに他の端末（スマホなど）で変更されました。他の端末での最終更新：/);
    await a.page.click('.modal-foot >> text=キャンセル');
    assert.equal(await a.page.$('.modal'), null);
    assert.equal(await a.page.inputValue('[data-eh=subject]'), 'A版');
    assert.equal((await subjectOf(a.page)).subject, 'B版');

    // Load the latest: the other device's input replaces this one's; saving then goes through.
    await saveWithDialog(a.page, '他の端末で更新されています');
    await a.page.click('.modal-foot >> text=最新を読み込む');
    assert.equal(await a.page.inputValue('[data-eh=subject]'), 'B版');
    assert.equal(await lastToast(a.page), '最新の内容を読み込みました。必要なら修正して保存してください');
    await a.page.fill('[data-eh=subject]', 'A版2');
    await saveAndView(a.page, 'invoices');
    assert.equal(await lastToast(a.page), '保存しました');
    assert.equal((await subjectOf(a.page)).subject, 'A版2');

    // B's copy is older than the host's now: overwrite.
    await openEditor(b.page, '#/invoice-edit/i1');
    await b.page.fill('[data-eh=subject]', 'B版2');
    await saveWithDialog(b.page, '他の端末で更新されています');
    await b.page.click('.modal-foot >> text=上書き保存');
    await b.page.waitForFunction(() => location.hash.startsWith('#/invoices/view/'));
    const overwritten = await subjectOf(b.page);
    const user = await b.page.evaluate(() => { const u = signedInUser(); return (u && u.name) || ''; });
    assert.deepEqual([overwritten.subject, overwritten.updatedBy], ['B版2', user]);

    // Deleted on B while A edits: restore it under the same id and number.
    await openEditor(a.page, '#/invoice-edit/i1');
    const no = await a.page.evaluate(() => EDIT.data.no);
    await b.page.evaluate(() => { S.invoices = S.invoices.filter((r) => r.id !== 'i1'); save(); });
    assert.equal(await subjectOf(a.page), undefined);
    await a.page.fill('[data-eh=subject]', '復元');
    assert.deepEqual(await saveWithDialog(a.page, '他の端末で削除されています'), ['キャンセル', 'この内容で復元']);
    await a.page.click('.modal-foot >> text=この内容で復元');
    await a.page.waitForFunction(() => location.hash === '#/invoices/view/i1');
    const back = await subjectOf(a.page);
    assert.deepEqual([back.subject, back.no], ['復元', no]);
    assert.deepEqual([...a.errors, ...b.errors], []);
  });

  test('carry-over and remembered prices: the customer\'s last subject, an item by name, then the picker\'s price', async () => {
    const { page, errors } = shared;
    const item = await page.evaluate(() => S.items[0]);
    await openEditor(page, '#/quote-edit/new');
    // Choosing the customer carries its previous quote's subject over.
    const prev = await page.evaluate(() => S.quotes.find((q) => q.customerId === 'c2'));
    await page.selectOption('[data-eh=customerId]', 'c2');
    assert.equal(await lastToast(page), `前回の「${prev.no}」から件名を引き継ぎました`);
    assert.equal(await page.inputValue('[data-eh=subject]'), prev.subject);
    await typeLine(page, 0, { name: item.name });
    assert.equal(await page.inputValue(cell(0, 'price')), item.price.toLocaleString('en-US'), 'the item fills the row');
    await typeLine(page, 0, { price: '150000' });
    // 保存＋印刷: the document's page, then its print preview.
    await page.click('.page-head [data-act=saveDoc][data-val=print]');
    await page.waitForFunction(() => location.hash.startsWith('#/quotes/view/'));
    await page.waitForSelector('#prevBody');
    assert.equal(await page.textContent('.modal-head h3'), '御見積書プレビュー');
    await page.keyboard.press('Escape');
    assert.equal((await stored(page)).items[0].prices.c2, 150000);

    await page.evaluate(() => ACTIONS.newQuote('c2'));
    await page.waitForSelector('.editor');
    await page.click('.ed-tools [data-act=openItemPicker]');
    await page.fill('[data-pk=q]', item.code);
    // textContent: picker rows off screen are laid out only when scrolled to, and innerText reads them empty.
    const row = await page.$$eval('.pk-table tbody tr', (rs) => rs.map((r) => r.textContent));
    assert.equal(row.length, 1);
    assert.match(row[0], /¥150,000\s*実績単価/);
    assert.match(await page.textContent('.pk-count'), /^1件（最大60件表示）$/);
    await page.click('.pk-table [data-act=pickItemToEditor]');
    assert.equal(await lastToast(page), `「${item.name}」を明細に追加しました`);
    assert.deepEqual(await page.evaluate(() => EDIT.data.lines.map((l) => [l.name, l.price])), [['', 0], [item.name, 150000]]);
    assert.deepEqual(errors, []);
  });

  test('保存＋印刷 and at once another screen: the preview does not open over it', async () => {
    const { page, errors } = shared;
    await openEditor(page, '#/quote-edit/new');
    await typeLine(page, 0, { name: '先に一覧へ', price: '1000' });
    // The save, then a click on the list that a busy page handles before the preview's turn.
    const seen = await page.evaluate(async () => {
      /** @type {HTMLElement} */ (document.querySelector('.page-head [data-act=saveDoc][data-val=print]')).click();
      go('quotes');
      await new Promise((done) => setTimeout(done, PREVIEW_DELAY_MS));
      return { hash: location.hash, preview: !!document.getElementById('prevBody') };
    });
    assert.deepEqual(seen, { hash: '#/quotes', preview: false });
    assert.equal(await lastToast(page), '見積書を保存しました');
    assert.deepEqual(errors, []);
  });

  test('typed markup shows as text in the editor, on the document\'s page and its paper', async () => {
    const { page, errors } = shared;
    await page.evaluate((x) => {
      S.customers.push({ id: 'cx', code: 'C-000', name: x, honor: '御中', terms: x });
      save();
    }, XSS);
    await page.evaluate(() => ACTIONS.newQuote('cx'));
    await page.waitForSelector('.editor');
    await page.fill('[data-eh=subject]', XSS);
    await typeLine(page, 0, { name: XSS, spec: XSS, price: '1000' });
    await page.fill('[data-eh=note]', XSS);
    const editor = await page.innerText('#content');
    assert.ok(editor.includes(`Q-`) && editor.includes(`／　${XSS}`), 'the customer in the page head');
    assert.equal(await page.$eval('[data-eh=customerId]', (s) => s.options[s.selectedIndex].textContent), `C-000　${XSS}`);
    assert.match(await page.inputValue('[data-eh=terms]'), /支払条件：<img src=x onerror=alert\(1\)>/);
    await saveAndView(page, 'quotes');
    const paper = await page.innerText('.doc-stage');
    assert.ok(paper.split(XSS).length - 1 >= 4, 'customer, subject, line name, spec, note and terms as text');
    assert.ok((await page.innerText('.page-head')).includes(XSS), 'the customer in the head of its page');
    assert.equal(await page.$$eval('img', (imgs) => imgs.filter((i) => i.getAttribute('src') === 'x').length), 0);
    assert.deepEqual(errors, []);
  });

  test('saving while the host is away: the editor stays open, one record; back online it saves without a conflict', async () => {
    const { page } = await device(true);
    await openEditor(page, '#/invoice-edit/new');
    await typeLine(page, 0, { name: 'オフライン', price: '100' });
    const before = await page.evaluate(() => [S.invoices.length, S.auditLog.length]);
    await env.host.stop();
    const failed = await page.evaluate(() => /** @type {any} */ (window).__toastLog.filter((t) => t.kind === 'err').length);
    for (let i = 1; i <= 2; i++) {
      await page.click(SAVE);
      // Done once the failed save has said so.
      await page.waitForFunction((n) => /** @type {any} */ (window).__toastLog.filter((t) => t.kind === 'err').length >= n, failed + i);
    }
    const offline = await page.evaluate(() => ({
      hash: location.hash, count: S.invoices.length, audit: S.auditLog.length, open: !!EDIT,
      ok: /** @type {any} */ (window).__toastLog.filter((t) => t.kind === 'ok').length,
    }));
    assert.deepEqual(offline, { hash: '#/invoice-edit/new', count: before[0] + 1, audit: before[1], open: true, ok: 0 });
    // The next redraw shows the same draft, not a blank one with the next number.
    const kept = await page.evaluate(() => {
      const draft = [EDIT.data.id, EDIT.data.no];
      render();
      return { draft, now: [EDIT.data.id, EDIT.data.no], line: EDIT.data.lines[0].name, stored: S.invoices[S.invoices.length - 1].id };
    });
    assert.deepEqual(kept.now, kept.draft);
    assert.equal(kept.line, 'オフライン');
    assert.equal(kept.stored, kept.draft[0]);

    // The document never reached the host: it is not "deleted elsewhere" there.
    await env.host.start();
    const id = await saveAndView(page, 'invoices');
    assert.equal(await lastToast(page), '請求書を保存しました');
    const online = await stored(page);
    assert.deepEqual(online.invoices.filter((r) => r.subject === '' && r.lines[0].name === 'オフライン').map((r) => r.id), [id]);
  });
});
