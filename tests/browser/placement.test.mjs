// The logo and seal placement editors of the settings screen: dragging a picture on
// the live paper moves it and its value (clamped), typing and resetting, storing
// with the form, and the printed paper putting the seal where it was dragged.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { browserEnv, missingBin, offline, startSignedIn, tempDir } from './harness.mjs';

const skip = missingBin() || false;
const PX_PER_MM = 96 / 25.4;
const RASTER_DPI = 100;

/** A solid green square PNG made by ImageMagick: a seal no other part of a paper resembles. */
function greenSealDataUrl() {
  const png = execFileSync('convert', ['-size', '120x120', 'xc:#00b000', 'png:-']);
  return 'data:image/png;base64,' + png.toString('base64');
}

/** Centre in millimetres of the green pixels on the first page of a PDF, rasterised by poppler. */
function greenCentreMm(pdfFile, dir) {
  const prefix = join(dir, 'raster');
  execFileSync('pdftoppm', ['-r', String(RASTER_DPI), '-f', '1', '-l', '1', '-singlefile', pdfFile, prefix]);
  const ppm = readFileSync(prefix + '.ppm');
  // P6 header: magic, width, height, max value, each followed by one blank.
  const head = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(ppm.subarray(0, 40).toString('latin1'));
  const [w, h] = [Number(head[1]), Number(head[2])];
  let off = head[0].length;
  let n = 0;
  let sx = 0;
  let sy = 0;
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++, off += 3) {
      const [r, g, b] = [ppm[off], ppm[off + 1], ppm[off + 2]];
      if (g - r > 50 && g - b > 50) {
        n++;
        sx += x;
        sy += y;
      }
    }
  }
  assert.ok(n > 100, 'the seal is printed');
  const mm = 25.4 / RASTER_DPI;
  return { x: (sx / n) * mm, y: (sy / n) * mm };
}

/** Nearest half millimetre of a pointer travel at the preview's scale. */
const halfMm = (px, scale) => Math.round((px / (PX_PER_MM * scale)) * 2) / 2;

