// Equipment against the real executable: the list's warranty and inspection marks,
// maintenance added on one device and removed through the detail dialog on another.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { browserEnv, missingBin, startSignedIn } from './harness.mjs';
import { until } from './sync-util.mjs';

const skip = missingBin() || false;
const stored = (page) => page.evaluate(async () => (await fetch('/api/load', { cache: 'no-store' })).json());

describe('equipment', { skip, timeout: 180000 }, () => {
  let env;
  let device;
  before(async () => {
    env = await browserEnv();
    device = async () => {
      const [d] = await env.devices(1, null);
      await startSignedIn(d.context);
      await d.page.goto(env.host.at('/'));
      await d.page.waitForFunction(() => typeof S !== 'undefined' && S && S.company);
      return d;
    };
  });
  after(async () => { await env?.close(); });

  test('marks in the list; maintenance added on one device, removed by id on another', async () => {
    const a = await device();
    await a.page.evaluate(() => {
      S.equipment = [{ id: 'eqT', code: 'EQ-900', cat: 'カメラ', status: 'active', customerId: S.customers[0].id, name: '試験カメラ',
        install: '2024-01-31', warranty: 1, nextCheck: today(), qty: 1, maint: [
          { id: 'k1', date: '2025-01-01', type: '定期点検', content: '古い', cost: 0 },
          { id: 'k2', date: '2026-03-01', type: '定期点検', content: '新しい', cost: 0 },
          { id: 'k3', date: '2025-06-01', type: '故障修理', content: '中間', cost: 5000 }] }];
      return save();
    });
    await a.page.evaluate(() => { location.hash = '#/equipment'; });
    const row = a.page.locator('#list-equipment tr', { hasText: 'EQ-900' });
    await assert.doesNotReject(row.getByText('保証 2024/02/29（切れ）').waitFor());
    assert.equal(await row.locator('.badge.b-red').count(), 1);

    // Device b opens the detail before a's entry exists.
    const b = await device();
    await b.page.evaluate(() => { location.hash = '#/equipment'; });
    await b.page.locator('#list-equipment tr', { hasText: 'EQ-900' }).locator('td').first().click();

    // Device a records maintenance through the form.
    await row.locator('[data-act="addMaint"]').click();
    await a.page.fill('#mForm [name="content"]', '追加作業');
    await a.page.click('#mForm button[type="submit"]');
    await until(async () => (await stored(a.page)).equipment[0].maint.length === 4);

    // Device b, from its older copy, removes the entry it shows second (the middle one).
    const dels = b.page.locator('.modal [data-act="delMaint"]');
    await dels.nth(1).click(); // newest first: 新しい, 中間, 古い
    await b.page.click('#mConfirm');
    await until(async () => !(await stored(b.page)).equipment[0].maint.some((m) => m.content === '中間'));
    const doc = await stored(b.page);
    // The stored record is b's whole copy (a's newer entry is not merged into it);
    // what b removed is the entry it showed, by id, not by position.
    const left = doc.equipment[0].maint.map((m) => m.content);
    assert.ok(left.includes('古い') && left.includes('新しい') && !left.includes('中間'), left.join(','));
    assert.ok(doc.equipment[0].maint.every((m) => m.id));
    assert.deepEqual([...a.errors, ...b.errors], []);
  });
});
