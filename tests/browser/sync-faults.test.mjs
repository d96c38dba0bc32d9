// Saving and syncing never loses or strands a user's work: resends that race later
// saves, a pending change met by a boot that saves first, overwriting, a damaged data
// file, migrated records, and refusals that a resend cannot mend.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { browserEnv, missingBin, startSignedIn } from './harness.mjs';
import { booted, freePort, healthCheck, reloadBy, stored, until } from './sync-util.mjs';

const skip = missingBin() || false;

// Three devices and host restarts per case: minutes on a slow machine.
describe('sync faults', { skip, timeout: 480000 }, () => {
  let env;
  let open;
  const dataFile = () => join(env.host.dataDir, 'orbela-data.json');
  before(async () => {
    env = await browserEnv({ env: { ORBELA_PORT: String(await freePort()) } });
    open = async (n) => {
      const devices = await env.devices(n, null);
      for (const d of devices) {
        await startSignedIn(d.context);
        await d.page.goto(env.host.lanAt('/'));
        await booted(d.page);
      }
      return devices.map((d) => d.page);
    };
  });
  after(async () => { await env?.close(); });

  /** Queues a change on the page while the host is stopped. */
  async function queue(page, change) {
    await env.host.stop();
    assert.equal(await page.evaluate(change), false);
    await env.host.start();
  }

  /**
   * Holds the page's next look at the host's copy (the resend's GET of /api/load)
   * after it has been read, until `release` is called: what happens meanwhile
   * happens between the resend's look and its send.
   */
  async function holdLook(page) {
    let release;
    const gate = new Promise((r) => { release = r; });
    let looked;
    const lookedAt = new Promise((r) => { looked = r; });
    await page.route(/\/api\/load/, async (route) => {
      const response = await route.fetch();
      looked();
      await gate;
      await route.fulfill({ response });
    });
    return { looked: lookedAt, release: () => release() };
  }

  test('a resend never lands on a newer save of the same record, from this device or another', async () => {
    const [a, b] = await open(2);
    // This device saves again while its resend is looking at the host.
    await queue(a, () => { S.invoices[0].note = 'v1-queued'; return save(); });
    let hold = await holdLook(a);
    let resend = a.evaluate(() => autoResendPending(false));
    await hold.looked;
    assert.equal(await a.evaluate(() => { S.invoices[0].note = 'v2-saved-later'; return save(); }), true);
    hold.release();
    await resend;
    await a.waitForTimeout(300);
    assert.equal((await stored(env.host)).invoices[0].note, 'v2-saved-later');
    assert.equal(await a.evaluate(() => pendingGet()), null);
    await a.unroute(/\/api\/load/);

    // Another device changes the record between the look and the send: the host
    // refuses the send into the older version, and the next look finds the conflict.
    await queue(a, () => { S.quotes[1].note = 'A-queued'; return save(); });
    hold = await holdLook(a);
    resend = a.evaluate(() => autoResendPending(false));
    await hold.looked;
    assert.equal(await b.evaluate(() => { S.quotes[1].note = 'B-newer'; return save(); }), true);
    hold.release();
    await resend;
    await a.waitForSelector('#pmLater');
    assert.equal((await stored(env.host)).quotes[1].note, 'B-newer');
    assert.equal(await a.evaluate(() => pendingGet().changes.set.quotes[0].note), 'A-queued');
    // The device lives on through the later cases: its health checks must not meet this
    // route while a later case has the host stopped.
    await a.unroute(/\/api\/load/);
  });

  test('a boot that stores the initial administrator first still offers the queued change', async () => {
    const [a] = await open(1);
    await env.host.stop();
    assert.equal(await a.evaluate(() => { S.customers[0].name = '起動前の変更'; return save(); }), false);
    // An old backup without users comes back while the device waits.
    const doc = JSON.parse(readFileSync(dataFile(), 'utf8'));
    delete doc.users;
    writeFileSync(dataFile(), JSON.stringify(doc));
    await env.host.start();
    await a.reload();
    await booted(a);
    const sent = await until(async () => (await stored(env.host)).customers[0].name === '起動前の変更');
    assert.ok(sent, 'the queued change reached the host');
    const now = await stored(env.host);
    assert.deepEqual(now.users.map((u) => u.id), ['u_admin']);
    await until(() => a.evaluate(() => pendingGet() === null).catch(() => false));
    assert.equal(await a.evaluate(() => pendingGet()), null);
  });

  test('"上書き送信" lets this device\'s records win and keeps what other devices added or changed elsewhere', async () => {
    const [a, b, c] = await open(3);
    await queue(a, () => { S.invoices[0].note = 'A wins'; return save(); });
    assert.equal(await b.evaluate(() => { S.invoices[0].note = 'B edit'; S.quotes[0].note = 'B other'; return save(); }), true);
    assert.equal(await c.evaluate(() => { S.customers.push({ id: 'c_new3', name: '新規C社' }); return save(); }), true);
    await healthCheck(a);
    await reloadBy(a, () => a.click('#pmPush'));
    const doc = await stored(env.host);
    assert.equal(doc.invoices[0].note, 'A wins');
    assert.equal(doc.quotes[0].note, 'B other');
    assert.ok(doc.customers.some((r) => r.id === 'c_new3'), "the other device's new customer stays");
    assert.equal(await a.evaluate(() => pendingGet()), null);
  });

  test('a damaged data file shows what is wrong and the way out, without reloading; a restore mends it', async () => {
    const manual = await fetch(env.host.at('/api/backup-save?kind=json'), { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: '{}' });
    assert.equal(manual.status, 200);
    const good = readFileSync(dataFile(), 'utf8');
    const [device] = await env.devices(1, null);
    const page = device.page;
    await startSignedIn(device.context);
    let loads = 0;
    page.on('load', () => { loads++; });
    await page.clock.install();
    for (const broken of ['{"company":', '{"company":{"name":"x"}}']) {
      writeFileSync(dataFile(), broken);
      await page.goto(env.host.lanAt('/'));
      await page.waitForSelector('#dataErrRoot');
      const before = loads;
      await page.clock.runFor(60000);
      await page.waitForTimeout(200);
      assert.equal(loads, before, 'no reload loop');
      assert.equal(await page.$('#connRoot'), null);
      assert.match(await page.textContent('#dataErrRoot'), /データファイルが壊れています/);
      assert.ok(await page.$('#dataErrRoot [data-restore^="manual-json-"]'), 'the backups are offered');
    }
    await reloadBy(page, () => page.click('#dataErrRoot [data-restore^="manual-json-"]'));
    assert.equal(await page.$('#dataErrRoot'), null);
    assert.deepEqual((await stored(env.host)).customers, JSON.parse(good).customers);
  });

  test('records that migration changed reach the host with the first save', async () => {
    const doc = await stored(env.host);
    doc.items[0].unit = 'pcs'; // an older interface wrote the translated unit back
    assert.equal((await fetch(env.host.at('/api/save'), { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(doc) })).status, 200);
    const [a] = await open(1);
    assert.equal(await a.evaluate(() => S.items[0].unit), '個');
    assert.equal(await a.evaluate(() => { S.customers[1].tel = '03-1111-2222'; return save(); }), true);
    const now = await stored(env.host);
    assert.equal(now.items[0].unit, '個');
    assert.equal(await a.evaluate(() => S.items[0].unit), '個');
  });

  test('a refusal a resend cannot mend is reported, kept and offered for download; failures of the host are queued', async () => {
    const [a] = await open(1);
    const cases = [
      // A record id the host cannot read: a real refusal (400).
      {
        label: 'refused by the host', status: 0, change: () => { S.quotes.push({ id: 12345, no: 'Q-数値ID' }); return save(); },
        forGood: true, kept: (doc) => doc.quotes.some((q) => q.id === 12345),
      },
      {
        label: 'too large', status: 413, change: () => { S.customers[0].memo = '413'; return save(); },
        forGood: true, kept: (doc) => doc.customers[0].memo === '413',
      },
      { label: 'host failure', status: 503, change: () => { S.customers[0].memo = '503'; return save(); }, forGood: false },
    ];
    for (const k of cases) {
      const route = (r) => r.fulfill({ status: k.status, contentType: 'application/json', body: '{"error":"x"}' });
      if (k.status) await a.route(/\/api\/patch/, route);
      const r = await a.evaluate((fn) => {
        const ok = (0, eval)('(' + fn + ')')();
        const p = pendingGet();
        return { ok, refused: !!(p && p.refused), dialog: !!document.getElementById('rfDownload'), bar: !!document.getElementById('obOffBar') };
      }, k.change.toString());
      if (k.status) await a.unroute(/\/api\/patch/, route);
      assert.deepEqual(r, { ok: false, refused: k.forGood, dialog: k.forGood, bar: !k.forGood }, k.label);
      if (k.forGood) {
        const [download] = await Promise.all([a.waitForEvent('download'), a.click('#rfDownload')]);
        assert.match(download.suggestedFilename(), /^orbela-unsent-\d{8}-\d{6}\.json$/, k.label);
        const saved = JSON.parse(readFileSync(await download.path(), 'utf8'));
        assert.ok(saved.company && k.kept(saved), k.label);
        // Not resent by itself.
        const sent = [];
        const watch = (req) => { if (/\/api\/(patch|save)/.test(req.url())) sent.push(req.url()); };
        a.on('request', watch);
        await a.evaluate(() => autoResendPending(false));
        a.off('request', watch);
        assert.deepEqual(sent, [], k.label);
        await reloadBy(a, () => a.click('#rfDiscard'));
      }
    }
    // The host failure stays queued and goes out once the host is fine again.
    await a.evaluate(() => autoResendPending(false));
    assert.equal(await until(async () => (await stored(env.host)).customers[0].memo === '503'), true);
  });
});
