// The sync client against the real executable: several browser contexts are several
// devices; stopping and restarting the executable takes the host away and back.
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { browserEnv, missingBin, startSignedIn } from './harness.mjs';
import { booted, freePort, healthCheck, reloadBy, stored } from './sync-util.mjs';

const skip = missingBin() || false;
const PATCH_FAILED = '保存できませんでした。変更はこの端末に一時保存しました。接続が戻ったら自動で再送します';
const STORAGE_FULL = '保存できませんでした（保存容量の上限に達した可能性があります）。設定→バックアップで書き出してください。';

describe('sync client', { skip, timeout: 240000 }, () => {
  let env;
  let open;
  before(async () => {
    // Pages on the LAN listener, on a port of its own: it survives restarts of the
    // executable, and no other host picks it up while this one is stopped.
    env = await browserEnv({ env: { ORBELA_PORT: String(await freePort()) } });
    open = async (n) => {
      const devices = await env.devices(n, null);
      for (const d of devices) {
        await startSignedIn(d.context); // the login card would cover the dialogs
        await d.page.goto(env.host.lanAt('/'));
        await booted(d.page);
      }
      return devices.map((d) => d.page);
    };
  });
  after(async () => { await env?.close(); });

  test('boot against an empty data directory stores the sample; a patch answered 404 is sent whole', async () => {
    const [page] = await open(1);
    const doc = await stored(env.host);
    assert.equal(doc.items.length, 51);
    assert.deepEqual(doc.customers.map((c) => c.id), ['c1', 'c2', 'c3']);

    rmSync(join(env.host.dataDir, 'orbela-data.json'));
    const sent = [];
    page.on('request', (r) => sent.push(r.url().replace(/\?.*$/, '').replace(/^.*\/api\//, '')));
    const ok = await page.evaluate(() => { S.customers[0].name = '全体保存テスト'; return save(); });
    assert.equal(ok, true);
    assert.deepEqual(sent, ['patch', 'save']);
    const after404 = await stored(env.host);
    assert.equal(after404.customers[0].name, '全体保存テスト');
    assert.equal(after404.items.length, 51, 'the whole document, not the patch');
  });

  test('a save while the host is stopped is kept as one pending change and resent after a restart', async () => {
    const [page] = await open(1);
    await env.host.stop();
    const first = await page.evaluate(() => {
      S.invoices[0].note = 'offline A';
      const ok = save();
      const t = document.querySelector('#toastWrap .toast.err');
      return { ok, pending: pendingGet(), bar: !!document.getElementById('obOffBar'), toast: t && t.textContent };
    });
    assert.equal(first.ok, false);
    assert.ok(first.bar, 'offline bar');
    assert.equal(first.toast, PATCH_FAILED);
    assert.deepEqual(first.pending.changes.set.invoices.map((r) => r.note), ['offline A']);
    assert.equal(typeof first.pending.base, 'string');

    const second = await page.evaluate(() => {
      S.customers[1].name = 'offline B';
      return { ok: save(), pending: pendingGet() };
    });
    assert.equal(second.ok, false);
    assert.equal(second.pending.baseAt, first.pending.baseAt, 'the first change keeps its base stamp');
    assert.equal(second.pending.changes.set.invoices[0].note, 'offline A');
    assert.equal(second.pending.changes.set.customers[0].name, 'offline B');

    await env.host.restart();
    await reloadBy(page, () => healthCheck(page));
    const now = await page.evaluate(() => ({ pending: pendingGet(), note: S.invoices[0].note, name: S.customers[1].name }));
    assert.deepEqual(now, { pending: null, note: 'offline A', name: 'offline B' });
    const doc = await stored(env.host);
    assert.equal(doc.invoices[0].note, 'offline A');
    assert.equal(doc.customers[1].name, 'offline B');
  });

  test('a failed save that cannot be kept on the device says so', async () => {
    const [page] = await open(1);
    await env.host.stop();
    try {
      const r = await page.evaluate(() => {
        const real = Storage.prototype.setItem;
        Storage.prototype.setItem = function (k, v) {
          if (k === PENDING_KEY) throw new DOMException('full', 'QuotaExceededError');
          return real.call(this, k, v);
        };
        S.customers[0].tel = '000';
        const ok = save();
        Storage.prototype.setItem = real;
        const t = document.querySelector('#toastWrap .toast.err');
        return { ok, pending: pendingGet(), toast: t && t.textContent };
      });
      assert.deepEqual(r, { ok: false, pending: null, toast: STORAGE_FULL });
    } finally {
      await env.host.start();
    }
  });

  test('a queued change to a record another device changed: the pending-change dialog and its three buttons', async () => {
    const [a, b] = await open(2);
    const queueConflict = async (label) => {
      await env.host.stop();
      assert.equal(await a.evaluate((l) => { S.invoices[0].note = 'A ' + l; return save(); }, label), false);
      await env.host.start();
      assert.equal(await b.evaluate((l) => { S.invoices[0].note = 'B ' + l; return save(); }, label), true);
    };

    // "後で": the dialog closes, the change stays queued and is not offered again in this page life.
    await queueConflict('1');
    await healthCheck(a);
    await a.click('#pmLater');
    await a.evaluate(() => checkHealthNow()); // resolves after the resend it starts
    assert.equal(await a.$('#pmLater'), null);
    assert.equal(await a.evaluate(() => pendingGet().changes.set.invoices[0].note), 'A 1');

    // The next page life offers it at boot; "破棄して最新を表示" drops it and shows the host's data.
    await a.reload();
    await booted(a);
    await reloadBy(a, () => a.click('#pmDiscard'));
    assert.deepEqual(await a.evaluate(() => [pendingGet(), S.invoices[0].note]), [null, 'B 1']);

    // "上書き送信" stores this device's whole document over the other device's edit.
    await queueConflict('2');
    await healthCheck(a);
    await reloadBy(a, () => a.click('#pmPush'));
    assert.deepEqual(await a.evaluate(() => [pendingGet(), S.invoices[0].note]), [null, 'A 2']);
    assert.equal((await stored(env.host)).invoices[0].note, 'A 2');
  });

  test('boot while the host cannot be reached shows the connection-lost screen, which recovers by itself', async () => {
    const [device] = await env.devices(1, null);
    const page = device.page;
    const down = (route) => route.abort('connectionrefused');
    await page.route(/\/api\/(load|health)/, down);
    await page.goto(env.host.lanAt('/'));
    await page.waitForSelector('#connRoot');
    assert.match(await page.textContent('#connRoot'), /詳細：サーバーPCに接続できません/);
    await page.waitForFunction(() => /^[1-4]秒後に自動で再試行します$/.test(document.getElementById('crCount').textContent));
    await page.unroute(/\/api\/(load|health)/, down);
    await page.waitForEvent('load', { timeout: 15000 });
    await booted(page);
    assert.equal(await page.$('#connRoot'), null);
  });

  test('two devices change different records at the same time: both changes reach both devices', async (t) => {
    if ((await fetch(env.host.at('/api/patch'))).status === 404) {
      t.skip('this host has no /api/patch');
      return;
    }
    const [a, b] = await open(2);
    assert.equal(await a.evaluate(() => { S.customers[2].name = 'A社'; return save(); }), true);
    assert.equal(await b.evaluate(() => { S.items[0].price = 123; return save(); }), true);
    // b's save brought a's change along; a's next save brings b's.
    assert.deepEqual(await b.evaluate(() => [S.customers[2].name, S.items[0].price]), ['A社', 123]);
    assert.equal(await a.evaluate(() => { S.items[1].price = 456; return save(); }), true);
    assert.deepEqual(await a.evaluate(() => [S.customers[2].name, S.items[0].price, S.items[1].price]), ['A社', 123, 456]);
    const doc = await stored(env.host);
    assert.deepEqual([doc.customers[2].name, doc.items[0].price, doc.items[1].price], ['A社', 123, 456]);
    // No one wrote since a's last save: a keeps its own records, and they are what is stored.
    assert.equal(await a.evaluate(() => { S.items[2].price = 789; return save(); }), true);
    assert.deepEqual(await a.evaluate(() => buildPatch(SERVER_BASE, S)), { set: {}, del: {}, obj: {} });
    assert.equal((await stored(env.host)).items[2].price, 789);
  });
});
