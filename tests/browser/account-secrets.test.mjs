// Account secrets (password hashes, roles, the reset code) change only with proof:
// a device that merely reaches the host cannot take over an account, while the
// page's own password change, user form and reset keep working.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { after, before, describe, test } from 'node:test';
import { ADMIN, browserEnv, missingBin, signIn, toastSeen } from './harness.mjs';

const skip = missingBin() || false;

describe('account secrets need proof', { skip, timeout: 180000 }, () => {
  let env;
  let dev;
  before(async () => {
    env = await browserEnv();
    [dev] = await env.devices(1);
    await signIn(dev.page);
  });
  after(async () => { await env?.close(); });

  const stored = async () => (await fetch(env.host.at('/api/load'))).text();
  const post = (path, body, proof) => fetch(env.host.at(path), {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', ...(proof ? { 'X-Orbela-Proof': proof } : {}) },
    body: JSON.stringify(body),
  });

  test('a direct request cannot change a hash, a role or the reset code without proof', async () => {
    const doc = JSON.parse(await stored());
    const admin = doc.users.find((u) => u.id === 'u_admin');
    const hijacked = { ...admin, passHash: createHash('sha256').update('pwned-pass').digest('hex') };
    const intruder = { id: 'u_evil', name: 'evil', role: 'admin', passHash: hijacked.passHash };
    const cases = [
      ['/api/patch', { set: { users: [hijacked] } }, ''],
      ['/api/patch', { set: { users: [hijacked] } }, 'user=u_admin&password=wrong'],
      ['/api/patch', { set: { users: [intruder] } }, ''],
      ['/api/patch', { set: { users: [{ ...admin, role: 'staff' }] } }, ''],
      ['/api/patch', { del: { users: ['u_admin'] } }, ''],
      ['/api/patch', { obj: { meta: { ...doc.meta, resetCode: 'evil' } } }, ''],
      // The reset code allows a new hash, never a new user or another code.
      ['/api/patch', { set: { users: [intruder] } }, 'reset=' + encodeURIComponent(doc.meta.resetCode)],
      ['/api/save', { ...doc, users: [hijacked] }, ''],
    ];
    const before = await stored();
    for (const [path, body, proof] of cases) {
      const r = await post(path, body, proof);
      assert.equal(r.status, 403, `${path} ${JSON.stringify(body).slice(0, 80)} ${proof}`);
      assert.equal(await stored(), before);
    }
    // The administrator's password is proof enough.
    const ok = await post('/api/patch', { obj: { meta: { ...doc.meta, resetCode: 'office-2026' } } },
      'user=u_admin&password=' + encodeURIComponent(ADMIN.password));
    assert.equal(ok.status, 200);
    assert.equal(JSON.parse(await stored()).meta.resetCode, 'office-2026');
  });

  test('the page proves what it changes: own password, user form, reset', async () => {
    const { page } = dev;
    await page.reload();
    await page.evaluate(() => { location.hash = '#/settings'; });
    await page.locator('#pwForm').waitFor();
    await page.fill('#pwForm [name=current]', ADMIN.password);
    await page.fill('#pwForm [name=next]', 'new-admin-pw');
    await page.fill('#pwForm [name=confirm]', 'new-admin-pw');
    await page.press('#pwForm [name=confirm]', 'Enter');
    await toastSeen(page, 'パスワードを変更しました');
    const hash = JSON.parse(await stored()).users.find((u) => u.id === 'u_admin').passHash;
    assert.equal(await page.evaluate((h) => verifyPassword('new-admin-pw', h), hash), true);

    // A user added with a wrong administrator's password is refused on the page.
    await page.click('[data-act=addUser]');
    await page.fill('#mForm [name=name]', 'clerk');
    await page.fill('#mForm [name=password]', 'clerk-pw');
    await page.fill('#mForm [name=adminPassword]', ADMIN.password); // the old one
    await page.click('#mForm button[type=submit]');
    await toastSeen(page, '管理者のパスワードが違います');
    await page.fill('#mForm [name=adminPassword]', 'new-admin-pw');
    await page.click('#mForm button[type=submit]');
    await toastSeen(page, '保存しました');
    assert.ok(JSON.parse(await stored()).users.some((u) => u.name === 'clerk'));

    // A reset with the installation's code, on another device nobody signed in to.
    const [other] = await env.devices(1);
    await other.page.click('#lgForgot');
    await other.page.locator('#resetRoot').waitFor();
    await other.page.fill('#rsCode', 'office-2026');
    await other.page.selectOption('#rsUser', { label: 'clerk' });
    await other.page.fill('#rsPass', 'clerk-new');
    await other.page.fill('#rsPass2', 'clerk-new');
    await other.page.click('#rsBtn');
    await toastSeen(other.page, 'パスワードを再設定しました');
    await signIn(other.page, 'clerk', 'clerk-new');
    assert.deepEqual([...dev.errors, ...other.errors], []);
  });
});
