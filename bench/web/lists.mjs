#!/usr/bin/env node
// Web benchmarks of the document lists and the batch PDF, in Debian's chromium;
// figures as ratios against a baseline measured in the same run.
//
// invoice search: a generated document topped up to 10,000 invoices; the time from
// the search timer firing to the redrawn (and laid out) invoice table, against one
// JSON.parse of the document's text. Target: at most 0.5×.
// batch PDF: 60 invoices into one PDF: total time against drawing a paper's preview
// picture 60 times over (the batch's own floor), and the page's peak resident memory
// (its renderer processes) against its size before the batch.
// About a minute and a half on a two-core machine.
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { buildPage } from '../../tools/build-page.mjs';
import { CHROMIUM, CHROMIUM_ARGS, offline, startSignedIn } from '../../tests/browser/harness.mjs';
import { generateDocument } from '../gen-data.mjs';

const INVOICES = 10000;
const ROUNDS = Number(process.env.BENCH_ROUNDS || 5);
const TARGET = 0.5;
const BATCH = 60;
const QUERIES = [['a customer name', '商事'], ['a month of numbers', 'B-2025'], ['one number', 'B-202503-004'], ['empty (all)', '']];

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

/** The generated document with its invoices (and their payments) copied up to the count. */
function documentWithInvoices(count) {
  const doc = generateDocument({ mb: 20, seed: 1 });
  const base = doc.invoices.slice();
  const paymentsOf = new Map();
  for (const p of doc.payments) (paymentsOf.get(p.invoiceId) || paymentsOf.set(p.invoiceId, []).get(p.invoiceId)).push(p);
  for (let i = 0; doc.invoices.length < count; i++) {
    const src = base[i % base.length];
    const copy = { ...structuredClone(src), id: `${src.id}x${i}`, no: `${src.no}-${Math.floor(i / base.length) + 1}` };
    doc.invoices.push(copy);
    for (const p of paymentsOf.get(src.id) || []) doc.payments.push({ ...p, id: `${p.id}x${i}`, invoiceId: copy.id });
  }
  return doc;
}

/** Resident memory (KiB) of the renderer processes started by this process (not other browsers on the machine). */
function rendererRssKiB(ancestorPid) {
  const info = new Map();
  for (const pid of readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const status = readFileSync(`/proc/${pid}/status`, 'latin1');
      const cmd = readFileSync(`/proc/${pid}/cmdline`, 'latin1');
      info.set(Number(pid), {
        ppid: Number(/^PPid:\s+(\d+)/m.exec(status)?.[1] || 0),
        rss: Number(/^VmRSS:\s+(\d+)/m.exec(status)?.[1] || 0),
        renderer: cmd.includes('--type=renderer'),
      });
    } catch { /* gone */ }
  }
  const under = (pid) => { for (let p = pid; p > 1; p = info.get(p)?.ppid || 0) if (p === ancestorPid) return true; return false; };
  let sum = 0;
  for (const [pid, x] of info) if (x.renderer && under(pid)) sum += x.rss;
  return sum;
}

