// The page as a new user meets it on a fresh machine: every route asks only the host
// that served it, the page draws with the fonts that host serves (also on a machine
// without any Japanese font), and a phone reaches every screen and every row button.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { chromium } from 'playwright-core';
import { CHROMIUM, CHROMIUM_ARGS, browserEnv, missingBin, slowPages, startSignedIn, tempDir, watchErrors } from './harness.mjs';

const skip = missingBin() || false;

/** Every address of the page: the menu routes, and a view and an editor of the sample's documents. */
function everyRoute(page) {
  return page.evaluate(() => {
    const hashes = MENU_DEFS.map((m) => '#/' + m.route);
    const lists = { quotes: S.quotes, invoices: S.invoices, deliveries: S.deliveries, receipts: S.receipts, customers: S.customers };
    for (const [list, recs] of Object.entries(lists)) {
      const id = recs && recs[0] && recs[0].id;
      if (!id) continue;
      if (LIST_VIEW_ROUTES[list]) hashes.push(`#/${list}/view/${id}`);
      if (LIST_EDIT_ROUTES[list]) hashes.push(`#/${list}/edit/${id}`);
    }
    return hashes;
  });
}

/** Shows the route and waits until it is drawn and its fonts have arrived. */
async function show(page, hash) {
  await page.evaluate((h) => { location.hash = h; }, hash);
  await page.waitForFunction(() => document.getElementById('content').childElementCount > 0);
  await page.evaluate(() => document.fonts.ready);
}

