#!/usr/bin/env node
// Web benchmarks of the customer and item screens on the ten-year data set (3,000
// customers, 5,000 items, 10,000 invoices and quotations), in Debian's chromium;
// figures as ratios against one JSON.parse of the same document in the same page.
//
// customer list: the list drawn (counts per customer included) and laid out.
// Target: at most 0.1×.
// item list: the same for the items. Target: at most 0.1×.
// item picker: the editor's item search dialog opened, and one keystroke of its
// keyword filter. Target: at most 50 ms each.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { buildPage } from '../../tools/build-page.mjs';
import { CHROMIUM, CHROMIUM_ARGS, offline, startSignedIn } from '../../tests/browser/harness.mjs';
import { PRESETS, generateDocument } from '../gen-data.mjs';

const ROUNDS = Number(process.env.BENCH_ROUNDS || 5);
const LIST_TARGET = 0.1;
const PICKER_MS = 50;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const dir = mkdtempSync(join(tmpdir(), 'orbela-bench-master-'));
let browser;
try {
  const file = join(dir, 'orbela.html');
  writeFileSync(file, buildPage().html);
  const doc = generateDocument({ counts: PRESETS['ten-years'], seed: 3 });
  const text = JSON.stringify(doc);

  browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: [...CHROMIUM_ARGS, '--js-flags=--expose-gc'] });
  const context = await browser.newContext({ locale: 'ja-JP', timezoneId: 'Asia/Tokyo', viewport: { width: 1280, height: 900 } });
  await offline(context);
  await startSignedIn(context);
  const page = await context.newPage();
  await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
  await page.waitForFunction(() => S && S.company);
  await page.evaluate((t) => { window.__benchText = t; }, text);
  await page.evaluate(() => { S = migrate(JSON.parse(window.__benchText)); });

  const rounds = [];
  for (let i = 0; i < ROUNDS; i++) {
    rounds.push(await page.evaluate(() => {
      const gc = /** @type {any} */ (window).gc;
      const out = {};
      const timed = (fn) => { gc(); const t0 = performance.now(); fn(); return performance.now() - t0; };
      out.parse = timed(() => JSON.parse(window.__benchText));
      const list = (route, name) => {
        location.hash = '#/' + route;
        render();
        void document.body.offsetHeight; // the screen around the list laid out first
        return timed(() => { refreshList(name); void document.getElementById('list-' + name).offsetHeight; });
      };
      out.customers = list('customers', 'customers');
      out.items = list('items', 'items');
      // The picker as the editor opens it, on a new invoice for a customer with remembered prices.
      EDIT = null;
      PENDING_CUST = S.customers[0].id;
      location.hash = '#/invoice-edit/new';
      return out;
    }));
    await page.waitForSelector('.editor');
    Object.assign(rounds[i], await page.evaluate(() => {
      void document.body.offsetHeight;
      window.gc();
      const t0 = performance.now();
      openItemPicker();
      void document.getElementById('pickerList').offsetHeight;
      return { pickerOpen: performance.now() - t0 };
    }));
    // The keystroke comes a moment later, as a user's does.
    await page.waitForTimeout(50);
    Object.assign(rounds[i], await page.evaluate(() => {
      window.gc();
      const t0 = performance.now();
      const input = /** @type {HTMLInputElement} */ (document.querySelector('[data-pk=q]'));
      input.value = 'スピーカー';
      input.dispatchEvent(new Event('input', { bubbles: true }));
      void document.getElementById('pickerList').offsetHeight;
      const pickerKey = performance.now() - t0;
      closeModal();
      return { pickerKey };
    }));
  }
  const m = (k) => median(rounds.map((r) => r[k]));
  const parse = m('parse');
  const counts = await page.evaluate(() => [S.customers.length, S.items.length, S.invoices.length]);
  console.log(`web bench: customers and items (${(Buffer.byteLength(text) / 1048576).toFixed(1)} MiB document: ${counts[0]} customers, ${counts[1]} items, ${counts[2]} invoices), chromium, median of ${ROUNDS}`);
  console.log(`  baseline  JSON.parse of the document          1.00×  (${parse.toFixed(0)} ms)`);
  let met = true;
  for (const [key, label] of [['customers', 'customer list drawn'], ['items', 'item list drawn']]) {
    const r = m(key) / parse;
    met = met && r <= LIST_TARGET;
    console.log(`  ${label.padEnd(42)} ${r.toFixed(3)}×  (${m(key).toFixed(1)} ms; target ${LIST_TARGET}×: ${r <= LIST_TARGET ? 'met' : 'NOT MET'})`);
  }
  for (const [key, label] of [['pickerOpen', 'item picker opened'], ['pickerKey', 'item picker, one keystroke filtered']]) {
    const ms = m(key);
    met = met && ms <= PICKER_MS;
    console.log(`  ${label.padEnd(42)} ${(ms / parse).toFixed(3)}×  (${ms.toFixed(1)} ms; target ${PICKER_MS} ms: ${ms <= PICKER_MS ? 'met' : 'NOT MET'})`);
  }
  if (!met && process.env.BENCH_STRICT) process.exitCode = 1;
} finally {
  await browser?.close();
  rmSync(dir, { recursive: true, force: true });
}
