// The settings screen against a running host: the profile form, images scaled on
// their way in, backups and restores from the screen, reset keeping a host copy,
// and the audit screen's filter.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { browserEnv, missingBin, startSignedIn, tempDir } from './harness.mjs';

const skip = missingBin() || false;

describe('settings screen', { skip, timeout: 180000 }, () => {
  let env;
  let page;
  const toasts = () => page.evaluate(() => Array.from(document.querySelectorAll('.toast')).map((t) => t.textContent));
  const openSettings = async () => {
    await page.evaluate(() => { location.hash = '#/settings'; render(); });
    await page.waitForSelector('#settingsForm');
  };
  before(async () => {
    env = await browserEnv();
    const [d] = await env.devices(1, null);
    await startSignedIn(d.context);
    page = d.page;
    page.on('dialog', (dlg) => dlg.accept());
    await page.goto(env.host.at('/'));
    await page.waitForFunction(() => typeof S !== 'undefined' && S && S.company);
  });
  after(async () => { await env?.close(); });

  test('the profile: a refusal keeps the input, full-width input is stored normalised', async () => {
    await openSettings();
    await page.fill('#settingsForm [name=zip]', '１０８－００９');
    await page.click('#settingsForm button[type=submit]');
    assert.ok((await toasts()).some((t) => t.startsWith('郵便番号は7桁')));
    assert.equal(await page.inputValue('#settingsForm [name=zip]'), '１０８－００９');
    assert.equal(await page.evaluate(() => S.company.zip), '108-0099');

    await page.fill('#settingsForm [name=zip]', '１０８－００９９');
    await page.fill('#settingsForm [name=regNo]', 'Ｔ７００００１２０５０００２');
    await page.fill('#settingsForm [name=quoteDays]', '４５');
    await page.fill('#settingsForm [name=pfxQuote]', 'q-2026 x');
    await page.click('#settingsForm button[type=submit]');
    await page.waitForFunction(() => S.company.regNo === 'T7000012050002');
    const c = await page.evaluate(() => ({ zip: S.company.zip, days: S.company.quoteDays, pfx: S.company.noPrefix.quote, log: S.auditLog.at(-1).kind }));
    assert.deepEqual(c, { zip: '108-0099', days: 45, pfx: 'Q-2026X', log: 'settings' });
    // The host holds it after a reload.
    await page.reload();
    await page.waitForFunction(() => typeof S !== 'undefined' && S && S.company);
    assert.equal(await page.evaluate(() => S.company.regNo), 'T7000012050002');
  });

  test('a wide logo is scaled to 480 pixels, a small seal keeps its size', async () => {
    await openSettings();
    const widths = await page.evaluate(async () => {
      const png = async (w, h) => {
        const c = document.createElement('canvas');
        c.width = w; c.height = h;
        c.getContext('2d').fillRect(0, 0, w, h);
        const blob = await new Promise((r) => c.toBlob(r, 'image/png'));
        return new File([blob], 'x.png', { type: 'image/png' });
      };
      await handleImgFile(await png(600, 200), 'logo');
      await handleImgFile(await png(200, 200), 'seal');
      const size = (src) => new Promise((r) => { const i = new Image(); i.onload = () => r([i.naturalWidth, i.naturalHeight]); i.src = src; });
      return [await size(S.company.logo), await size(S.company.sealImg)];
    });
    assert.deepEqual(widths, [[480, 160], [200, 200]]);
  });

  test('a JSON backup on the host, listed in the backup card and restorable', async () => {
    await openSettings();
    await page.click('[data-act=saveJsonBackup]');
    await page.waitForFunction(() => S.auditLog.some((e) => e.kind === 'backup'));
    await openSettings();
    const rows = await page.$$eval('[data-act=restoreServerBackup]', (els) => els.map((e) => e.getAttribute('data-id')));
    assert.ok(rows.some((n) => /\.json$/.test(n)), rows.join());
  });

  test('reset keeps a copy on the host first, and stops when the host cannot', async () => {
    await openSettings();
    const count = () => page.evaluate(() => FILE_API.backupList().files.length);
    await page.evaluate(() => { S.company.name = 'リセット前の会社'; save(); });
    // A host that cannot write the copy: nothing is reset.
    await page.evaluate(() => { window.__realBackupSave = FILE_API.backupSave; FILE_API.backupSave = () => ({ error: 'disk full' }); });
    await page.click('[data-act=resetAll]');
    await page.click('#mConfirm');
    assert.equal(await page.evaluate(() => S.company.name), 'リセット前の会社');
    await page.evaluate(() => { FILE_API.backupSave = window.__realBackupSave; });

    const before = await count();
    await openSettings();
    await page.click('[data-act=resetAll]');
    await page.click('#mConfirm');
    await page.waitForFunction(() => S.company.name !== 'リセット前の会社');
    assert.equal(await count(), before + 1);
    const newest = await page.evaluate(() => FILE_API.backupList().files.filter((f) => f.kind === 'json').sort((a, b) => b.mtime - a.mtime)[0].name);
    assert.ok(newest);
  });

  test('the QR code decodes to the first LAN address with the token', async (t) => {
    await openSettings();
    const lan = await page.evaluate(() => lanUrls());
    if (!lan.length) return t.skip('the host opened no LAN address here');
    await page.waitForSelector('#obQr img');
    const src = await page.getAttribute('#obQr img', 'src');
    const tmp = tempDir('orbela-qr-');
    try {
      const file = join(tmp.dir, 'qr.gif');
      writeFileSync(file, Buffer.from(src.split(',')[1], 'base64'));
      const png = join(tmp.dir, 'qr.png');
      // Four-pixel cells decode more reliably scaled up.
      execFileSync('convert', [file, '-scale', '400%', png]);
      const decoded = execFileSync('zbarimg', ['--quiet', '--raw', png], { encoding: 'utf8' }).trim();
      assert.equal(decoded, lan[0].replace(/\/$/, ''));
      if (await page.evaluate(() => OB_TOKEN)) assert.match(decoded, /[?&]token=/);
    } finally {
      tmp.remove();
    }
  });

  test('the audit screen filters by kind and search text', async () => {
    await page.evaluate(() => {
      S.auditLog = [
        { id: 'a1', at: '2026-04-01T09:05:00', user: 'admin', kind: 'login', msg: 'ログイン（admin／管理者）' },
        { id: 'a2', at: '2026-04-02T09:05:00', user: '田中', kind: 'settings', msg: '設定を変更' },
        { id: 'a3', at: '2026-04-03T09:05:00', user: 'admin', kind: 'settings', msg: '設定を変更' },
      ];
      location.hash = '#/audit';
      render();
    });
    await page.waitForSelector('#list-audit');
    await page.selectOption('[data-filter=kind][data-list=audit]', 'settings');
    await page.fill('[data-filter=q][data-list=audit]', 'admin');
    await page.waitForFunction(() => document.querySelectorAll('#list-audit tbody tr').length === 1);
    const cells = await page.$$eval('#list-audit tbody td', (tds) => tds.map((t) => t.textContent));
    assert.deepEqual(cells, ['2026/04/03 09:05', 'admin', '設定', '設定を変更']);
  });
});
