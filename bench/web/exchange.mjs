#!/usr/bin/env node
// Web benchmark of the data exchange on a company's ten years (the generator's
// ten-years preset), in Debian's chromium:
// - the invoice export (rows and file text of every invoice) against JSON.stringify
//   of the invoices; target at most 2×;
// - merging a backup of the same size whose records are all new (another device's
//   ten years) against one JSON.parse of the document; target at most 2×. Measured
//   from the parsed backup to the merged document; the copy kept before the merge
//   and the save that follows are the host's work and left out. The backup is the
//   same document with other ids, so the page holds two ten-year documents at once;
// - the 弥生 journal file in Shift_JIS of the busiest month, and the one-time build
//   of the encoder's map, against one JSON.parse of the document (reported, no target).
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { buildPage } from '../../tools/build-page.mjs';
import { CHROMIUM, CHROMIUM_ARGS, offline, startSignedIn } from '../../tests/browser/harness.mjs';
import { PRESETS, generateText } from '../gen-data.mjs';

const ROUNDS = Number(process.env.BENCH_ROUNDS || 3);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const dir = mkdtempSync(join(tmpdir(), 'orbela-bench-exchange-'));
let browser;
try {
  const file = join(dir, 'orbela.html');
  writeFileSync(file, buildPage().html);
  const today = new Date(2026, 3, 15, 12);
  const text = generateText({ seed: 1, today, counts: PRESETS['ten-years'] });
  browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: [...CHROMIUM_ARGS, '--js-flags=--expose-gc'] });
  const context = await browser.newContext({ locale: 'ja-JP', timezoneId: 'Asia/Tokyo' });
  await offline(context);
  await startSignedIn(context);
  const page = await context.newPage();
  await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
  await page.waitForFunction(() => S && S.company);
  await page.evaluate((t) => { window.__text = t; }, text);
  const rounds = [];
  for (let i = 0; i < ROUNDS; i++) {
    rounds.push(await page.evaluate(() => {
      const gc = /** @type {any} */ (window).gc;
      const out = {};
      S = migrate(JSON.parse(window.__text));
      gc();
      let t0 = performance.now();
      JSON.stringify(S.invoices);
      out.stringify = performance.now() - t0;
      gc();
      t0 = performance.now();
      csvText(csvInvoices());
      out.export = performance.now() - t0;
      gc();
      t0 = performance.now();
      JSON.parse(window.__text);
      out.parse = performance.now() - t0;
      const incoming = JSON.parse(window.__text);
      // Another device's ten years: every record is new here.
      for (const name of DATA_COLLS) for (const r of incoming[name] || []) if (r && r.id) r.id = 'o' + r.id;
      const keep = keepPreMergeCopy;
      const store = save;
      keepPreMergeCopy = () => ({ at: new Date().toISOString(), host: '', after: '' });
      save = () => true;
      gc();
      t0 = performance.now();
      mergeImport(incoming);
      out.merge = performance.now() - t0;
      keepPreMergeCopy = keep;
      save = store;
      // The 弥生 file (Shift_JIS) of the busiest month, its encoder's map built afresh.
      S = migrate(JSON.parse(window.__text));
      const perMonth = new Map();
      for (const inv of S.invoices) perMonth.set(monthOf(inv.date), (perMonth.get(monthOf(inv.date)) || 0) + 1);
      const busiest = [...perMonth].sort((a, b) => b[1] - a[1])[0][0];
      CP932_MAP = null;
      gc();
      t0 = performance.now();
      cp932Map();
      out.map = performance.now() - t0;
      gc();
      t0 = performance.now();
      const rows = taxYayoiRows(busiest);
      out.yayoiRowsMs = performance.now() - t0;
      const enc = cp932Encode(csvBody(rows));
      out.yayoi = performance.now() - t0;
      out.yayoiRows = rows.length;
      if (enc.missing.length) throw new Error('characters without Shift_JIS form: ' + enc.missing.join(''));
      return out;
    }));
  }
  const m = (k) => median(rounds.map((r) => r[k]));
  console.log(`web bench: data exchange on ten years (${(Buffer.byteLength(text) / 1048576).toFixed(1)} MiB), chromium, median of ${ROUNDS}`);
  console.log(`  invoice export / JSON.stringify of the invoices   ${(m('export') / m('stringify')).toFixed(2)}×  (${m('export').toFixed(0)} / ${m('stringify').toFixed(0)} ms; target 2×)`);
  console.log(`  merge of a same-size backup / JSON.parse          ${(m('merge') / m('parse')).toFixed(2)}×  (${m('merge').toFixed(0)} / ${m('parse').toFixed(0)} ms; target 2×)`);
  console.log(`  Shift_JIS map, built once / JSON.parse            ${(m('map') / m('parse')).toFixed(3)}×  (${m('map').toFixed(1)} ms)`);
  console.log(`  弥生 file of the busiest month / JSON.parse        ${(m('yayoi') / m('parse')).toFixed(3)}×  (${m('yayoi').toFixed(1)} ms, ${m('yayoiRows')} rows; ${m('yayoiRowsMs').toFixed(1)} ms of it the month's journal rows)`);
} finally {
  if (browser) await browser.close();
  rmSync(dir, { recursive: true, force: true });
}
