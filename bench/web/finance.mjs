#!/usr/bin/env node
// Web benchmark of the bookkeeping screens on a company's ten years (the generator's
// ten-years preset), in Debian's chromium: drawing the journal of one month, the
// journal of all months (its first vouchers), the ledger of 普通預金 and the chart of
// accounts with its trial balance, the reports and the tax accountant's month, each from the route change to the laid-out
// screen, against one JSON.parse of the same document in the same page.
// Targets: 0.3× each, the tax accountant's month 0.1×.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { buildPage } from '../../tools/build-page.mjs';
import { CHROMIUM, CHROMIUM_ARGS, offline, startSignedIn } from '../../tests/browser/harness.mjs';
import { PRESETS, generateText } from '../gen-data.mjs';

const ROUNDS = Number(process.env.BENCH_ROUNDS || 5);
const TARGET = 0.3;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const SCREENS = [
  ['journal, one month', 'journal', { journal: { month: '2025-03' } }],
  ['journal, all months', 'journal', { journal: {} }],
  ['ledger of 普通預金', 'ledger', { ledger: { acc: '普通預金' } }],
  ['chart with trial balance', 'accounts', {}],
  ['reports', 'reports', { reports: {} }],
  ['tax accountant, one month', 'tax', { tax: { month: '2025-03' } }],
];
/** Targets per screen where they differ from the bookkeeping screens'. */
const TARGETS = { 'tax accountant, one month': 0.1 };

const dir = mkdtempSync(join(tmpdir(), 'orbela-bench-finance-'));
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
      for (const [label, route, filters] of screens) {
        Object.assign(FILTERS, JSON.parse(JSON.stringify(filters)));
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
  const counts = await page.evaluate(() => ({ vouchers: allVouchers().length, manual: coll('journal').length }));
  const parse = median(rounds.map((r) => r.parse));
  console.log(`web bench: bookkeeping on ten years (${(Buffer.byteLength(text) / 1048576).toFixed(1)} MiB, ${counts.vouchers} vouchers of which ${counts.manual} manual), chromium, median of ${ROUNDS}`);
  console.log(`  baseline  JSON.parse of the document            1.00×  (${parse.toFixed(0)} ms)`);
  const missed = [];
  for (const [label] of SCREENS) {
    const r = median(rounds.map((x) => x[label])) / parse;
    const target = TARGETS[label] || TARGET;
    if (r > target) missed.push(label);
    console.log(`  draw      ${label.padEnd(36)} ${r.toFixed(2)}×  (target ${target}×)`);
  }
  console.log(`  targets   ${missed.length ? 'NOT MET: ' + missed.join(', ') : 'met'}`);
} finally {
  if (browser) await browser.close();
  rmSync(dir, { recursive: true, force: true });
}
