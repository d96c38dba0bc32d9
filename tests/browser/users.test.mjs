// Sign-in, menu permissions, passwords and user management in the real page served
// by the real executable; two browser contexts are two devices sharing the data.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { ADMIN, browserEnv, missingBin, showRoute, signIn, toastSeen } from './harness.mjs';

const skip = missingBin() || false;
const NO_PERMISSION = 'この機能を利用する権限がありません。';

const signInOk = (page, name, password) => signIn(page, name, password);
const signInRefused = (page, name, password) => signIn(page, name, password, true);

async function signOut(page) {
  await page.evaluate(() => doLogout());
  await page.locator('#loginRoot').waitFor({ state: 'visible' });
}

const errLine = (page, id) => page.locator(id).textContent();

/** The data document as the host stores it. */
const hostDoc = (page) => page.evaluate(async () => (await fetch('/api/load?t=' + Date.now())).json());

/**
 * Adds users through the page (fixture): each { id, name, role, perms?, password }.
 * Hashed with few rounds to keep the test quick; sign-in brings them up to date.
 */
function addUsers(page, users) {
  return page.evaluate(([list, password]) => {
    armAccountProof({ user: 'u_admin', password }); // the host wants the administrator's proof
    for (const u of list) {
      const rec = { id: u.id, name: u.name, role: u.role, passHash: hashPassword(u.password, 1000), createdAt: today() };
      if (u.perms) rec.perms = u.perms;
      usersOf().push(rec);
    }
    save();
  }, [users, ADMIN.password]);
}

/** Goes to an address and reports where the page ends up and what it shows. */
async function visit(page, hash) {
  await showRoute(page, hash);
  await page.waitForFunction(() => document.getElementById('content').childElementCount > 0);
  return page.evaluate((refusal) => ({
    hash: location.hash,
    refused: document.getElementById('content').textContent.includes(refusal),
    account: !!document.getElementById('accountCard'),
    hiddenNav: $$('#sideNav [data-route]').filter((a) => a.style.display === 'none').map((a) => a.dataset.route).sort(),
  }), NO_PERMISSION);
}

