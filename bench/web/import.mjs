#!/usr/bin/env node
// Web benchmark of the import of old papers, in Debian's chromium, on the ten-year
// document.
//
// PDF reading: each test paper (printed by LibreOffice) read into a document, against
//   pdf.js's own work on the same file in the same worker (open it, getTextContent
//   of every page). Target: at most 1.3× per file.
// check dialog: 300 read files of 20 lines each drawn into the dialog and laid out.
//   Target: at most 1 s (also shown against one JSON.parse of the document).
// saving: those 6,000 lines checked and stored as items, customers, quotations and
//   invoices (the host's save itself apart). Target: at most 0.3× one JSON.parse.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { buildPage } from '../../tools/build-page.mjs';
import { CHROMIUM, CHROMIUM_ARGS, offline, startSignedIn } from '../../tests/browser/harness.mjs';
import { importFixtures } from '../../tests/browser/import-fixtures.mjs';
import { PRESETS, generateDocument } from '../gen-data.mjs';

const ROUNDS = Number(process.env.BENCH_ROUNDS || 5);
const TARGETS = { pdf: 1.3, dialogMs: 1000, save: 0.3 };
const PDFS = ['quote-one.pdf', 'invoice-pages.pdf', 'quote-discount.pdf'];

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const dir = mkdtempSync(join(tmpdir(), 'orbela-bench-import-'));
let browser;
try {
  const fx = importFixtures();
  const file = join(dir, 'orbela.html');
  writeFileSync(file, buildPage().html);
  const text = JSON.stringify(generateDocument({ seed: 1, counts: PRESETS['ten-years'] }));
  browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: [...CHROMIUM_ARGS, '--js-flags=--expose-gc'] });
  const context = await browser.newContext({ locale: 'ja-JP', timezoneId: 'Asia/Tokyo', viewport: { width: 1280, height: 800 } });
  await offline(context);
  await startSignedIn(context);
  const page = await context.newPage();
  await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
  await page.waitForFunction(() => S && S.company);
  await page.evaluate((t) => { window.__benchText = t; }, text);
  await page.evaluate((pdfs) => { window.__pdfs = pdfs; }, PDFS.map((n) => [n, readFileSync(fx.path(n)).toString('base64')]));
  await page.evaluate(() => {
    S = migrate(JSON.parse(window.__benchText));
    save = () => true; // the import's own work, not the host or local storage
    toast = () => {};
    render = () => {};
    go = () => {};
    logAct = () => {};
    window.__bytes = Object.fromEntries(window.__pdfs.map(([n, b64]) => [n, Uint8Array.from(atob(b64), (c) => c.charCodeAt(0))]));
  });

  const rounds = [];
  for (let i = 0; i < ROUNDS; i++) {
    rounds.push(await page.evaluate(async () => {
      const gc = /** @type {any} */ (window).gc;
      const out = {};
      gc();
      let t0 = performance.now();
      JSON.parse(window.__benchText);
      out.parse = performance.now() - t0;
      for (const [name, bytes] of Object.entries(window.__bytes)) {
        gc();
        t0 = performance.now();
        const pdf = await openPdf(bytes.slice(), { worker: await sharedPdfWorker() });
        for (let p = 1; p <= pdf.numPages; p++) await (await pdf.getPage(p)).getTextContent();
        pdf.loadingTask.destroy();
        out['base:' + name] = performance.now() - t0;
        gc();
        t0 = performance.now();
        await pdfParseFile(new File([bytes], name));
        out['ours:' + name] = performance.now() - t0;
      }
      // 300 files of 20 lines, half of them names the master already has.
      const items = S.items;
      const docs = Array.from({ length: 300 }, (_, d) => ({
        file: `old-${d}.pdf`, kind: d % 3 ? 'quote' : 'invoice', customer: `旧得意先 ${d % 120}`, no: '', date: '2019-04-01',
        subject: '', src: 'PDF取込', scanned: false, refused: '',
        items: Array.from({ length: 20 }, (_, k) => ({ name: k % 2 ? items[(d * 20 + k) % items.length].name : `旧品目 ${d}-${k}`,
          spec: k % 4 ? '' : '規格 A', qty: 1 + (k % 3), unit: '台', price: 1000 + k * 10, rate: k % 5 ? 10 : 8, disc: 0 })),
      }));
      gc();
      t0 = performance.now();
      openImportDialog(docs);
      void document.getElementById('impDocs').offsetHeight;
      out.dialog = performance.now() - t0;
      gc();
      t0 = performance.now();
      importShowPage(IMPORT.page + 1);
      void document.getElementById('impDocs').offsetHeight;
      out.nextPage = performance.now() - t0;
      const counts = { items: S.items.length, customers: S.customers.length, quotes: S.quotes.length, invoices: S.invoices.length };
      gc();
      t0 = performance.now();
      importSave();
      out.save = performance.now() - t0;
      out.added = S.items.length - counts.items;
      // Back to the document as it was for the next round.
      S.items.length = counts.items;
      S.customers.length = counts.customers;
      S.quotes.length = counts.quotes;
      S.invoices.length = counts.invoices;
      return out;
    }));
  }
  const parse = median(rounds.map((r) => r.parse));
  const med = (key) => median(rounds.map((r) => r[key]));
  let failed = false;
  console.log(`web bench: legacy import on the ten-year document (${(Buffer.byteLength(text) / 1048576).toFixed(1)} MiB), chromium, median of ${ROUNDS}`);
  console.log(`  baseline  JSON.parse of the document                        1.000×  (${parse.toFixed(0)} ms)`);
  let worst = 0;
  for (const name of PDFS) {
    const r = med('ours:' + name) / med('base:' + name);
    worst = Math.max(worst, r);
    console.log(`  pdf       ${name.padEnd(22)} ${med('ours:' + name).toFixed(1)} ms against pdf.js's own ${med('base:' + name).toFixed(1)} ms: ${r.toFixed(3)}×`);
  }
  console.log(`  target    PDF reading: ${worst <= TARGETS.pdf ? 'met' : 'NOT MET'} (worst ${worst.toFixed(3)}×, target ${TARGETS.pdf}×)`);
  failed ||= worst > TARGETS.pdf;
  const dialog = med('dialog');
  console.log(`  dialog    300 files × 20 lines drawn (first page)     ${dialog.toFixed(0)} ms  ${(dialog / parse).toFixed(3)}×`);
  console.log(`  dialog    next page drawn                              ${med('nextPage').toFixed(0)} ms  ${(med('nextPage') / parse).toFixed(3)}×`);
  console.log(`  target    check dialog: ${dialog <= TARGETS.dialogMs ? 'met' : 'NOT MET'} (${dialog.toFixed(0)} ms, target ${TARGETS.dialogMs} ms)`);
  failed ||= dialog > TARGETS.dialogMs;
  const save = med('save') / parse;
  console.log(`  save      6,000 lines, ${rounds[0].added} new items, 300 documents    ${med('save').toFixed(0)} ms  ${save.toFixed(3)}×`);
  console.log(`  target    saving: ${save <= TARGETS.save ? 'met' : 'NOT MET'} (${save.toFixed(3)}×, target ${TARGETS.save}×)`);
  failed ||= save > TARGETS.save;
  if (failed && process.env.BENCH_STRICT) process.exitCode = 1;
} finally {
  await browser?.close();
  rmSync(dir, { recursive: true, force: true });
}
