// Small save replies between two devices on the real executable: each save brings
// back only what changed since the device's copy, other devices' changes included,
// and leaves the device with exactly the stored document; a restart of the host and
// a whole save fall back to the whole document once.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { browserEnv, missingBin, startSignedIn } from './harness.mjs';
import { booted, freePort } from './sync-util.mjs';

const skip = missingBin() || false;

describe('small save replies', { skip, timeout: 240000 }, () => {
  let env;
  let devices;
  before(async () => {
    env = await browserEnv({ env: { ORBELA_PORT: String(await freePort()) } });
    devices = await env.devices(2, null);
    for (const d of devices) {
      await startSignedIn(d.context);
      await d.page.goto(env.host.lanAt('/'));
      await booted(d.page);
    }
  });
  after(async () => { await env?.close(); });

  /** Runs `change` in the page, saves, and gives the forms of the patch replies it got. */
  async function saveOn(page, change, arg) {
    const forms = [];
    const seen = (r) => { if (r.url().includes('/api/patch')) forms.push(r.headers()['x-orbela-reply-form'] || 'none'); };
    page.on('response', seen);
    try {
      const ok = await page.evaluate(`(${change})(${JSON.stringify(arg)}), save()`);
      assert.equal(ok, true);
      // The page's copy and its base are both exactly what the host stores.
      const stored = await (await fetch(env.host.at('/api/load'))).text();
      const [mine, base] = await page.evaluate(() => [JSON.stringify(S), JSON.stringify(SERVER_BASE)]);
      assert.equal(base, JSON.stringify(JSON.parse(stored)));
      assert.equal(mine, base);
      return forms;
    } finally {
      page.off('response', seen);
    }
  }

  test('each device gets the other one\'s changes in small replies', async () => {
    const [a, b] = devices.map((d) => d.page);
    // The first saves carry what boot migrated; both devices then mirror the host.
    await saveOn(a, () => {});
    await saveOn(b, () => {});

    let forms = await saveOn(a, () => { S.customers[0].name = 'A社（変更）'; });
    assert.deepEqual(forms, ['delta']);
    // b deletes a customer, adds one at the front of its list, and changes a preference.
    forms = await saveOn(b, () => {
      S.customers.splice(1, 1);
      S.customers.unshift({ id: 'c_delta1', name: '新規顧客' });
      S.prefs = Object.assign({}, S.prefs, { deltaTest: 1 });
    });
    assert.deepEqual(forms, ['delta']);
    assert.equal(await b.evaluate(() => S.customers[0].name), 'A社（変更）', 'a\'s change reached b');
    assert.equal(await b.evaluate(() => S.customers.at(-1).id), 'c_delta1', 'the host appends new records');

    forms = await saveOn(a, () => { S.items[0].price = 4321; });
    assert.deepEqual(forms, ['delta']);
    const seen = await a.evaluate(() => ({ ids: S.customers.map((c) => c.id), pref: S.prefs.deltaTest }));
    assert.equal(seen.ids.at(-1), 'c_delta1');
    assert.equal(seen.ids.length, 3);
    assert.equal(seen.pref, 1);
  });

  test('after a restart of the host and after a whole save, one whole reply, then small ones again', async () => {
    const [a, b] = devices.map((d) => d.page);
    await env.host.restart();
    assert.deepEqual(await saveOn(a, () => { S.items[1].price = 11; }), ['whole']);
    assert.deepEqual(await saveOn(a, () => { S.items[1].price = 12; }), ['delta']);

    // b still mirrors the host as it was before the restart.
    assert.deepEqual(await saveOn(b, () => {}), ['whole']);
    assert.equal(await b.evaluate(() => { S.items[2].price = 13; return saveWhole('', null); }), true);
    assert.deepEqual(await saveOn(a, () => { S.items[3].price = 14; }), ['whole']);
    assert.deepEqual(await saveOn(b, () => { S.items[4].price = 15; }), ['delta']);
    assert.deepEqual(await b.evaluate(() => S.items.slice(1, 5).map((i) => i.price)), [12, 13, 14, 15]);
  });
});