const dir = mkdtempSync(join(tmpdir(), 'orbela-bench-lists-'));
let browser;
try {
  const file = join(dir, 'orbela.html');
  writeFileSync(file, buildPage().html);
  const text = JSON.stringify(documentWithInvoices(INVOICES));

  browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: [...CHROMIUM_ARGS, '--js-flags=--expose-gc'] });
  const context = await browser.newContext({ locale: 'ja-JP', timezoneId: 'Asia/Tokyo' });
  await offline(context);
  // The generated document has the initial administrator: the list screens need a user.
  await startSignedIn(context);
  const page = await context.newPage();
  await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
  await page.waitForFunction(() => S && S.company);
  page.on('crash', () => console.error('the page crashed'));
  await page.evaluate((t) => { window.__benchText = t; }, text);
  await page.evaluate(() => {
    S = migrate(JSON.parse(window.__benchText));
    location.hash = '#/invoices';
    render();
  });

  const rounds = [];
  for (let i = 0; i < ROUNDS; i++) {
    rounds.push(await page.evaluate((queries) => {
      const gc = /** @type {any} */ (window).gc;
      gc();
      let t0 = performance.now();
      JSON.parse(window.__benchText);
      const out = { parse: performance.now() - t0 };
      for (const [label, q] of queries) {
        FILTERS.invoices.q = q;
        gc();
        t0 = performance.now();
        refreshList('invoices');
        void document.getElementById('list-invoices').offsetHeight;
        out[label] = performance.now() - t0;
      }
      return out;
    }, QUERIES));
  }
  const parse = median(rounds.map((r) => r.parse));
  const counts = await page.evaluate((queries) => queries.map(([, q]) => { FILTERS.invoices.q = q; return filteredInvoices().length; }), QUERIES);
  const drawn = await page.evaluate(() => OB_CONFIG.listRows);
  console.log(`web bench: invoice search over ${INVOICES} invoices (${(Buffer.byteLength(text) / 1048576).toFixed(1)} MiB document), chromium, median of ${ROUNDS}`);
  console.log(`  baseline  JSON.parse of the document                   1.00×  (${parse.toFixed(0)} ms)`);
  let worst = 0;
  QUERIES.forEach(([label], i) => {
    const r = median(rounds.map((x) => x[label])) / parse;
    worst = Math.max(worst, r);
    console.log(`  search    ${(label + ` (${counts[i]} match, ${Math.min(counts[i], drawn)} drawn)`).padEnd(44)} ${r.toFixed(2)}×`);
  });
  console.log(`  target    redraw at most ${TARGET}× JSON.parse: ${worst <= TARGET ? 'met' : 'NOT MET'} (worst ${worst.toFixed(2)}×)`);
  if (worst > TARGET && process.env.BENCH_STRICT) process.exitCode = 1;

  // Batch PDF of 60 invoices: the first 60 of the list.
  await page.evaluate(() => { FILTERS.invoices.q = ''; delete window.__benchText; window.gc(); });
  const keys = await page.evaluate((n) => filteredInvoices().slice(0, n).map((i) => 'invoice:' + i.id), BATCH);
  const one = median(await page.evaluate(async (some) => {
    const times = [];
    for (const key of some) {
      const t0 = performance.now();
      await renderDocImage(key);
      times.push(performance.now() - t0);
    }
    return times;
  }, keys.slice(0, 3)));
  // The browser is this process's child, its renderers further down.
  const pid = process.pid;
  const before = rendererRssKiB(pid);
  let peak = before;
  const sampler = setInterval(() => { peak = Math.max(peak, rendererRssKiB(pid)); }, 100);
  const batch = await page.evaluate(async (n) => {
    FILTERS.invoices.q = '';
    const real = batchDocsFor;
    batchDocsFor = (list) => real(list).slice(0, n);
    let bytes = 0;
    let pages = 0;
    let offered = false;
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () { offered = true; };
    const make = makePdfFromJpegs;
    makePdfFromJpegs = (pics) => { const b = make(pics); bytes = b.size; pages = pics.length; return b; };
    const t0 = performance.now();
    try {
      await exportListPDF('invoices');
    } finally {
      batchDocsFor = real;
      HTMLAnchorElement.prototype.click = click;
      makePdfFromJpegs = make;
    }
    return { ms: performance.now() - t0, bytes, pages, offered };
  }, BATCH);
  clearInterval(sampler);
  peak = Math.max(peak, rendererRssKiB(pid));
  const mib = (kib) => (kib / 1024).toFixed(0);
  console.log(`web bench: batch PDF of ${BATCH} invoices, chromium`);
  if (!batch.offered || !batch.pages) {
    console.log('  batch     FAILED: no PDF was offered');
    process.exitCode = 1;
  }
  console.log(`  baseline  a preview picture ×${BATCH}          1.00×  (${(one * BATCH / 1000).toFixed(1)} s)`);
  console.log(`  batch     total time                    ${(batch.ms / (one * BATCH)).toFixed(2)}×  (${(batch.ms / 1000).toFixed(1)} s; ${batch.pages} pages, PDF ${(batch.bytes / 1048576).toFixed(1)} MiB)`);
  console.log(`  memory    page peak against before       ${(peak / before).toFixed(2)}×  (${mib(peak)} MiB peak, +${mib(peak - before)} MiB over ${mib(before)} MiB before, the 10,000-invoice document loaded)`);
} finally {
  await browser?.close();
  rmSync(dir, { recursive: true, force: true });
}
