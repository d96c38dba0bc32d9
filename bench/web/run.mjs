#!/usr/bin/env node
// Web benchmarks (npm run bench), in Debian's chromium, figures as ratios against a
// baseline measured in the same run.
//
// migrate: bringing a generated 20 MB data document up to the current schema,
// against one JSON.parse of its text: migration must not cost more than reading
// the document (target at most 1×). Measured on a document as the generator makes
// it (an older schema) and on one that is already current, as most boots see.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { buildPage } from '../../tools/build-page.mjs';
import { CHROMIUM, CHROMIUM_ARGS } from '../../tests/browser/harness.mjs';
import { generateText } from '../gen-data.mjs';

const MB = Number(process.env.BENCH_MB || 20);
const ROUNDS = Number(process.env.BENCH_ROUNDS || 7);
const TARGET = 1;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const dir = mkdtempSync(join(tmpdir(), 'orbela-bench-'));
let browser;
try {
  const file = join(dir, 'orbela.html');
  writeFileSync(file, buildPage().html);
  const text = generateText({ mb: MB, seed: 1 });
  const bytes = Buffer.byteLength(text);

  // --expose-gc: collect before each timed step, so that one step does not pay
  // for the garbage of the one before.
  browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: [...CHROMIUM_ARGS, '--js-flags=--expose-gc'] });
  const page = await (await browser.newContext()).newPage();
  await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
  await page.evaluate((t) => { window.__benchText = t; }, text);

  const rounds = [];
  for (let i = 0; i < ROUNDS; i++) {
    rounds.push(await page.evaluate(() => {
      const gc = /** @type {any} */ (window).gc;
      const t = window.__benchText;
      gc();
      let t0 = performance.now();
      JSON.parse(t);
      const parse = performance.now() - t0;
      const fresh = JSON.parse(t);
      gc();
      t0 = performance.now();
      migrate(fresh);
      const first = performance.now() - t0;
      const again = JSON.parse(JSON.stringify(fresh));
      gc();
      t0 = performance.now();
      migrate(again);
      const current = performance.now() - t0;
      return { parse, first, current };
    }));
  }
  const parse = median(rounds.map((r) => r.parse));
  const first = median(rounds.map((r) => r.first));
  const current = median(rounds.map((r) => r.current));
  const ratio = (x) => (x / parse).toFixed(2) + '×';
  console.log(`web bench: migrate of a ${(bytes / 1048576).toFixed(1)} MiB generated document, chromium, median of ${ROUNDS}`);
  console.log(`  baseline  JSON.parse of the text      1.00×  (${parse.toFixed(0)} ms)`);
  console.log(`  migrate   document of an older schema  ${ratio(first)}`);
  console.log(`  migrate   document already current     ${ratio(current)}`);
  const ok = first / parse <= TARGET;
  console.log(`  target    migrate at most ${TARGET}× JSON.parse: ${ok ? 'met' : 'NOT MET'}`);
  if (!ok && process.env.BENCH_STRICT) process.exitCode = 1;
} finally {
  await browser?.close();
  rmSync(dir, { recursive: true, force: true });
}
