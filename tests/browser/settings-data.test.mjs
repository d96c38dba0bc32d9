// Data management from the settings screen: merging another device's backup and
// undoing it, restoring a JSON backup and a ZIP made by another program, the audit
// chain after the stored file was edited, and, in a page opened on its own, the daily
// snapshots over simulated days, restoring one, and a full storage.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, test } from 'node:test';
import { buildPage } from '../../tools/build-page.mjs';
import { browserEnv, missingBin, startSignedIn, tempDir } from './harness.mjs';

const skip = missingBin() || false;

/** Records the page's toasts as [type, text] in window.__toasts. */
function recordToasts(page) {
  return page.evaluate(() => {
    const w = /** @type {any} */ (window);
    w.__toasts = [];
    const shown = w.toast;
    w.toast = (msg, type) => { w.__toasts.push([type || '', String(msg)]); shown(msg, type); };
  });
}

const openSettings = async (page) => {
  await page.evaluate(() => { location.hash = '#/settings'; render(); });
  await page.waitForSelector('#settingsForm');
};

describe('settings data management against the host', { skip, timeout: 180000 }, () => {
  let env;
  let page;
  let tmp;
  const booted = () => page.waitForFunction(() => typeof S !== 'undefined' && S && S.company && typeof FILE_API !== 'undefined');
  const hostDoc = () => JSON.parse(readFileSync(join(env.host.dataDir, 'orbela-data.json'), 'utf8'));
  const backupCount = () => page.evaluate(() => FILE_API.backupList().files.length);

  before(async () => {
    tmp = tempDir('orbela-settings-data-');
    env = await browserEnv();
    const [d] = await env.devices(1, null);
    await startSignedIn(d.context);
    page = d.page;
    await page.goto(env.host.at('/'));
    await booted();
  });
  after(async () => {
    await env?.close();
    tmp?.remove();
  });

  test('merging another device\'s backup from the screen, then undoing it', async () => {
    // The other device: everything of this one, one customer renamed and one new.
    const other = await page.evaluate(() => JSON.parse(JSON.stringify(S)));
    const ownName = other.customers[0].name;
    other.customers[0].name = '別端末で改名した名前';
    other.customers.push({ id: 'c_other_dev', code: 'C-9001', name: '他端末商事株式会社', honor: '御中' });
    const file = join(tmp.dir, 'other-device.json');
    writeFileSync(file, JSON.stringify(other));

    await openSettings(page);
    await recordToasts(page);
    const copies = await backupCount();
    const chooser = page.waitForEvent('filechooser');
    await page.click('[data-act=pickMerge]');
    await (await chooser).setFiles(file);
    await page.waitForFunction(() => S.customers.some((c) => c.id === 'c_other_dev'));
    assert.equal(await page.evaluate(() => S.customers[0].name), ownName, 'this device\'s own records win');
    assert.ok((await page.evaluate(() => window.__toasts)).some(([t, m]) => t === 'ok' && m.startsWith('統合しました：追加 1件')));
    assert.equal(await backupCount(), copies + 1, 'a copy from before the merge is kept on the host');
    assert.ok(hostDoc().customers.some((c) => c.id === 'c_other_dev'), 'the host holds the merge');

    await page.waitForSelector('[data-act=undoMerge]');
    await page.click('[data-act=undoMerge]');
    const reloaded = page.waitForEvent('load');
    await page.click('#mConfirm');
    await reloaded;
    await booted();
    assert.equal(await page.evaluate(() => S.customers.some((c) => c.id === 'c_other_dev')), false);
    assert.ok(!hostDoc().customers.some((c) => c.id === 'c_other_dev'), 'the host is back to the copy');
    await openSettings(page);
    assert.equal(await page.locator('[data-act=undoMerge]').count(), 0, 'nothing left to undo');
  });

  test('restoring a ZIP made by python\'s zipfile: document and attachments, after a host copy', async () => {
    const doc = await page.evaluate(() => JSON.parse(JSON.stringify(S)));
    doc.company.name = 'ZIPから戻した株式会社';
    const docFile = join(tmp.dir, 'orbela-data.json');
    writeFileSync(docFile, JSON.stringify(doc));
    const zip = join(tmp.dir, 'backup.zip');
    execFileSync('python3', ['-c', [
      'import sys, zipfile',
      'with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:',
      '    z.write(sys.argv[2], "orbela-data.json")',
      '    z.writestr("attachments/att_zip_1.bin", b"attached bytes")',
    ].join('\n'), zip, docFile]);

    await openSettings(page);
    await recordToasts(page);
    // Not a ZIP by its name: refused before anything is sent.
    const wrong = join(tmp.dir, 'backup.json');
    writeFileSync(wrong, '{}');
    await page.setInputFiles('#restoreZipFile', wrong);
    await page.waitForFunction(() => window.__toasts.some(([t, m]) => t === 'err' && m === 'zip形式のバックアップを選んでください'));

    const copies = await backupCount();
    await page.setInputFiles('#restoreZipFile', zip);
    await page.waitForSelector('#mConfirm');
    const reloaded = page.waitForEvent('load');
    await page.click('#mConfirm');
    await reloaded;
    await booted();
    assert.equal(await page.evaluate(() => S.company.name), 'ZIPから戻した株式会社');
    assert.equal(hostDoc().company.name, 'ZIPから戻した株式会社');
    assert.equal(readFileSync(join(env.host.dataDir, 'attachments', 'att_zip_1.bin'), 'utf8'), 'attached bytes');
    assert.ok(await backupCount() > copies, 'the data from before is kept');
  });

  test('restoring a JSON backup from the screen: refusals first, then a host copy and the file\'s data', async () => {
    const doc = await page.evaluate(() => JSON.parse(JSON.stringify(S)));
    doc.company.name = 'JSONから戻した株式会社';
    const files = {
      good: ['backup.json', JSON.stringify(doc)],
      notJson: ['broken.json', '{"company":'],
      foreign: ['foreign.json', JSON.stringify({ company: {}, rows: [] })],
    };
    for (const [name, text] of Object.values(files)) writeFileSync(join(tmp.dir, name), text);
    await openSettings(page);
    await recordToasts(page);
    for (const [key, msg] of [['notJson', 'ファイルを読み込めませんでした（JSON形式ではありません）'], ['foreign', 'このシステムのバックアップファイルではありません']]) {
      await page.setInputFiles('#importFile', join(tmp.dir, files[key][0]));
      await page.waitForFunction((m) => window.__toasts.some(([t, x]) => t === 'err' && x === m), msg);
    }
    const copies = await backupCount();
    await page.setInputFiles('#importFile', join(tmp.dir, files.good[0]));
    await page.click('#mConfirm');
    await page.waitForFunction(() => S.company.name === 'JSONから戻した株式会社');
    assert.equal(hostDoc().company.name, 'JSONから戻した株式会社', 'the host holds the restored data');
    assert.equal(await backupCount(), copies + 1, 'a copy of what the host held first');
  });

  test('the audit screen tells an entry edited and one removed in the stored file', async () => {
    const chainLine = async () => {
      await page.evaluate(() => { location.hash = '#/audit'; render(); });
      return page.textContent('#auditChain');
    };
    await page.evaluate(() => {
      for (const m of ['記録A', '記録B', '記録C', '記録D']) logAct('settings', m);
      save();
    });
    assert.match(await chainLine(), /記録の連鎖に問題はありません/);

    await env.host.stop();
    const file = join(env.host.dataDir, 'orbela-data.json');
    const doc = JSON.parse(readFileSync(file, 'utf8'));
    doc.auditLog.find((e) => e.msg === '記録B').msg = '記録B（書き換え）';
    doc.auditLog = doc.auditLog.filter((e) => e.msg !== '記録C');
    writeFileSync(file, JSON.stringify(doc));
    await env.host.start();
    await page.goto(env.host.at('/'));
    await booted();
    assert.match(await chainLine(), /変更された記録 1件　／　前の記録が削除された箇所 1件/);
  });
});

