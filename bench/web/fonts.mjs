#!/usr/bin/env node
// Page-load benchmark of the page's own fonts (part of npm run bench): the served page
// opened on a phone over the LAN listener (gzip on, chromium's 4x CPU throttling and
// a Wi-Fi-like link of 30 Mbit/s with 20 ms latency), signed in on the dashboard,
// first with an empty cache and then again with it. Baseline, in the same run: the
// same loads with the font route blocked, as a page without its own fonts would load.
// Shown: bytes on the wire by kind, the time to the load event and the time until
// the fonts of the drawn text have arrived, and the ratios against the baseline.
import { chromium } from 'playwright-core';
import { CHROMIUM, CHROMIUM_ARGS, Host, missingBin, startSignedIn } from '../../tests/browser/harness.mjs';

const ROUNDS = Number(process.env.BENCH_ROUNDS || 3);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const LINK = { offline: false, latency: 20, downloadThroughput: 30e6 / 8, uploadThroughput: 10e6 / 8 };

/** One phone: a cold load then a warm one. @returns {Promise<{cold: any, warm: any}>} */
async function phone(browser, url, withFonts) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, isMobile: true, locale: 'ja-JP' });
  if (!withFonts) await context.route(/\/fonts\//, (route) => route.abort());
  await startSignedIn(context);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', LINK);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  const bytes = { page: 0, css: 0, woff2: 0, other: 0, fontFiles: 0 };
  const kinds = new Map();
  cdp.on('Network.responseReceived', (e) => {
    const path = new URL(e.response.url).pathname;
    kinds.set(e.requestId, path === '/' ? 'page' : path.endsWith('.css') ? 'css' : path.endsWith('.woff2') ? 'woff2' : 'other');
  });
  cdp.on('Network.loadingFinished', (e) => {
    const kind = kinds.get(e.requestId);
    if (!kind) return;
    bytes[kind] += e.encodedDataLength;
    if (kind === 'woff2') bytes.fontFiles++;
  });
  const load = async () => {
    for (const k of Object.keys(bytes)) bytes[k] = 0;
    const t0 = Date.now();
    await page.goto(url, { waitUntil: 'load' });
    const loaded = Date.now() - t0;
    await page.waitForFunction(() => typeof S !== 'undefined' && S && S.company && document.getElementById('content').childElementCount > 0);
    await page.evaluate(() => document.fonts.ready);
    const ready = Date.now() - t0;
    await page.waitForTimeout(200); // the last replies' byte counts
    return { loaded, ready, ...bytes };
  };
  const cold = await load();
  const warm = await load();
  await context.close();
  return { cold, warm };
}

const skipReason = missingBin();
if (skipReason) {
  console.log(`fonts benchmark skipped: ${skipReason}`);
  process.exit(0);
}
const host = new Host();
let browser;
try {
  await host.start();
  const url = host.lanAt('/');
  browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: CHROMIUM_ARGS });
  const runs = { fonts: [], bare: [] };
  for (let i = 0; i < ROUNDS; i++) {
    runs.bare.push(await phone(browser, url, false));
    runs.fonts.push(await phone(browser, url, true));
  }
  const kb = (n) => (n / 1024).toFixed(0) + ' kB';
  for (const phase of ['cold', 'warm']) {
    const f = runs.fonts.map((r) => r[phase]);
    const b = runs.bare.map((r) => r[phase]);
    const last = f[f.length - 1];
    const [fl, fr, bl, br] = [median(f.map((x) => x.loaded)), median(f.map((x) => x.ready)), median(b.map((x) => x.loaded)), median(b.map((x) => x.ready))];
    console.log(`fonts ${phase}: page ${kb(last.page)}, font css ${kb(last.css)}, ${last.fontFiles} font files ${kb(last.woff2)}; ` +
      `load ${fl} ms (x${(fl / bl).toFixed(2)} of ${bl} ms without fonts), ` +
      `fonts ready ${fr} ms (x${(fr / br).toFixed(2)} of ${br} ms)`);
  }
} finally {
  await browser?.close();
  await host.dispose();
}
