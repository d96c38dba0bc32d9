#!/usr/bin/env node
// Web benchmark: a keystroke in a quantity field of an editor with 200 lines, until the
// amount cells and the totals panel are updated and laid out, against one calcTotals
// of those lines, in the same run. The whole editor drawn again is shown beside it as
// what a keystroke must not cost.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { buildPage } from '../../tools/build-page.mjs';
import { CHROMIUM, CHROMIUM_ARGS } from '../../tests/browser/harness.mjs';

const LINES = Number(process.env.BENCH_LINES || 200);
const ROUNDS = Number(process.env.BENCH_ROUNDS || 7);
const KEYS = 100; // keystrokes per round
const CALCS = 2000; // calcTotals per round, so that the clock's granularity does not count

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const dir = mkdtempSync(join(tmpdir(), 'orbela-bench-'));
let browser;
try {
  const file = join(dir, 'orbela.html');
  writeFileSync(file, buildPage().html);
  browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: CHROMIUM_ARGS });
  const page = await (await browser.newContext({ viewport: { width: 1280, height: 900 } })).newPage();
  await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
  await page.waitForFunction(() => typeof S !== 'undefined' && S && S.company);

  // An invoice draft with LINES lines taken from the catalogue, drawn as the editor route draws it.
  await page.evaluate((n) => {
    EDIT = null;
    ensureEdit('invoice', 'new');
    EDIT.data.lines = Array.from({ length: n }, (_, i) => {
      const it = S.items[i % S.items.length];
      return {
        id: uid('ln'), itemId: it.id, name: it.name, spec: it.spec, cat: it.cat, unit: it.unit,
        qty: 1 + (i % 7), price: it.price, rate: [10, 10, 8, 0][i % 4], disc: i % 5 === 0 ? 100 : 0,
      };
    });
    document.getElementById('content').innerHTML = editorHTML('invoice');
  }, LINES);

  const rounds = [];
  for (let r = 0; r < ROUNDS; r++) {
    rounds.push(await page.evaluate(({ keys, calcs }) => {
      const lines = EDIT.data.lines;
      let t0 = performance.now();
      for (let i = 0; i < calcs; i++) calcTotals(lines, 'floor');
      const calc = (performance.now() - t0) / calcs;

      const el = /** @type {HTMLInputElement} */ (document.querySelector('#edLines [data-ln="100"][data-key="qty"]'));
      const panel = document.getElementById('edTotals');
      el.focus();
      t0 = performance.now();
      for (let k = 0; k < keys; k++) {
        el.value = String(2 + (k % 9)) + (k % 2 ? '.5' : '');
        el.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText' }));
        panel.getBoundingClientRect(); // style and layout of what changed
      }
      const key = (performance.now() - t0) / keys;

      const content = document.getElementById('content');
      t0 = performance.now();
      for (let k = 0; k < 5; k++) {
        content.innerHTML = editorHTML('invoice');
        content.getBoundingClientRect();
      }
      const redraw = (performance.now() - t0) / 5;
      return { calc, key, redraw };
    }, { keys: KEYS, calcs: CALCS }));
  }
  const calc = median(rounds.map((x) => x.calc));
  const key = median(rounds.map((x) => x.key));
  const redraw = median(rounds.map((x) => x.redraw));
  const us = (ms) => (ms * 1000).toFixed(1) + ' µs';
  console.log(`web bench: editor with ${LINES} lines, chromium, median of ${ROUNDS} rounds`);
  console.log(`  baseline   calcTotals of the ${LINES} lines                 1.00×  (${us(calc)})`);
  console.log(`  keystroke  quantity → amount cells + totals panel  ${(key / calc).toFixed(1)}×  (${us(key)})`);
  console.log(`  reference  whole editor drawn again                ${(redraw / calc).toFixed(1)}×  (${us(redraw)})`);
} finally {
  await browser?.close();
  rmSync(dir, { recursive: true, force: true });
}