describe('daily snapshots in a page opened on its own', { skip, timeout: 180000 }, () => {
  let env;
  let tmp;
  let page;
  const SNAP_PREFIX = 'orbela_auto_';
  const at = (day) => new Date(`2026-04-${String(day).padStart(2, '0')}T10:00:00+09:00`);
  const snapDays = () => page.evaluate((p) => Object.keys(localStorage).filter((k) => k.startsWith(p)).map((k) => k.slice(p.length)).sort(), SNAP_PREFIX);
  /** Sets the company name on the given day and saves. */
  const saveOn = async (day, name) => {
    await page.clock.setSystemTime(at(day));
    assert.equal(await page.evaluate((n) => { S.company.name = n; return save(); }, name), true);
  };

  before(async () => {
    tmp = tempDir('orbela-snapshots-');
    env = await browserEnv();
    const file = join(tmp.dir, 'orbela.html');
    writeFileSync(file, buildPage().html);
    const [d] = await env.devices(1, null);
    await startSignedIn(d.context);
    page = d.page;
    page.on('dialog', (dlg) => dlg.accept());
    await page.clock.install({ time: at(1) });
    await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
    await page.waitForFunction(() => typeof S !== 'undefined' && S && S.company);
    assert.equal(await page.evaluate(() => IS_SERVER), false);
  });
  after(async () => {
    await env?.close();
    tmp?.remove();
  });

  test('one snapshot a day over eight days keeps the last seven; one is restored from the screen', async () => {
    await page.evaluate((p) => { for (const k of Object.keys(localStorage)) if (k.startsWith(p)) localStorage.removeItem(k); }, SNAP_PREFIX);
    for (let day = 1; day <= 8; day++) {
      await saveOn(day, `${day}日目の会社`);
      await saveOn(day, `${day}日目の会社（夕方）`);
    }
    assert.deepEqual(await snapDays(), ['20260402', '20260403', '20260404', '20260405', '20260406', '20260407', '20260408']);

    await openSettings(page);
    const rows = await page.$$eval('[data-act=restoreSnap]', (els) => els.map((e) => e.closest('tr').cells[0].textContent));
    assert.deepEqual(rows, ['2026/04/08', '2026/04/07', '2026/04/06', '2026/04/05', '2026/04/04', '2026/04/03', '2026/04/02']);
    await page.click('[data-act=restoreSnap][data-id=orbela_auto_20260403]');
    await page.waitForFunction(() => S.company.name === '3日目の会社');
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem(STORE_KEY)).company.name);
    assert.equal(stored, '3日目の会社', 'the first save of that day, stored as the document');
    assert.equal(await page.evaluate(() => location.hash), '#/dashboard');
  });

  test('with the storage full, the document still saves: the oldest snapshots give way', async () => {
    await recordToasts(page);
    const before = await snapDays();
    assert.ok(before.length >= 5);
    // Fill the storage to the last kilobyte.
    await page.evaluate(() => {
      let n = 0;
      for (let size = 1 << 20; size >= 1024; size >>= 1) {
        for (;;) {
          try {
            localStorage.setItem('filler_' + n, 'x'.repeat(size));
            n++;
          } catch {
            break;
          }
        }
      }
    });
    const docChars = await page.evaluate(() => JSON.stringify(S).length);
    // A new day: its first save also wants a snapshot.
    await page.clock.setSystemTime(at(9));
    // Grown by more than one snapshot holds: it fits only once snapshots are dropped.
    const grown = await page.evaluate((chars) => {
      S.customers.push({ id: 'c_big', code: 'C-9999', name: '大きな備考の得意先', note: 'あ'.repeat(Math.round(chars * 1.5)) });
      S.company.name = '満杯の日の会社';
      return save();
    }, docChars);
    assert.equal(grown, true);
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem(STORE_KEY)));
    assert.equal(stored.company.name, '満杯の日の会社');
    assert.ok(stored.customers.some((c) => c.id === 'c_big'));
    // Today's copy may stay when there is room beside the document; older days went first.
    const left = (await snapDays()).filter((d) => d !== '20260409');
    assert.ok(left.length < before.length, `snapshots left: ${left}`);
    assert.deepEqual(left, before.slice(before.length - left.length), 'the newest are kept');
    assert.deepEqual((await page.evaluate(() => window.__toasts)).filter(([t]) => t === 'err'), []);
  });
});