describe('nothing but the own host', { skip, timeout: 240000 }, () => {
  let env;
  before(async () => { env = await browserEnv(); });
  after(async () => { await env?.close(); });

  test('no route, dialog or paper picture requests anything from another origin', async () => {
    const [{ context, page, errors }] = await env.devices(1, null);
    const own = new URL(env.host.at('/')).origin;
    const foreign = [];
    const fonts = [];
    context.on('request', (r) => {
      const url = new URL(r.url());
      if (['data:', 'blob:', 'about:'].includes(url.protocol)) return;
      if (url.origin !== own) foreign.push(r.url());
      else if (url.pathname.startsWith('/fonts/')) fonts.push(url.pathname);
    });
    // The login card first, then every screen signed in.
    await page.goto(env.host.at('/'), { waitUntil: 'load' });
    await page.evaluate(() => document.fonts.ready);
    await startSignedIn(context);
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => typeof S !== 'undefined' && S && S.company);
    const routes = await everyRoute(page);
    assert.ok(routes.length >= 19 + 5, routes.join(' '));
    for (const hash of routes) {
      await show(page, hash);
    }
    await page.evaluate(() => openHelp());
    await page.evaluate(() => closeModal());
    await page.evaluate(async () => { await renderDocImage('invoice:' + S.invoices[0].id); });
    // Chinese and Korean screens bring their own fonts; papers keep the Japanese one.
    for (const [code, sheet] of [['zh', '/fonts/fonts-sc.css'], ['ko', '/fonts/fonts-kr.css']]) {
      await page.evaluate((c) => setLang(c), code);
      await show(page, '#/invoices/view/' + (await page.evaluate(() => S.invoices[0].id)));
      assert.ok(fonts.includes(sheet), `${code}: ${fonts.join(' ')}`);
      assert.match(await page.evaluate(() => getComputedStyle(document.querySelector('#content .paper')).fontFamily), /^"Noto Sans JP"/);
    }
    await page.evaluate(() => setLang('ja'));
    assert.deepEqual(foreign, []);

    // The page drew with its own fonts, fetched from its own host.
    assert.ok(fonts.includes('/fonts/fonts.css'), fonts.join(' '));
    assert.ok(fonts.some((f) => /^\/fonts\/noto-sans-jp-.*\.woff2$/.test(f)), fonts.join(' '));
    assert.equal(await page.evaluate(() => document.fonts.check('16px "Noto Sans JP"', '請求書')), true);
    assert.deepEqual(errors, []);
  });

  test('the font route: stylesheets asked again each time, font files kept for good', async () => {
    let text = '';
    for (const [sheet, family] of [['fonts.css', 'Noto Sans JP'], ['fonts-sc.css', 'Noto Sans SC'], ['fonts-kr.css', 'Noto Sans KR']]) {
      const css = await fetch(env.host.at('/fonts/' + sheet));
      assert.equal(css.status, 200, sheet);
      assert.equal(css.headers.get('content-type'), 'text/css; charset=utf-8');
      assert.equal(css.headers.get('cache-control'), 'no-cache');
      const body = await css.text();
      assert.deepEqual([...new Set(body.match(/font-family:"[^"]+"/g))], [`font-family:"${family}"`], sheet);
      assert.doesNotMatch(body, /url\((?!noto-sans-[a-z]+-[\w-]+\.[0-9a-f]{12}\.woff2\))/, 'every face from beside the stylesheet');
      const again = await fetch(env.host.at('/fonts/' + sheet), { headers: { 'If-None-Match': css.headers.get('etag') } });
      assert.equal(again.status, 304, sheet);
      text ||= body;
    }

    const file = /url\(([^)]+)\)/.exec(text)[1];
    const font = await fetch(env.host.at('/fonts/' + file));
    assert.equal(font.status, 200);
    assert.equal(font.headers.get('content-type'), 'font/woff2');
    assert.match(font.headers.get('cache-control'), /max-age=31536000/);
    assert.equal(Buffer.from(await font.arrayBuffer()).toString('latin1', 0, 4), 'wOF2');

    // ("%2F": a client would resolve "/../" itself.)
    for (const path of ['/fonts/nope.woff2', '/fonts/', '/fonts/..%2Findex.html', '/fonts/x/fonts.css']) {
      assert.equal((await fetch(env.host.at(path))).status, 404, path);
    }
  });

  test('on a phone: the menu sheet and the tab bar reach every screen, row buttons stay on screen', async () => {
    const context = await env.browser.newContext({ viewport: { width: 390, height: 844 }, locale: 'ja-JP', timezoneId: 'Asia/Tokyo', isMobile: true, hasTouch: true });
    await startSignedIn(context);
    const page = await context.newPage();
    const errors = watchErrors(page);
    await page.goto(env.host.at('/'), { waitUntil: 'load' });
    await page.waitForFunction(() => typeof S !== 'undefined' && S && S.company);
    const missing = await page.evaluate(() => {
      const reach = new Set([...document.querySelectorAll('#menuSheet a[href], #tabBar a[href], .tab-bar a[href]')]
        .map((a) => a.getAttribute('href').replace(/^#\//, '')));
      return MENU_DEFS.map((m) => m.route).filter((r) => !reach.has(r));
    });
    assert.deepEqual(missing, []);

    for (const list of ['quotes', 'invoices', 'deliveries', 'receipts']) {
      await show(page, '#/' + list);
      const off = await page.evaluate(() => {
        const width = document.documentElement.clientWidth;
        const btns = [...document.querySelectorAll('#content .row-acts .btn')];
        return { count: btns.length, off: btns.filter((b) => b.getBoundingClientRect().right > width + 0.5).map((b) => b.textContent) };
      });
      assert.ok(off.count > 0, `${list}: rows with buttons`);
      assert.deepEqual(off.off, [], list);
    }
    // The help dialog closes with a Japanese button in Japanese.
    await page.evaluate(() => openHelp());
    assert.equal((await page.locator('#modalRoot .modal-foot .btn.primary').textContent()).trim(), '閉じる');
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('the paper picture on a machine without Japanese fonts', { skip, timeout: 180000 }, () => {
  let env;
  let bare;
  let tmp;
  before(async () => {
    env = await browserEnv();
    // A browser that sees only Latin fonts, as on a fresh machine.
    tmp = tempDir('orbela-nofont-');
    mkdirSync(join(tmp.dir, 'cache'));
    const conf = join(tmp.dir, 'fonts.conf');
    writeFileSync(conf, '<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd"><fontconfig>' +
      `<dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>${join(tmp.dir, 'cache')}</cachedir></fontconfig>`);
    bare = slowPages(await chromium.launch({ executablePath: CHROMIUM, headless: true, args: CHROMIUM_ARGS, timeout: 30000,
      env: { ...process.env, FONTCONFIG_FILE: conf } }));
  });
  after(async () => {
    await bare?.close();
    await env?.close();
    tmp?.remove();
  });

  /** The PNG picture of the sample's first invoice as a data URL; `withFonts` false blocks the font route. */
  async function invoicePicture(withFonts) {
    const context = await bare.newContext({ viewport: { width: 1280, height: 800 }, locale: 'ja-JP', timezoneId: 'Asia/Tokyo' });
    if (!withFonts) await context.route(/\/fonts\//, (route) => route.abort());
    await startSignedIn(context);
    const page = await context.newPage();
    await page.goto(env.host.at('/'), { waitUntil: 'load' });
    await page.waitForFunction(() => typeof S !== 'undefined' && S && S.company);
    const out = await page.evaluate(async () => {
      const blob = await renderDocImage('invoice:' + S.invoices[0].id);
      const url = await new Promise((r) => { const f = new FileReader(); f.onload = () => r(f.result); f.readAsDataURL(blob); });
      const own = [...document.fonts].filter((f) => f.family.replace(/"/g, '') === 'Noto Sans JP' && f.status === 'loaded');
      return { url, own: own.length };
    });
    await context.close();
    return out;
  }

  test('drawn with the page\'s font, the invoice shows glyphs where the bare machine shows boxes', async () => {
    const real = await invoicePicture(true);
    const boxes = await invoicePicture(false);
    assert.ok(real.own > 0, 'the page\'s Japanese font was loaded for the paper');
    assert.equal(boxes.own, 0);
    // Compared pixel by pixel in a page: the two pictures differ wherever text stands.
    const page = await (await bare.newContext()).newPage();
    const diff = await page.evaluate(async ([a, b]) => {
      const pixels = async (url) => {
        const img = new Image();
        img.src = url;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = img.naturalWidth;
        c.height = img.naturalHeight;
        const ctx = c.getContext('2d');
        ctx.drawImage(img, 0, 0);
        return { w: c.width, h: c.height, data: ctx.getImageData(0, 0, c.width, c.height).data };
      };
      const [pa, pb] = [await pixels(a), await pixels(b)];
      let changed = 0;
      for (let i = 0; i < pa.data.length; i += 4) {
        if (Math.abs(pa.data[i] - pb.data[i]) + Math.abs(pa.data[i + 1] - pb.data[i + 1]) + Math.abs(pa.data[i + 2] - pb.data[i + 2]) > 96) changed++;
      }
      return { size: [pa.w, pa.h, pb.w, pb.h], share: changed / (pa.w * pa.h) };
    }, [real.url, boxes.url]);
    assert.equal(diff.size[0], diff.size[2]);
    assert.ok(diff.share > 0.01, `share of changed pixels: ${diff.share}`);
  });
});
