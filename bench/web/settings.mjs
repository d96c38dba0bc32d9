#!/usr/bin/env node
// Web benchmark of the settings screen and the audit screen on a company's ten years
// (the generator's ten-years preset), in Debian's chromium: each from the route
// change to the laid-out screen, against one JSON.stringify of the same document in
// the same page. Target: 1.5× for the settings screen, 0.3× for the audit screen.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { buildPage } from '../../tools/build-page.mjs';
import { CHROMIUM, CHROMIUM_ARGS, offline, startSignedIn } from '../../tests/browser/harness.mjs';
import { PRESETS, generateText } from '../gen-data.mjs';

const ROUNDS = Number(process.env.BENCH_ROUNDS || 5);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const SCREENS = [['settings', 'settings', 1.5], ['audit log', 'audit', 0.3]];

const dir = mkdtempSync(join(tmpdir(), 'orbela-bench-settings-'));
let browser;
try {
  const file = join(dir, 'orbela.html');
  writeFileSync(file, buildPage().html);
  const text = generateText({ seed: 1, today: new Date(2026, 3, 15, 12), counts: PRESETS['ten-years'] });
  browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: [...CHROMIUM_ARGS, '--js-flags=--expose-gc'] });
  const context = await browser.newContext({ locale: 'ja-JP', timezoneId: 'Asia/Tokyo' });
  await offline(context);
  await startSignedIn(context);
  const page = await context.newPage();
  await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
  await page.waitForFunction(() => S && S.company);
  await page.evaluate((t) => { S = migrate(JSON.parse(t)); }, text);
  const rounds = [];
  for (let i = 0; i < ROUNDS; i++) {
    rounds.push(await page.evaluate((screens) => {
      const gc = /** @type {any} */ (window).gc;
      gc();
      let t0 = performance.now();
      JSON.stringify(S);
      const out = { stringify: performance.now() - t0 };
      for (const [label, route] of screens) {
        history.replaceState(null, '', '#/' + route);
        gc();
        t0 = performance.now();
        render();
        void document.getElementById('content').offsetHeight;
        out[label] = performance.now() - t0;
      }
      return out;
    }, SCREENS));
  }
  const entries = await page.evaluate(() => coll('auditLog').length);
  const base = median(rounds.map((r) => r.stringify));
  console.log(`web bench: settings and audit log on ten years (${(Buffer.byteLength(text) / 1048576).toFixed(1)} MiB, ${entries} audit entries), chromium, median of ${ROUNDS}`);
  console.log(`  baseline  JSON.stringify of the document        1.00×  (${base.toFixed(0)} ms)`);
  const missed = [];
  for (const [label, , target] of SCREENS) {
    const r = median(rounds.map((x) => x[label])) / base;
    if (r > target) missed.push(label);
    console.log(`  draw      ${label.padEnd(36)} ${r.toFixed(2)}×  (target ${target}×)`);
  }
  console.log(`  targets   ${missed.length ? 'NOT MET: ' + missed.join(', ') : 'met'}`);
} finally {
  if (browser) await browser.close();
  rmSync(dir, { recursive: true, force: true });
}
