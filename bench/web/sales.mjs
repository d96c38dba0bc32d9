#!/usr/bin/env node
// Web benchmark: converting and paying on the ten-year data document, in Debian's chromium.
// Each action is timed from its call through the confirmation or the form's submit up
// to the save it ends with (save, render and navigation are left out: they are
// measured elsewhere), against one JSON.parse of the document's text in the same run.
// Target: each at most 0.05×. The invoice page with its payment card is shown beside
// it for reference.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { buildPage } from '../../tools/build-page.mjs';
import { CHROMIUM, CHROMIUM_ARGS, offline, startSignedIn } from '../../tests/browser/harness.mjs';
import { PRESETS, generateText } from '../gen-data.mjs';

const ROUNDS = Number(process.env.BENCH_ROUNDS || 7);
const TARGET = 0.05;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const dir = mkdtempSync(join(tmpdir(), 'orbela-bench-sales-'));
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
  const sizes = await page.evaluate(() => {
    S = migrate(JSON.parse(window.__benchText));
    // Only the actions are timed: what follows them is stubbed out.
    save = () => true;
    render = () => {};
    go = () => {};
    toast = () => {};
    return { invoices: S.invoices.length, payments: S.payments.length, receipts: S.receipts.length };
  });

  const rounds = [];
  for (let r = 0; r < ROUNDS; r++) {
    rounds.push(await page.evaluate((round) => {
      const gc = /** @type {any} */ (window).gc;
      const confirmNow = () => /** @type {HTMLElement} */ (document.getElementById('mConfirm')).click();
      const submitNow = () => /** @type {HTMLFormElement} */ (document.getElementById('mForm')).requestSubmit();
      const q = S.quotes[(round * 37) % S.quotes.length];
      const inv = S.invoices[(round * 53) % S.invoices.length];
      const d = S.deliveries[(round * 29) % S.deliveries.length];
      /** @type {[string, () => void][]} */
      const actions = [
        ['quotation → invoice', () => { q.customerId = q.customerId || S.customers[0].id; invoiceFromQuote(q.id); confirmNow(); }],
        ['invoice → delivery note', () => { deliveryFromInvoice(inv.id); confirmNow(); }],
        ['delivery note → invoice', () => { deliveryToInvoice(d.id); confirmNow(); }],
        ['payment with its receipt', () => { openPaymentForm(inv.id); submitNow(); }],
        ['receipt from an invoice', () => { invoiceToReceipt(inv.id); if (document.getElementById('mConfirm')) confirmNow(); else submitNow(); }],
      ];
      gc();
      let t0 = performance.now();
      JSON.parse(window.__benchText);
      const out = { parse: performance.now() - t0 };
      for (const [label, run] of actions) {
        gc();
        t0 = performance.now();
        run();
        out[label] = performance.now() - t0;
        closeModal();
      }
      gc();
      t0 = performance.now();
      document.getElementById('content').innerHTML = viewInvoiceDoc(inv.id);
      void document.getElementById('content').offsetHeight;
      out.view = performance.now() - t0;
      return out;
    }, r));
  }
  const parse = median(rounds.map((x) => x.parse));
  console.log(`web bench: conversions and payments on the ten-year ${(Buffer.byteLength(text) / 1048576).toFixed(1)} MiB document ` +
    `(${sizes.invoices} invoices, ${sizes.payments} payments, ${sizes.receipts} receipts), chromium, median of ${ROUNDS}`);
  console.log(`  baseline   JSON.parse of the document          1.00×  (${parse.toFixed(0)} ms)`);
  let worst = 0;
  for (const label of Object.keys(rounds[0]).filter((k) => k !== 'parse' && k !== 'view')) {
    const ms = median(rounds.map((x) => x[label]));
    worst = Math.max(worst, ms / parse);
    console.log(`  action     ${label.padEnd(32)} ${(ms / parse).toFixed(3)}×  (${ms.toFixed(1)} ms)`);
  }
  const view = median(rounds.map((x) => x.view));
  console.log(`  reference  invoice page with its payments       ${(view / parse).toFixed(3)}×  (${view.toFixed(1)} ms)`);
  console.log(`  target     each action at most ${TARGET}× JSON.parse: ${worst <= TARGET ? 'met' : 'NOT MET'} (worst ${worst.toFixed(3)}×)`);
  if (worst > TARGET && process.env.BENCH_STRICT) process.exitCode = 1;
} finally {
  await browser?.close();
  rmSync(dir, { recursive: true, force: true });
}
