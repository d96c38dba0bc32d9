#!/usr/bin/env node
// Web benchmarks of the interface languages and the dashboard on the ten-year
// document, in Debian's chromium; figures as ratios against one JSON.parse of the
// same document in the same page.
//
// invoice list in en: drawing the invoice list (translated) against the same list in
// ja. Target: at most 1.5×.
// language switch: setLang redrawing the invoice list screen and the dashboard,
// against JSON.parse. Target: at most 0.2× (the list's own redraw in ja is shown
// beside it: most of the switch on that screen is the list itself).
// cache bound: the English cache's size after paging through the whole invoice list.
// dashboard: one render of the home screen against JSON.parse. Target: at most 0.2×.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { buildPage } from '../../tools/build-page.mjs';
import { CHROMIUM, CHROMIUM_ARGS, offline, startSignedIn } from '../../tests/browser/harness.mjs';
import { generateText, PRESETS } from '../gen-data.mjs';

const ROUNDS = Number(process.env.BENCH_ROUNDS || 5);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const dir = mkdtempSync(join(tmpdir(), 'orbela-bench-lang-'));
let browser;
try {
  const file = join(dir, 'orbela.html');
  writeFileSync(file, buildPage().html);
  const text = generateText({ seed: 1, counts: PRESETS['ten-years'] });
  browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: [...CHROMIUM_ARGS, '--js-flags=--expose-gc'] });
  const context = await browser.newContext({ locale: 'ja-JP', timezoneId: 'Asia/Tokyo' });
  await offline(context);
  await startSignedIn(context);
  const page = await context.newPage();
  await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
  await page.waitForFunction(() => S && S.company);
  await page.evaluate((t) => { window.__benchText = t; }, text);
  await page.evaluate(() => {
    S = migrate(JSON.parse(window.__benchText));
    save = () => true; // the figures are about drawing, not storing 50 MB in local storage
    location.hash = '#/invoices';
    render();
  });

  const rounds = [];
  for (let i = 0; i < ROUNDS; i++) {
    rounds.push(await page.evaluate(() => {
      const gc = /** @type {any} */ (window).gc;
      const time = (fn) => { gc(); const t0 = performance.now(); fn(); void document.body.offsetHeight; return performance.now() - t0; };
      const out = { parse: time(() => JSON.parse(window.__benchText)) };
      location.hash = '#/invoices';
      setLang('ja');
      out.ja = time(() => render());
      setLang('en');
      render(); // the cache filled once, as after any earlier screen
      out.en = time(() => render());
      out.switchLang = time(() => setLang('zh'));
      setLang('ja');
      location.hash = '#/dashboard';
      out.dashboard = time(() => render());
      out.switchDash = time(() => setLang('en'));
      setLang('ja');
      location.hash = '#/invoices';
      return out;
    }));
  }
  const cache = await page.evaluate(() => {
    setLang('en');
    location.hash = '#/invoices';
    render();
    FILTERS.invoices = { shown: S.invoices.length };
    refreshList('invoices');
    const size = TR_CACHE.en.size;
    setLang('ja');
    return { size, max: TR_CACHE_MAX, rows: S.invoices.length };
  });
  const m = (k) => median(rounds.map((r) => r[k]));
  const parse = m('parse');
  const line = (label, value, target, base = parse) => {
    const r = value / base;
    console.log(`  ${label.padEnd(52)} ${r.toFixed(2)}×  target ≤ ${target}×: ${r <= target ? 'met' : 'NOT MET'}`);
    return r <= target;
  };
  console.log(`web bench: languages and dashboard on the ten-year document (${(Buffer.byteLength(text) / 1048576).toFixed(1)} MiB), chromium, median of ${ROUNDS}`);
  console.log(`  baseline  JSON.parse of the document                    1.00×  (${parse.toFixed(0)} ms)`);
  console.log(`  baseline  invoice list in ja                            ${(m('ja') / parse).toFixed(2)}×  (${m('ja').toFixed(0)} ms)`);
  let ok = line('invoice list in en, against the list in ja', m('en'), 1.5, m('ja'));
  ok = line('language switch redraw (setLang) on the invoice list', m('switchLang'), 0.2) && ok;
  console.log(`  of which   the list's own redraw in ja                  ${(m('ja') / parse).toFixed(2)}×; the switch adds ${((m('switchLang') - m('ja')) / parse).toFixed(2)}×`);
  ok = line('language switch redraw (setLang) on the dashboard', m('switchDash'), 0.2) && ok;
  ok = line('dashboard render', m('dashboard'), 0.2) && ok;
  console.log(`  cache     English cache after all ${cache.rows} invoice rows: ${cache.size} texts (bound ${cache.max}): ${cache.size <= cache.max ? 'met' : 'NOT MET'}`);
  if (!ok && process.env.BENCH_STRICT) process.exitCode = 1;
} finally {
  await browser?.close();
  rmSync(dir, { recursive: true, force: true });
}
