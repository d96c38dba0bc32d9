#!/usr/bin/env node
// Web benchmark of attaching photos, in Debian's chromium: ten 12-megapixel JPEGs
// (4000 × 3000, made by ImageMagick) shrunk the way the editor does it for the host's
// store (longest side 1800, JPEG 0.80, no data URL).
//
// shrink: each photo's shrink against the browser's own decode and canvas draw of that
//   photo at the same size in the same page; target at most 1.5× for every photo.
// memory: the renderer's resident memory after the batch of ten and a collection,
//   against before it; target back within 1.25× of the start.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { buildPage } from '../../tools/build-page.mjs';
import { CHROMIUM, CHROMIUM_ARGS, offline, startSignedIn } from '../../tests/browser/harness.mjs';

const ROUNDS = Number(process.env.BENCH_ROUNDS || 3);
const PHOTOS = 10;
const TARGETS = { shrink: 1.5, memory: 1.25 };

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

/** Photo-like JPEGs: a small plasma blown up, with grain, each from its own seed. */
function makePhotos(dir) {
  const out = [];
  for (let i = 0; i < PHOTOS; i++) {
    const file = join(dir, `photo-${i}.jpg`);
    execFileSync('convert', ['-seed', String(i + 1), '-size', '800x600', 'plasma:', '-resize', '4000x3000!',
      '-attenuate', '0.4', '+noise', 'Gaussian', '-quality', '90', file]);
    out.push(readFileSync(file).toString('base64'));
  }
  return out;
}

/** Resident memory of the page's renderer processes, in bytes. */
async function rendererRss(cdp) {
  const info = await cdp.send('SystemInfo.getProcessInfo');
  let total = 0;
  for (const p of info.processInfo) {
    if (p.type !== 'renderer') continue;
    try {
      const m = /VmRSS:\s+(\d+) kB/.exec(readFileSync(`/proc/${p.id}/status`, 'utf8'));
      if (m) total += Number(m[1]) * 1024;
    } catch {
      // a process that ended meanwhile
    }
  }
  return total;
}

const dir = mkdtempSync(join(tmpdir(), 'orbela-bench-att-'));
let browser;
try {
  const photos = makePhotos(dir);
  const file = join(dir, 'orbela.html');
  writeFileSync(file, buildPage().html);
  browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: [...CHROMIUM_ARGS, '--js-flags=--expose-gc'] });
  const context = await browser.newContext({ locale: 'ja-JP', timezoneId: 'Asia/Tokyo' });
  await offline(context);
  await startSignedIn(context);
  const page = await context.newPage();
  await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
  await page.waitForFunction(() => S && S.company);
  await page.evaluate((list) => {
    window.__photos = list.map((b64, i) => {
      const bin = atob(b64);
      const bytes = new Uint8Array(bin.length);
      for (let k = 0; k < bin.length; k++) bytes[k] = bin.charCodeAt(k);
      return new File([bytes], `photo-${i}.jpg`, { type: 'image/jpeg' });
    });
  }, photos);
  const cdp = await browser.newBrowserCDPSession();
  const pageCdp = await context.newCDPSession(page);
  const collect = async () => {
    await pageCdp.send('HeapProfiler.collectGarbage');
    await page.evaluate(() => new Promise((r) => setTimeout(r, 300)));
  };

  // Baseline and shrink, alternating, so that neither gets the warmer moment.
  const timings = [];
  for (let r = 0; r < ROUNDS; r++) {
    timings.push(await page.evaluate(async () => {
      const gc = /** @type {any} */ (window).gc;
      const out = [];
      for (const f of window.__photos) {
        gc();
        let t0 = performance.now();
        const bmp = await createImageBitmap(f);
        const scale = Math.min(1, 1800 / Math.max(bmp.width, bmp.height));
        const c = document.createElement('canvas');
        c.width = Math.round(bmp.width * scale);
        c.height = Math.round(bmp.height * scale);
        c.getContext('2d').drawImage(bmp, 0, 0, c.width, c.height);
        void c.getContext('2d').getImageData(0, 0, 1, 1); // the draw done, not queued
        bmp.close();
        c.width = 0;
        const base = performance.now() - t0;
        gc();
        t0 = performance.now();
        const res = await compressImage(f, 1800, 0.8, false);
        const shrink = performance.now() - t0;
        out.push({ base, shrink, w: res.w, h: res.h, size: res.size });
      }
      return out;
    }));
  }

  // Memory: the batch of ten as the editor takes it (the blobs go to the host and are dropped).
  await collect();
  const before = await rendererRss(cdp);
  const heapBefore = (await pageCdp.send('Runtime.getHeapUsage')).usedSize;
  await page.evaluate(async () => {
    for (const f of window.__photos) await compressImage(f, 1800, 0.8, false);
  });
  const peakish = await rendererRss(cdp);
  await collect();
  const after = await rendererRss(cdp);
  const heapAfter = (await pageCdp.send('Runtime.getHeapUsage')).usedSize;

  const first = timings[0];
  let worst = 0;
  console.log(`web bench: attachments, ${PHOTOS} photos of 4000×3000 (${(first.length && Math.round(photos.reduce((n, b) => n + b.length * 0.75, 0) / PHOTOS / 1024))} KB each), chromium, median of ${ROUNDS}`);
  for (let i = 0; i < PHOTOS; i++) {
    const base = median(timings.map((t) => t[i].base));
    const shrink = median(timings.map((t) => t[i].shrink));
    const ratio = shrink / base;
    worst = Math.max(worst, ratio);
    console.log(`  photo ${String(i + 1).padStart(2)}  decode+draw ${base.toFixed(0).padStart(4)} ms   shrink ${shrink.toFixed(0).padStart(4)} ms   ${ratio.toFixed(2)}×   → ${first[i].w}×${first[i].h}, ${Math.round(first[i].size / 1024)} KB`);
  }
  const mem = after / before;
  const mb = (n) => (n / 1048576).toFixed(0) + ' MB';
  console.log(`  memory    renderer ${mb(before)} before, ${mb(peakish)} right after the batch, ${mb(after)} after a collection (${mem.toFixed(2)}×); JS heap ${mb(heapBefore)} → ${mb(heapAfter)}`);
  const verdict = (v, t) => (v <= t ? 'met' : 'NOT MET') + ` (${v.toFixed(2)}×, target ${t}×)`;
  console.log(`  shrink ${verdict(worst, TARGETS.shrink)}; memory ${verdict(mem, TARGETS.memory)}`);
  if (worst > TARGETS.shrink || mem > TARGETS.memory) process.exitCode = 1;
} finally {
  await browser?.close();
  rmSync(dir, { recursive: true, force: true });
}
