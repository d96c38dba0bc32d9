// Merging the JSON backup of a second copy of the executable, with its own data
// directory and records, through the settings screen; then undoing it, which gives
// back the document from before the merge.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, describe, test } from 'node:test';
import { bootDevice, booted, browserEnv, Host, missingBin, offline, showRoute, startSignedIn, watchErrors } from './harness.mjs';

const skip = missingBin() || false;

/** The document a host holds now. */
async function hostDoc(host) {
  return JSON.parse(await (await fetch(host.at('/api/load'))).text());
}

/** Adds records to the page's document and saves them to its host. */
function addRecords(page, records) {
  return page.evaluate((recs) => {
    for (const [name, list] of Object.entries(recs)) S[name].push(...list);
    return save();
  }, records);
}

const invoice = (id, no, customerId, extra = {}) => ({
  id, no, date: '2026-12-01', due: '2026-12-31', customerId, subject: '保守点検', status: 'issued',
  lines: [{ id: id + 'l', name: '点検作業', qty: 1, unit: '式', price: 20000, rate: 10 }], ...extra,
});

describe('merging a second installation\'s backup', { skip, timeout: 240000 }, () => {
  let env;
  let other;
  let here;
  let there;
  before(async () => {
    env = await browserEnv();
    other = new Host();
    await other.start();
    here = await bootDevice(env);
    // The second installation: its own host and data directory, a device of its own.
    const context = await env.browser.newContext({ viewport: { width: 1280, height: 800 }, locale: 'ja-JP', timezoneId: 'Asia/Tokyo' });
    await offline(context);
    await startSignedIn(context);
    const page = await context.newPage();
    there = { context, page, errors: watchErrors(page) };
    await page.goto(other.at('/'), { waitUntil: 'load' });
    await booted(page);
  });
  after(async () => {
    if (there) await there.context.close().catch(() => {});
    if (other) await other.dispose();
    if (env) await env.close();
  });

  test('its records are added, ours win, and the undo gives back the earlier document', async () => {
    // Both installations start from the same sample records; each then makes its own.
    assert.ok(await addRecords(here.page, { invoices: [invoice('i_here', 'B-209912-001', 'c1')] }));
    assert.ok(await addRecords(there.page, {
      customers: [{ id: 'c_north', code: 'C-101', name: '有限会社 北斗電設', honor: '御中' }],
      invoices: [
        invoice('i_there1', 'B-209912-001', 'c_north'),
        invoice('i_there2', 'B-209912-002', 'c_north', { stockApplied: true, stockAppliedLines: [{ itemId: 'it1', qty: 2 }] }),
      ],
      payments: [{ id: 'p_there', invoiceId: 'i_there2', date: '2026-12-05', amount: 22000, method: '銀行振込' }],
    }));
    // A sample customer renamed there: the record here is the one kept.
    assert.ok(await there.page.evaluate(() => { S.customers.find((c) => c.id === 'c1').name = '別名'; return save(); }));

    await showRoute(there.page, '#/settings');
    const [download] = await Promise.all([there.page.waitForEvent('download'), there.page.click('[data-act="exportBackup"]')]);
    const backupFile = await download.path();
    const backup = JSON.parse(readFileSync(backupFile, 'utf8'));
    assert.equal(backup.invoices.find((i) => i.id === 'i_there2').stockApplied, true);

    const beforeMerge = await hostDoc(env.host);
    const ids = (doc, name) => new Set((doc[name] || []).map((r) => r.id));
    const colls = ['customers', 'items', 'quotes', 'invoices', 'deliveries', 'receipts', 'equipment', 'payments', 'bank'];
    const conflicts = colls.reduce((n, name) => n + (backup[name] || []).filter((r) => ids(beforeMerge, name).has(r.id)).length, 0);
    assert.ok(conflicts > 0, 'the sample records are shared');

    await showRoute(here.page, '#/settings');
    await here.page.evaluate(() => { /** @type {any} */ (window).__toastLog.length = 0; });
    const [chooser] = await Promise.all([here.page.waitForEvent('filechooser'), here.page.click('[data-act="pickMerge"]')]);
    await chooser.setFiles(backupFile);
    await here.page.waitForFunction(() => /** @type {any} */ (window).__toastLog.some((t) => t.kind === 'ok'));
    const toasts = await here.page.evaluate(() => /** @type {any} */ (window).__toastLog.map((t) => [t.kind, t.text]));
    assert.deepEqual(toasts, [
      ['ok', `統合しました：追加 4件／重複 ${conflicts}件は端末側を優先`],
      ['err', '番号が重複している書類があります：B-209912-001'],
    ]);

    const merged = await hostDoc(env.host);
    const byId = (doc, name, id) => doc[name].find((r) => r.id === id);
    assert.equal(byId(merged, 'customers', 'c_north').name, '有限会社 北斗電設');
    assert.equal(byId(merged, 'customers', 'c1').name, byId(beforeMerge, 'customers', 'c1').name);
    assert.deepEqual(byId(merged, 'invoices', 'i_here'), byId(beforeMerge, 'invoices', 'i_here'));
    assert.equal(byId(merged, 'payments', 'p_there').amount, 22000);
    // Goods taken out of the other installation's stock are not ours to put back.
    const took = byId(merged, 'invoices', 'i_there2');
    assert.ok(!('stockApplied' in took) && !('stockAppliedLines' in took), JSON.stringify(took));
    assert.deepEqual(merged.items, beforeMerge.items);
    assert.equal(merged.invoices.length, beforeMerge.invoices.length + 2);
    assert.ok(merged.meta.lastMerge);

    // The undo asks first, naming when the copy was taken.
    await here.page.click('[data-act="undoMerge"]');
    await here.page.waitForSelector('#modalRoot #mConfirm');
    assert.match(await here.page.textContent('#modalRoot .modal-body'), /^統合前（\d{4}\/\d{2}\/\d{2} \d{2}:\d{2}）のデータに戻します。/);
    await Promise.all([here.page.waitForEvent('load'), here.page.click('#modalRoot #mConfirm')]);
    await booted(here.page);
    const undone = await hostDoc(env.host);
    assert.deepEqual(undone, beforeMerge);
    // Nothing left to undo.
    await showRoute(here.page, '#/settings');
    assert.equal(await here.page.locator('[data-act="undoMerge"]').count(), 0);
    assert.deepEqual(here.errors, []);
    assert.deepEqual(there.errors, []);
  });
});
