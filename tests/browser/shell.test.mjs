// The application shell in the served page: routes and the menu, the permission
// gate, the action table, dialogs, list filters and toasts.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { browserEnv, missingBin, startSignedIn } from './harness.mjs';

const skip = missingBin() || false;
const booted = (page) => page.waitForFunction(() => typeof S !== 'undefined' && S && S.company);

/** Goes to a fragment and returns what the shell then shows. */
async function show(page, hash) {
  await page.evaluate((h) => { location.hash = h; }, hash);
  await page.waitForTimeout(50);
  return page.evaluate(() => ({
    hash: location.hash,
    on: Array.from(document.querySelectorAll('#sideNav a.on')).map((a) => a.getAttribute('data-route')),
    text: document.getElementById('content').innerText.trim(),
  }));
}

describe('application shell', { skip, timeout: 120000 }, () => {
  let env;
  let device;
  before(async () => {
    env = await browserEnv();
    device = async () => {
      const [d] = await env.devices(1, null);
      await startSignedIn(d.context);
      await d.page.goto(env.host.at('/'));
      await booted(d.page);
      return d;
    };
  });
  after(async () => { await env?.close(); });

  test('routes: the dashboard by default, detail routes under their list, honest cards for missing screens', async () => {
    const { page, errors } = await device();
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
    const { page } = await device();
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
    const { page, errors } = await device();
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
    await page.waitForTimeout(50);
    assert.deepEqual(await page.evaluate(() => window.__calls), [['x1', 'v1', 'BUTTON'], ['', '', 'A']]);
    assert.equal(await page.evaluate(() => location.hash), '#/items', 'a link with an action follows its href');
    assert.deepEqual(errors, []);
  });

  test('list filters: segments redraw the list, typing redraws it once after the last key', async () => {
    const { page } = await device();
    await page.evaluate(() => {
      window.__draws = 0;
      window.quoteListHTML = () => { window.__draws++; return esc((FILTERS.quotes.status || 'all') + '|' + (FILTERS.quotes.q || '')); };
      document.getElementById('content').innerHTML = searchBox('quotes') +
        seg('quotes', [['all', 'すべて'], ['sent', '提出済']]) + '<div id="list-quotes"></div>';
    });
    await page.click('[data-act=setFilter][data-val=sent]');
    assert.deepEqual(await page.evaluate(() => [document.getElementById('list-quotes').textContent,
      Array.from(document.querySelectorAll('.seg button')).map((b) => b.className)]), ['sent|', ['', 'on']]);
    await page.evaluate(() => { window.__draws = 0; });
    await page.type('[data-filter=q]', 'LED壁', { delay: 40 });
    await page.waitForTimeout(400);
    assert.deepEqual(await page.evaluate(() => [window.__draws, document.getElementById('list-quotes').textContent]), [1, 'sent|LED壁']);
  });

  test('dialogs: forms save unless refused, confirmations run after closing, backdrop and Escape close', async () => {
    const { page } = await device();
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
    const { page } = await device();
    await page.evaluate(() => { toast('一つ目', 'ok'); setTimeout(() => toast('二つ目', 'err'), 1000); });
    await page.waitForTimeout(1100);
    const stack = await page.evaluate(() => Array.from(document.querySelectorAll('#toastWrap .toast'))
      .map((t) => [t.textContent, t.className, Math.round(t.getBoundingClientRect().top)]));
    assert.deepEqual(stack.map((s) => s.slice(0, 2)), [['一つ目', 'toast ok'], ['二つ目', 'toast err']]);
    assert.ok(stack[1][2] < stack[0][2], 'the newer one stands above');
    await page.waitForTimeout(2200); // the first one goes at 2.8 s, the second at 3.8 s
    assert.deepEqual(await page.evaluate(() => Array.from(document.querySelectorAll('#toastWrap .toast')).map((t) => t.textContent)), ['二つ目']);
    await page.waitForTimeout(800);
    assert.equal(await page.$('#toastWrap .toast'), null);
  });
});
