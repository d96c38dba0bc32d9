// The harness against the real executable: a fresh data directory, two devices
// sharing one data document, and a restart that keeps it.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { browserEnv, missingBin } from './harness.mjs';

const skip = missingBin() || false;

/** GET /api/load from inside a device's page: [status, text]. */
const load = (page) => page.evaluate(async () => {
  const r = await fetch('/api/load?t=' + Date.now());
  return [r.status, await r.text()];
});

describe('host and devices', { skip, timeout: 120000 }, () => {
  let env;
  before(async () => { env = await browserEnv(); });
  after(async () => { await env?.close(); });

  test('a new data directory has no document until a page boots', async () => {
    const r = await fetch(env.host.at('/api/load'));
    assert.deepEqual([r.status, await r.text()], [204, '']);
    assert.ok(!existsSync(join(env.host.dataDir, 'orbela-data.json')));
  });

  test('one device saves the migrated sample, another reads it, also after a restart', async () => {
    const [a, b] = await env.devices(2);
    const saved = await a.page.evaluate(async () => {
      // With its users: a page that boots on a document without any stores the initial administrator.
      const text = JSON.stringify({ ...migrate(seedData()), users: [initialAdmin()] });
      const r = await fetch('/api/save', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: text });
      return { status: r.status, text };
    });
    assert.equal(saved.status, 200);

    const [status, text] = await load(b.page);
    assert.equal(status, 200);
    assert.equal(text, saved.text);
    // What comes back is already current: migration changes nothing further.
    assert.equal(await b.page.evaluate((t) => JSON.stringify(migrate(JSON.parse(t))), text), text);
    // Before the restart: afterwards the pages' health checks meet a closed port.
    assert.deepEqual([...a.errors, ...b.errors], []);

    await env.host.restart();
    await b.page.goto(env.host.at('/'));
    assert.deepEqual(await load(b.page), [200, saved.text]);
    assert.equal(await b.page.evaluate(() => window.__OB_SERVER), 1);
  });

  test('SIGTERM ends the executable cleanly', async () => {
    assert.equal(await env.host.stop(), 0);
  });
});
