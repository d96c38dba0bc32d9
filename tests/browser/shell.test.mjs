// The application shell in the served page: routes and the menu, the permission
// gate, the action table, dialogs, list filters and toasts.
import assert from 'node:assert/strict';
import { after, afterEach, before, beforeEach, describe, test } from 'node:test';
import { bootDevice, browserEnv, missingBin, pauseClock, showRoute } from './harness.mjs';

const skip = missingBin() || false;

// Page functions that tests below stand in for; each test ends with the page's own back.
const STUBBED = ['viewQuoteDoc', 'currentUser', 'userCan', 'firstAllowedRoute', 'quoteListHTML'];

/** Goes to a fragment, waits until the shell has drawn where it ends up, and returns what it shows. */
async function show(page, hash) {
  await showRoute(page, hash);
  return page.evaluate(() => ({
    hash: location.hash,
    on: Array.from(document.querySelectorAll('#sideNav a.on')).map((a) => a.getAttribute('data-route')),
    text: document.getElementById('content').innerText.trim(),
  }));
}

describe('application shell', { skip, timeout: 120000 }, () => {
  let env;
  let page;
  let errors;
  before(async () => {
    env = await browserEnv();
    // One device for the suite: these tests change the page, never its storage.
    ({ page, errors } = await bootDevice(env));
    await page.evaluate((names) => { window.__own = Object.fromEntries(names.map((n) => [n, window[n]])); }, STUBBED);
  });
  beforeEach(() => { errors.length = 0; });
  afterEach(async () => {
    await page.evaluate(() => {
      Object.assign(window, window.__own);
      closeModal();
      document.getElementById('toastWrap').innerHTML = '';
      FILTERS.quotes = {};
    });
  });
  after(async () => { await env?.close(); });

  test('routes: the dashboard by default, detail routes under their list, honest cards for missing screens', async () => {
    await page.evaluate(() => {
      window.viewQuoteDoc = (r) => '<p>quote page ' + esc(r.a) + '</p>';
    });
    for (const hash of ['#/', '']) {
      const r = await show(page, hash);
      assert.deepEqual(r.on, ['dashboard'], hash);
      assert.match(r.text, /^ダッシュボード\s/);
    }
    // a route whose screen is not in the page gets the honest card
    await page.evaluate(() => { window.viewTax = undefined; });
    assert.match((await show(page, '#/tax')).text, /^税理士連携\s+この画面はまだ利用できません。/);
    for (const hash of ['#/quotes/view/q1', '#/quote-view/q1']) {
      assert.deepEqual(await show(page, hash), { hash, on: ['quotes'], text: 'quote page q1' });
    }
    assert.deepEqual((await show(page, '#/nowhere')).on, ['dashboard']);
    // A change of the fragment closes the dialog and the menu sheet.
    await page.evaluate(() => { openHelp(); document.body.classList.add('sheet-open'); });
    await show(page, '#/items');
    assert.deepEqual(await page.evaluate(() => [document.getElementById('modalRoot').innerHTML, document.body.className]), ['', '']);
    assert.deepEqual(errors, []);
  });

  test('permission gate: first allowed route, no-permission card, nobody signed in', async () => {
    // A stand-in for the accounts of the page: a user with a permission map.
    await page.evaluate(() => {
      window.currentUser = () => window.__user;
      window.userCan = (u, route) => !!u && u.perms[route] !== false;
      window.firstAllowedRoute = (u) => MENU_DEFS.map((m) => m.route).find((r) => window.userCan(u, r)) || 'dashboard';
    });
    const as = (perms) => page.evaluate((p) => { window.__user = p && { name: 'u', perms: p }; }, perms);

    await as({ dashboard: false });
    assert.equal((await show(page, '#/nowhere')).hash, '#/pipeline');
    await as({ customers: false });
    assert.equal((await show(page, '#/customers/view/c1')).hash, '#/dashboard');
    await as(Object.fromEntries(await page.evaluate(() => MENU_DEFS.map((m) => [m.route, false]))));
    const none = await show(page, '#/quotes');
    assert.equal(none.hash, '#/dashboard');
    assert.equal(none.text, 'この機能を利用する権限がありません。\n管理者に権限を追加してもらってください。');
    await as(null);
    assert.equal((await show(page, '#/items')).text, '');
  });

  test('actions: one listener, the nearest data-act, id and val; unknown names do nothing', async () => {
    await page.evaluate(() => {
      window.__calls = [];
      ACTIONS.probe = (id, val, el) => window.__calls.push([id, val, el.tagName]);
      document.getElementById('content').innerHTML =
        '<button id="b1" data-act="probe" data-id="x1" data-val="v1"><span id="inner">押す</span></button>' +
        '<a id="b2" data-act="probe" href="#/items">link</a><button id="b3" data-act="nope">?</button>';
    });
    await page.click('#inner');
    await page.click('#b3');
    await page.click('#b2');
    await page.waitForFunction(() => location.hash === '#/items');
    assert.deepEqual(await page.evaluate(() => window.__calls), [['x1', 'v1', 'BUTTON'], ['', '', 'A']]);
    assert.equal(await page.evaluate(() => location.hash), '#/items', 'a link with an action follows its href');
    assert.deepEqual(errors, []);
  });

  test('one error path: failed actions, uncaught exceptions and rejections are logged with their origin and shown', async () => {
    await page.evaluate(() => {
      window.__after = 0;
      ACTIONS.throws = () => { throw new Error('boom-sync'); };
      ACTIONS.rejects = async () => { await null; throw new Error('boom-async'); };
      ACTIONS.after = () => { window.__after++; };
      document.getElementById('content').innerHTML = '<button id="t1" data-act="throws">1</button>' +
        '<button id="t2" data-act="rejects">2</button><button id="t3" data-act="after">3</button>';
    });
    const toasts = () => page.$$eval('#toastWrap .toast', (ts) => ts.map((t) => [t.textContent, t.className]));
    const cases = [
      // what fails, how, the origin logged
      ['an action that throws', () => page.click('#t1'), /^console: ORBELA: action "throws" failed: .*boom-sync/s],
      ['an action that rejects', () => page.click('#t2'), /^console: ORBELA: action "rejects" failed: .*boom-async/s],
      ['a form whose save throws', async () => {
        await page.evaluate(() => openForm({ title: 'x', html: '', onSave: () => { throw new Error('boom-form'); } }));
        await page.click('#mForm button[type=submit]');
      }, /^console: ORBELA: script failed: .*boom-form/s],
      ['a rejection nobody handles', () => page.evaluate(() => { Promise.reject(new Error('boom-promise')); }), /^console: ORBELA: promise failed: .*boom-promise/s],
    ];
    for (const [what, fail, logged] of cases) {
      await page.evaluate(() => { closeModal(); document.getElementById('toastWrap').innerHTML = ''; LAST_ERROR_TOAST_AT = -Infinity; });
      errors.length = 0;
      await fail();
      await page.waitForSelector('#toastWrap .toast', { timeout: 10000 }).catch(() => assert.fail(`${what}: no toast; ${errors.join('\n')}`));
      assert.deepEqual(await toasts(), [['エラーが発生しました。もう一度お試しください', 'toast err']], what);
      assert.equal(errors.filter((e) => e.startsWith('console: ORBELA:')).length, 1, `${what}: ${errors.join('\n')}`);
      assert.ok(errors.some((e) => logged.test(e)), `${what}: ${errors.join('\n')}`);
    }
    // A second failure while the toast is up is logged but shows no second toast; the page goes on.
    await page.evaluate(() => closeModal());
    errors.length = 0;
    await page.click('#t1');
    await page.click('#t3');
    assert.equal((await toasts()).length, 1);
    assert.equal(errors.filter((e) => /ORBELA: action "throws"/.test(e)).length, 1);
    assert.equal(await page.evaluate(() => window.__after), 1);
  });

  test('list filters: segments redraw the list, typing redraws it once after the last key', async () => {
    await page.evaluate(() => {
      window.__draws = 0;
      window.quoteListHTML = () => { window.__draws++; return esc((FILTERS.quotes.status || 'all') + '|' + (FILTERS.quotes.q || '')); };
      document.getElementById('content').innerHTML = searchBox('quotes') +
        seg('quotes', [['all', 'すべて'], ['sent', '提出済']]) + '<div id="list-quotes"></div>';
    });
    await page.click('[data-act=setFilter][data-val=sent]');
    assert.deepEqual(await page.evaluate(() => [document.getElementById('list-quotes').textContent,
      Array.from(document.querySelectorAll('.seg button')).map((b) => b.className)]), ['sent|', ['', 'on']]);
    const drawn = () => page.evaluate(() => [window.__draws, document.getElementById('list-quotes').textContent]);
    const resume = await pauseClock(page);
    try {
      await page.evaluate(() => { window.__draws = 0; });
      await page.focus('[data-filter=q]');
      await page.keyboard.type('LED');
      await page.clock.runFor(100);
      await page.keyboard.type('壁');
      await page.clock.runFor(159);
      assert.deepEqual(await drawn(), [0, 'sent|'], 'each key starts the wait again');
      await page.clock.runFor(1);
      assert.deepEqual(await drawn(), [1, 'sent|LED壁'], '160 ms after the last key');
      await page.clock.runFor(1000);
      assert.deepEqual((await drawn())[0], 1, 'once');
    } finally {
      await resume();
    }
  });

  test('dialogs: forms save unless refused, confirmations run after closing, backdrop and Escape close', async () => {
    await page.evaluate(() => {
      window.__saved = [];
      openForm({
        title: '<b>名前</b>', html: '<input name="n" value="a">',
        onSave: (data) => { window.__saved.push(data.get('n')); return data.get('n') !== 'a' ? undefined : false; },
      });
    });
    assert.equal(await page.textContent('.modal-head h3'), '<b>名前</b>', 'the title is text');
    await page.click('#mForm button[type=submit]');
    assert.ok(await page.$('#mForm'), 'refused: the dialog stays');
    await page.fill('#mForm input[name=n]', 'b');
    const before = await page.evaluate(() => S.meta.updatedAt);
    await page.click('#mForm button[type=submit]');
    assert.deepEqual(await page.evaluate(() => [window.__saved, !!document.getElementById('mForm')]), [['a', 'b'], false]);
    assert.notEqual(await page.evaluate(() => S.meta.updatedAt), before, 'saved');

    // A confirmation whose operation opens another dialog leaves that one open.
    await page.evaluate(() => confirmModal('確認', '<b>x</b>', () => openForm({ title: '次', html: '' })));
    assert.equal(await page.textContent('#mConfirm'), '削除する');
    await page.click('#mConfirm');
    assert.equal(await page.textContent('.modal-head h3'), '次');
    await page.mouse.click(5, 5);
    assert.equal(await page.$('.modal'), null, 'backdrop click closes');
    await page.evaluate(() => openHelp());
    await page.keyboard.press('Escape');
    assert.equal(await page.$('.modal'), null, 'Escape closes');
  });

  test('toasts stack and leave in the order shown', async () => {
    const shown = () => page.$$eval('#toastWrap .toast', (ts) => ts.map((t) => [t.textContent, t.className]));
    const resume = await pauseClock(page);
    try {
      await page.evaluate(() => { toast('一つ目', 'ok'); setTimeout(() => toast('二つ目', 'err'), 1000); });
      await page.clock.runFor(1000);
      const tops = await page.$$eval('#toastWrap .toast', (ts) => ts.map((t) => t.getBoundingClientRect().top));
      assert.deepEqual(await shown(), [['一つ目', 'toast ok'], ['二つ目', 'toast err']]);
      assert.ok(tops[1] < tops[0], 'the newer one stands above');
      await page.clock.runFor(1400);
      assert.deepEqual(await shown(), [['一つ目', 'toast ok out'], ['二つ目', 'toast err']], 'the first fades at 2.4 s');
      await page.clock.runFor(399);
      assert.equal((await shown()).length, 2);
      await page.clock.runFor(1);
      assert.deepEqual(await shown(), [['二つ目', 'toast err']], 'and is gone at 2.8 s');
      await page.clock.runFor(1000);
      assert.deepEqual(await shown(), []);
    } finally {
      await resume();
    }
  });
});
