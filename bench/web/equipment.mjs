#!/usr/bin/env node
// Web benchmark of the equipment register on a company's ten years (the generator's
// ten-years preset, 1,000 devices), in Debian's chromium: the register's list redrawn
// as a filter change redraws it, until laid out (filters and sorting over all records,
// warranty and inspection states of the drawn rows), unfiltered, searched and by
// status, against one JSON.parse of the same document in the same page. Target: 0.1×
// each. The whole screen from the route change is shown beside it, without a target.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { buildPage } from '../../tools/build-page.mjs';
import { CHROMIUM, CHROMIUM_ARGS, offline, startSignedIn } from '../../tests/browser/harness.mjs';
import { PRESETS, generateText } from '../gen-data.mjs';

const ROUNDS = Number(process.env.BENCH_ROUNDS || 5);
const TARGET = 0.1;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const SCREENS = [
  ['register, all records', { equipment: {} }],
  ['register, searched "LED"', { equipment: { q: 'LED' } }],
  ['register, status 修理中', { equipment: { status: 'repair' } }],
];

const dir = mkdtempSync(join(tmpdir(), 'orbela-bench-equipment-'));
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
  await page.evaluate((t) => { window.__benchText = t; S = migrate(JSON.parse(t)); }, text);
  const rounds = [];
  for (let i = 0; i < ROUNDS; i++) {
    rounds.push(await page.evaluate((screens) => {
      const gc = /** @type {any} */ (window).gc;
      gc();
      let t0 = performance.now();
      JSON.parse(window.__benchText);
      const out = { parse: performance.now() - t0 };
      FILTERS.equipment = {};
      gc();
      t0 = performance.now();
      equipmentListHTML();
      out.html = performance.now() - t0;
      history.replaceState(null, '', '#/equipment');
      gc();
      t0 = performance.now();
      render();
      void document.getElementById('content').offsetHeight;
      out.screen = performance.now() - t0;
      for (const [label, filters] of screens) {
        FILTERS.equipment = JSON.parse(JSON.stringify(filters.equipment));
        gc();
        t0 = performance.now();
        refreshList('equipment');
        void document.getElementById('content').offsetHeight;
        out[label] = performance.now() - t0;
      }
      return out;
    }, SCREENS));
  }
  const counts = await page.evaluate(() => {
    const day = today();
    const list = coll('equipment');
    return { n: list.length, expired: list.filter((e) => eqWarrantyExpired(e, day)).length, due: list.filter((e) => eqCheckDue(e, day)).length };
  });
  const parse = median(rounds.map((r) => r.parse));
  console.log(`web bench: equipment register on ten years (${(Buffer.byteLength(text) / 1048576).toFixed(1)} MiB, ${counts.n} devices, ${counts.expired} warranties expired, ${counts.due} inspections due), chromium, median of ${ROUNDS}`);
  console.log(`  baseline  JSON.parse of the document            1.00×  (${parse.toFixed(0)} ms)`);
  console.log(`  screen    whole register from the route change    ${(median(rounds.map((x) => x.screen)) / parse).toFixed(3)}×  (no target)`);
  console.log(`  html      list of all records, no layout          ${(median(rounds.map((x) => x.html)) / parse).toFixed(3)}×  (no target)`);
  const missed = [];
  for (const [label] of SCREENS) {
    const r = median(rounds.map((x) => x[label])) / parse;
    if (r > TARGET) missed.push(label);
    console.log(`  list      ${label.padEnd(36)} ${r.toFixed(3)}×  (target ${TARGET}×)`);
  }
  console.log(`  targets   ${missed.length ? 'NOT MET: ' + missed.join(', ') : 'met'}`);
} finally {
  if (browser) await browser.close();
  rmSync(dir, { recursive: true, force: true });
}