// Every sign-in and password change hashes with 100,000 rounds in the page: minutes on a slow machine.
describe('users, sign-in and permissions', { skip, timeout: 480000 }, () => {
  let env;
  let admin; // the administrator's device
  let other; // a second device
  before(async () => {
    env = await browserEnv();
    // One after the other: the first load saves the sample document.
    [admin] = await env.devices(1);
    [other] = await env.devices(1);
  });
  after(async () => { await env?.close(); });

  test('the login card covers the page until a name and password match', async () => {
    const { page } = admin;
    assert.equal(await page.locator('#loginRoot').isVisible(), true);
    assert.equal(await page.locator('#content').textContent(), '');
    const wrong = [
      ['', 'x', 'ユーザー名を入力してください'],
      ['admin', 'wrong', 'ユーザー名またはパスワードが違います'],
      ['nobody', ADMIN.password, 'ユーザー名またはパスワードが違います'],
    ];
    for (const [name, pw, msg] of wrong) {
      await signInRefused(page, name, pw);
      assert.equal(await errLine(page, '#lgErr'), msg, `${name}/${pw}`);
      assert.equal(await page.locator('#loginRoot').isVisible(), true);
    }
    // Enter in the name field moves on to the password.
    await page.fill('#lgUser', 'ADMIN');
    await page.press('#lgUser', 'Enter');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'lgPass');
    await page.fill('#lgPass', ADMIN.password);
    await page.press('#lgPass', 'Enter');
    await page.locator('#loginRoot').waitFor({ state: 'hidden' });
    await toastSeen(page, 'ようこそ admin さん');
    assert.equal(await page.evaluate(() => location.hash), '#/dashboard');
    // Signed in with the shipped password: the page asks to change it, and leads to the form.
    assert.equal(await page.locator('#modalRoot .modal-head h3').textContent(), '初期パスワードの変更');
    await page.click('#mConfirm');
    await page.locator('#pwCard').waitFor();
    assert.equal(await page.evaluate(() => location.hash), '#/settings');
    await page.evaluate(() => { location.hash = '#/dashboard'; });
    assert.equal(await page.locator('#lgPass').inputValue(), '');
    assert.equal(await page.getAttribute('#btnUser', 'title'), 'admin（ログアウト）');
    // The entry travels with the next save, like every audit entry.
    const entry = await page.evaluate(() => S.auditLog.filter((e) => e.kind === 'login').map((e) => [e.user, e.msg]));
    assert.deepEqual(entry, [['admin', 'ログイン（admin／管理者）']]);

    // The session outlives a reload on this device only.
    await page.reload();
    assert.equal(await page.locator('#loginRoot').isVisible(), false);
    assert.equal(await other.page.locator('#loginRoot').isVisible(), true);

    // The initial administrator is stored at the first boot, not only in memory.
    assert.deepEqual((await hostDoc(page)).users.map((u) => [u.id, u.name, u.role]), [['u_admin', 'admin', 'admin']]);
  });

  test('a legacy SHA-256 hash signs in and is replaced by the salted form', async () => {
    await admin.page.evaluate((password) => {
      armAccountProof({ user: 'u_admin', password });
      usersOf().push({ id: 'u_old', name: 'Kato', role: 'staff', passHash: sha256Hex('kato-2019'), createdAt: '2019-04-01' });
      save();
    }, ADMIN.password);
    const { page } = other;
    await page.reload();
    await signInOk(page, 'kato', 'kato-2019');
    const stored = (await hostDoc(page)).users.find((u) => u.id === 'u_old').passHash;
    assert.match(stored, /^pbkdf2-sha256\$100000\$[0-9a-f]{32}\$[0-9a-f]{64}$/);
    assert.equal(await page.evaluate((h) => verifyPassword('kato-2019', h), stored), true);
    await signOut(page);
    await signInOk(page, 'Kato', 'kato-2019');
    await signOut(page);
  });

  test('menus and addresses follow the permissions', async () => {
    const routes = await admin.page.evaluate(() => MENU_DEFS.map((m) => m.route));
    const allOff = Object.fromEntries(routes.map((r) => [r, false]));
    await addUsers(admin.page, [
      { id: 'u_free', name: 'free', role: 'staff', password: 'free-pw' }, // no permission map
      { id: 'u_sales', name: 'sales', role: 'staff', password: 'sales-pw', perms: { quotes: false, customers: false } },
      { id: 'u_none', name: 'none', role: 'staff', password: 'none-pw', perms: allOff },
      { id: 'u_boss', name: 'boss', role: 'admin', password: 'boss-pw', perms: { settings: false, dashboard: false } },
    ]);
    const cases = [
      // [user, address, ends at, refused card, account card, hidden side-navigation entries]
      ['free', '#/journal', '#/journal', false, false, []],
      ['free', '#/settings', '#/settings', false, false, []],
      ['boss', '#/settings', '#/settings', false, true, ['dashboard']], // administrators keep settings
      ['boss', '#/nowhere', '#/pipeline', false, false, ['dashboard']], // unknown routes need the dashboard
      ['sales', '#/quotes', '#/dashboard', false, false, ['customers', 'quotes']],
      ['sales', '#/quotes/view/q1', '#/dashboard', false, false, ['customers', 'quotes']],
      ['sales', '#/customers/view/c1', '#/dashboard', false, false, ['customers', 'quotes']],
      ['sales', '#/invoices', '#/invoices', false, false, ['customers', 'quotes']],
      ['none', '#/invoices', '#/dashboard', true, false, [...routes].sort()],
    ];
    const { page } = other;
    await page.reload();
    let current = '';
    for (const [name, address, endsAt, refused, account, hidden] of cases) {
      if (name !== current) {
        if (current) await signOut(page);
        await signInOk(page, name, name + '-pw');
        current = name;
      }
      const seen = await visit(page, address);
      assert.deepEqual(seen, { hash: endsAt, refused, account, hiddenNav: hidden }, `${name} ${address}`);
    }
    // Without any permission the menu sheet keeps only its entries without a link.
    const sheet = await page.evaluate(() => $$('#menuSheet .sheet-grid > *')
      .filter((el) => el.style.display !== 'none').map((el) => el.getAttribute('data-act')));
    assert.deepEqual(sheet, ['openHelp', 'askLogout']);
    await signOut(page);
  });

  test('password rules: reset and own change need 6 characters, the user form any', async () => {
    const { page } = other;
    await page.reload();
    await page.click('#lgForgot');
    await page.locator('#resetRoot').waitFor();
    // A user who is already in a field keeps the focus when the card's delayed focus comes.
    await page.focus('#rsPass');
    await page.evaluate(() => new Promise((done) => setTimeout(done, FOCUS_DELAY_MS)));
    assert.equal(await page.evaluate(() => document.activeElement.id), 'rsPass');
    const code = await page.evaluate(() => OB_CONFIG.resetCode);
    const resets = [
      ['', 'free', 'abcdef', 'abcdef', 'コードを入力してください'],
      ['nope', 'free', 'abcdef', 'abcdef', '再設定コードが違います'],
      [code, 'free', 'abcde', 'abcde', '6文字以上にしてください'],
      [code, 'free', 'abcdef', 'abcdeg', '確認用パスワードが一致しません'],
    ];
    for (const [c, user, p1, p2, msg] of resets) {
      await page.fill('#rsCode', c);
      await page.selectOption('#rsUser', { label: user });
      await page.fill('#rsPass', p1);
      await page.fill('#rsPass2', p2);
      await page.click('#rsBtn');
      assert.equal(await errLine(page, '#rsErr'), msg, msg);
    }
    await page.fill('#rsPass2', 'abcdef');
    await page.fill('#rsPass', 'abcdef');
    await page.click('#rsBtn');
    await toastSeen(page, 'パスワードを再設定しました。新しいパスワードでログインしてください');
    assert.equal(await page.locator('#resetRoot').isVisible(), false);
    assert.equal(await page.locator('#lgUser').inputValue(), 'free');
    await signInRefused(page, 'free', 'free-pw');
    assert.equal(await errLine(page, '#lgErr'), 'ユーザー名またはパスワードが違います');
    await signInOk(page, 'free', 'abcdef');

    // Own password on the settings screen.
    await visit(page, '#/settings');
    const changes = [
      ['wrong', 'ghijkl', 'ghijkl', '現在のパスワードが違います'],
      ['abcdef', 'ghijk', 'ghijk', '新しいパスワードは6文字以上にしてください'],
      ['abcdef', 'ghijkl', 'ghijkm', '確認用パスワードが一致しません'],
      ['abcdef', 'abcdef', 'abcdef', '現在と同じパスワードです'],
      ['abcdef', 'ghijkl', 'ghijkl', 'パスワードを変更しました'],
    ];
    for (const [cur, next, confirm, msg] of changes) {
      await page.fill('#pwForm [name=current]', cur);
      await page.fill('#pwForm [name=next]', next);
      await page.fill('#pwForm [name=confirm]', confirm);
      await page.press('#pwForm [name=confirm]', 'Enter');
      await toastSeen(page, msg);
    }
    assert.equal(await page.locator('#loginRoot').isVisible(), false, 'still signed in');
    await signOut(page);
    await signInOk(page, 'free', 'ghijkl');
    await signOut(page);

    // An administrator may give any non-empty password in the user form.
    const a = admin.page;
    await a.reload();
    await visit(a, '#/settings');
    await a.click('[data-act=addUser]');
    await a.fill('#mForm [name=name]', 'short');
    await a.click('#mForm button[type=submit]');
    await toastSeen(a, 'パスワードを入力してください');
    await a.fill('#mForm [name=name]', 'FREE');
    await a.fill('#mForm [name=password]', 'abc');
    await a.click('#mForm button[type=submit]');
    await toastSeen(a, '同じユーザー名が既にあります');
    await a.fill('#mForm [name=name]', 'short');
    await a.selectOption('#mForm [name=role]', 'staff');
    await a.uncheck('#mForm [name=perm_journal]');
    await a.fill('#mForm [name=adminPassword]', ADMIN.password);
    await a.click('#mForm button[type=submit]');
    await toastSeen(a, '保存しました');
    const short = (await hostDoc(a)).users.find((u) => u.name === 'short');
    assert.equal(short.role, 'staff');
    assert.equal(short.perms.journal, false);
    assert.equal(short.perms.invoices, true);
    assert.match(short.id, /^u_/);
    assert.match(await a.locator('#accountCard').textContent(), /short.*一般.*18 \/ 19/s);
    await page.reload();
    await signInOk(page, 'short', 'abc');
    await signOut(page);
  });

  test('the reset code: at least 4 characters, the default until one is saved', async () => {
    const a = admin.page;
    await visit(a, '#/settings');
    assert.equal(await a.inputValue('#resetCodeInput'), await a.evaluate(() => OB_CONFIG.resetCode));
    await a.fill('#resetCodeInput', ' abc ');
    await a.click('[data-act=saveResetCode]');
    await toastSeen(a, '再設定コードは4文字以上にしてください');
    assert.equal((await hostDoc(a)).meta.resetCode, await a.evaluate(() => OB_CONFIG.resetCode));
    await a.fill('#resetCodeInput', ' 7391 ');
    await a.fill('#resetCodeAdminPass', ADMIN.password);
    await a.click('[data-act=saveResetCode]');
    await toastSeen(a, '再設定コードを保存しました');
    assert.equal((await hostDoc(a)).meta.resetCode, '7391');

    const { page } = other;
    await page.reload();
    await page.click('#lgForgot');
    await page.fill('#rsCode', await page.evaluate(() => OB_CONFIG.resetCode));
    await page.click('#rsBtn');
    assert.equal(await errLine(page, '#rsErr'), '再設定コードが違います');
    await page.click('#rsCancel');
    assert.equal(await page.locator('#resetRoot').isVisible(), false);
  });

  test('deleting users: never oneself nor the last administrator; a deleted user is signed out', async () => {
    const a = admin.page;
    const { page } = other;
    await page.reload();
    await signInOk(page, 'sales', 'sales-pw');

    await visit(a, '#/settings');
    // No delete button for oneself, and the action refuses it too.
    assert.equal(await a.locator('#accountCard [data-act=delUser][data-id=u_admin]').count(), 0);
    await a.evaluate(() => ACTIONS.delUser('u_admin'));
    await toastSeen(a, 'ログイン中のユーザーは削除できません');

    await a.click('#accountCard [data-act=delUser][data-id=u_sales]');
    await a.fill('#mForm [name=adminPassword]', ADMIN.password);
    await a.click('#mForm button[type=submit]');
    await toastSeen(a, '削除しました');
    assert.equal((await hostDoc(a)).users.some((u) => u.id === 'u_sales'), false);
    assert.equal((await a.locator('#accountCard').textContent()).includes('sales'), false);

    // The device where "sales" was signed in shows the login card at its next boot.
    await page.reload();
    assert.equal(await page.locator('#loginRoot').isVisible(), true);
    assert.equal(await page.locator('#content').textContent(), '');

    // With two administrators one may delete the other ...
    await signInOk(page, 'boss', 'boss-pw');
    assert.equal(await page.locator('#modalRoot .modal').count(), 0, 'no password question with an own password');
    await visit(page, '#/settings');
    await page.click('#accountCard [data-act=delUser][data-id=u_admin]');
    await page.fill('#mForm [name=adminPassword]', 'boss-pw');
    await page.click('#mForm button[type=submit]');
    await toastSeen(page, '削除しました');
    await a.reload();
    assert.equal(await a.locator('#loginRoot').isVisible(), true);

    // ... but the last one stays, whoever asks.
    await signInOk(a, 'free', 'ghijkl');
    await a.evaluate(() => ACTIONS.delUser('u_boss'));
    await toastSeen(a, '管理者が1人だけの場合は削除できません');
    assert.equal((await hostDoc(a)).users.some((u) => u.id === 'u_boss'), true);
    assert.deepEqual([...admin.errors, ...other.errors], []);
  });
});