describe('placement editors', { skip, timeout: 180000 }, () => {
  let env;
  let page;
  let tmp;
  const openSettings = async () => {
    await page.evaluate(() => { location.hash = '#/settings'; render(); });
    await page.waitForSelector('#markPaper .paper');
  };
  const input = (name) => page.inputValue(`#settingsForm [name=${name}]`);
  /** The preview's scale, measured on screen. */
  const scaleOf = (paperId, widthMm) => page.evaluate(([id, w]) =>
    document.getElementById(id).getBoundingClientRect().width / (w * 96 / 25.4), [paperId, widthMm]);
  /** Drags the element by (dx, dy) screen pixels with the mouse; its box before and after. */
  const drag = async (sel, dx, dy) => {
    const el = page.locator(sel);
    await el.scrollIntoViewIfNeeded();
    // Clear of the fixed top bar.
    await page.evaluate(() => window.scrollBy(0, -200));
    const from = await el.boundingBox();
    const [x, y] = [from.x + from.width / 2, from.y + from.height / 2];
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x + dx / 2, y + dy / 2);
    await page.mouse.move(x + dx, y + dy);
    await page.mouse.up();
    return { from, to: await el.boundingBox() };
  };
  const printToPdf = async (key, name) => {
    await page.evaluate(async (k) => {
      const root = document.getElementById('printRoot');
      root.innerHTML = docHTMLByKey(k);
      await Promise.all([...root.querySelectorAll('img')].map((img) => img.decode().catch(() => {})));
      await fontsSettled(root);
    }, key);
    const file = join(tmp.dir, name);
    writeFileSync(file, await page.pdf({ preferCSSPageSize: true, printBackground: true }));
    await page.evaluate(() => { document.getElementById('printRoot').innerHTML = ''; });
    return file;
  };

  before(async () => {
    tmp = tempDir('orbela-placement-');
    env = await browserEnv();
    const [d] = await env.devices(1, null);
    await startSignedIn(d.context);
    page = d.page;
    // The sample registration number fails its check digit; saving asks first.
    page.on('dialog', (dlg) => dlg.accept());
    await page.goto(env.host.at('/'));
    await page.waitForFunction(() => typeof S !== 'undefined' && S && S.company);
  });
  after(async () => {
    await env?.close();
    tmp?.remove();
  });

  test('dragging the seal on the A4 preview moves it and its value; the printed invoice puts it there', async () => {
    await page.evaluate((seal) => { S.company.sealImg = seal; S.company.seal = true; save(); }, greenSealDataUrl());
    const before = greenCentreMm(await printToPdf('invoice:i1', 'before.pdf'), tmp.dir);

    await openSettings();
    const scale = await scaleOf('markPaper', 210);
    assert.ok(scale > 0.5 && scale <= 1, `scale ${scale}`);
    const [dx, dy] = [90, 37];
    const want = { x: halfMm(dx, scale), y: halfMm(dy, scale) };
    const { from, to } = await drag('#markPaper .co-seal', dx, dy);
    assert.deepEqual({ x: Number(await input('mk_sealX')), y: Number(await input('mk_sealY')) }, want);
    // The picture follows the pointer, to the half millimetre.
    assert.ok(Math.abs(to.x - from.x - want.x * PX_PER_MM * scale) < 1, `moved ${to.x - from.x} px`);
    assert.ok(Math.abs(to.y - from.y - want.y * PX_PER_MM * scale) < 1, `moved ${to.y - from.y} px`);

    await page.click('#settingsForm button[type=submit]');
    await page.waitForFunction((w) => S.company.markCfg.seal.x === w.x && S.company.markCfg.seal.y === w.y, want);

    const after = greenCentreMm(await printToPdf('invoice:i1', 'after.pdf'), tmp.dir);
    assert.ok(Math.abs(after.x - before.x - want.x) < 0.6, `printed ${after.x - before.x} mm right, dragged ${want.x}`);
    assert.ok(Math.abs(after.y - before.y - want.y) < 0.6, `printed ${after.y - before.y} mm down, dragged ${want.y}`);
  });

  test('drags stop at the edge of the range, on either paper', async () => {
    const cases = [
      // picture, its inputs, travel in px, expected input values
      ['#markPaper .co-logo', 'mk_logo', [-400, 0], ['-60', '0']],
      ['#rcPaper .rc-staff-seal', 'rc_staff', [0, -400], ['0', '-40']],
      ['#rcPaper .rc-seal', 'rc_seal', [400, 400], ['50', '40']],
    ];
    for (const [sel, prefix, [dx, dy], want] of cases) {
      await openSettings();
      await drag(sel, dx, dy);
      assert.deepEqual([await input(prefix + 'X'), await input(prefix + 'Y')], want, sel);
    }
  });

  test('typed sizes are clamped on the preview, a reset puts the picture back where the style sheet has it', async () => {
    await openSettings();
    const width = (sel) => page.$eval(sel, (el) => el.style.width);
    for (const [name, typed, sel, shown] of [
      ['mk_sealSize', '5', '#markPaper .co-seal', '8mm'],
      ['mk_staffSize', '25', '#markPaper .sign-seal', '20mm'],
      ['rc_sealSize', '１２', '#rcPaper .rc-seal', '12mm'],
    ]) {
      await page.fill(`#settingsForm [name=${name}]`, typed);
      assert.equal(await width(sel), shown, name);
      assert.equal(await input(name), typed, 'the input stays as typed');
    }
    await page.fill('#settingsForm [name=rc_staffX]', '12');
    await page.fill('#settingsForm [name=rc_staffSize]', '15');
    assert.equal(await page.$eval('#rcPaper .rc-staff-seal', (el) => el.style.marginLeft), '12mm');
    await page.click('[data-act=markResetRc][data-id=staff]');
    assert.deepEqual([await input('rc_staffX'), await input('rc_staffY'), await input('rc_staffSize')], ['0', '0', '0']);
    const seal = await page.$eval('#rcPaper .rc-staff-seal', (el) => ({ w: el.style.width, ml: el.style.marginLeft, px: el.getBoundingClientRect().width }));
    assert.equal(seal.w, '');
    assert.equal(seal.ml, '0mm');
    const scale = await scaleOf('rcPaper', 148);
    assert.ok(Math.abs(seal.px - 8 * PX_PER_MM * scale) < 1, 'the style sheet\'s 8 mm');
  });

  test('without the seal display there is no seal to drag, but its inputs are stored; an empty input stores 0', async () => {
    await page.evaluate(() => { S.company.seal = false; S.company.markCfg.logo.x = 20; save(); });
    await openSettings();
    assert.equal(await page.locator('#markPaper .co-seal').count(), 0);
    await page.fill('#settingsForm [name=mk_sealX]', '12');
    await page.fill('#settingsForm [name=mk_sealSize]', '40');
    await page.fill('#settingsForm [name=mk_logoX]', '');
    await page.fill('#settingsForm [name=mk_staffY]', '-7.5');
    await page.click('#settingsForm button[type=submit]');
    await page.waitForFunction(() => S.company.markCfg.seal.x === 12);
    const c = await page.evaluate(() => ({ m: S.company.markCfg, s: S.company.sealCfg }));
    assert.deepEqual(c.m.seal, { x: 12, y: c.m.seal.y, size: 30 });
    assert.equal(c.m.logo.x, 0);
    assert.deepEqual(c.s, { size: c.m.staff.size, dx: c.m.staff.x, dy: -7.5 });
  });

  test('a narrower window rescales the preview, and drags follow the new scale', async () => {
    await openSettings();
    const wide = await scaleOf('markPaper', 210);
    await page.setViewportSize({ width: 520, height: 800 });
    try {
      await page.waitForFunction((s) => {
        const r = document.getElementById('markPaper').getBoundingClientRect().width / (210 * 96 / 25.4);
        return r < s - 0.05;
      }, wide);
      const scale = await scaleOf('markPaper', 210);
      const boxHeight = await page.$eval('#markPaperWrap', (el) => el.getBoundingClientRect().height);
      assert.ok(Math.abs(boxHeight - 297 * PX_PER_MM * scale) <= 2, `box ${boxHeight} px at scale ${scale}`);
      const startX = Number(await input('mk_staffX'));
      await drag('#markPaper .sign-seal', -50, 0);
      assert.equal(Number(await input('mk_staffX')), startX + halfMm(-50, scale));
    } finally {
      await page.setViewportSize({ width: 1280, height: 800 });
    }
  });

  test('a finger drags a seal on a phone without scrolling the page', async () => {
    await page.evaluate(() => { S.company.seal = true; save(); });
    const context = await env.browser.newContext({ viewport: { width: 390, height: 800 }, hasTouch: true, isMobile: true, locale: 'ja-JP', timezoneId: 'Asia/Tokyo' });
    try {
      await offline(context);
      await startSignedIn(context);
      const phone = await context.newPage();
      await phone.goto(env.host.at('/#/settings'));
      await phone.waitForSelector('#rcPaper .rc-seal');
      const seal = phone.locator('#rcPaper .rc-seal');
      await seal.scrollIntoViewIfNeeded();
      const box = await seal.boundingBox();
      const scrolled = await phone.evaluate(() => scrollY);
      const start = [Number(await phone.inputValue('[name=rc_sealX]')), Number(await phone.inputValue('[name=rc_sealY]'))];
      const scale = await phone.evaluate(() => document.getElementById('rcPaper').getBoundingClientRect().width / (148 * 96 / 25.4));
      const cdp = await context.newCDPSession(phone);
      const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
      for (let i = 1; i <= 5; i++) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: x - 6 * i, y: y - 6 * i }] });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      const moved = [Number(await phone.inputValue('[name=rc_sealX]')), Number(await phone.inputValue('[name=rc_sealY]'))];
      assert.deepEqual(moved, start.map((v) => v + halfMm(-30, scale)));
      assert.equal(await phone.evaluate(() => scrollY), scrolled, 'the page did not pan');
    } finally {
      await context.close();
    }
  });
});
