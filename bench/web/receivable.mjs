#!/usr/bin/env node
// Web benchmark of the receivables screen on a company's ten years (the generator's
// ten-years preset, about 300 pending bank rows), in Debian's chromium:
// - the bank tab, every pending row scored against the open invoices, from the
//   route change to the laid-out screen, against one JSON.parse of the document
//   (target 0.2×);
// - importing a 5,000-row Shift_JIS statement (decoding, splitting, guessing the
//   columns, reading and de-duplicating the rows and appending them), against
//   TextDecoder plus splitting the lines alone (target 2×). Saving and drawing are
//   left out: the sync and screen benchmarks measure those.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { buildPage } from '../../tools/build-page.mjs';
import { CHROMIUM, CHROMIUM_ARGS, offline, startSignedIn } from '../../tests/browser/harness.mjs';
import { PRESETS, generateText } from '../gen-data.mjs';

const ROUNDS = Number(process.env.BENCH_ROUNDS || 11);
const IMPORT_REPEAT = 5;
const STATEMENT_ROWS = 5000;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

/** A statement as a Japanese bank writes it: header, credits and withdrawals, half-width kana payers. */
function statement() {
  const lines = ['取引日,摘要,お支払金額,お預り金額,残高'];
  let balance = 1000000;
  for (let i = 0; i < STATEMENT_ROWS; i++) {
    const d = `2026/${String(1 + (i % 12)).padStart(2, '0')}/${String(1 + (i % 28)).padStart(2, '0')}`;
    const amount = 1000 + ((i * 7919) % 500) * 100;
    if (i % 4 === 3) lines.push(`${d},ﾃﾞﾝｷﾘﾖｳ ${i},"${amount.toLocaleString('en')}",,${balance -= amount}`);
    else lines.push(`${d},ﾌﾘｺﾐ ｶ)ﾐﾅﾄｼﾖｳｼﾞ ${i},,"${amount.toLocaleString('en')}",${balance += amount}`);
  }
  return execFileSync('iconv', ['-f', 'UTF-8', '-t', 'CP932'], { input: lines.join('\r\n') + '\r\n' });
}

const dir = mkdtempSync(join(tmpdir(), 'orbela-bench-recv-'));
let browser;
try {
  const file = join(dir, 'orbela.html');
  writeFileSync(file, buildPage().html);
  const text = generateText({ seed: 1, today: new Date(2026, 3, 15, 12), counts: PRESETS['ten-years'] });
  const sjis = statement().toString('base64');
  browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: [...CHROMIUM_ARGS, '--js-flags=--expose-gc'] });
  const context = await browser.newContext({ locale: 'ja-JP', timezoneId: 'Asia/Tokyo' });
  await offline(context);
  await startSignedIn(context);
  const page = await context.newPage();
  await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
  await page.waitForFunction(() => S && S.company);
  await page.evaluate(([t, b64]) => {
    window.__benchText = t;
    window.__benchBytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    S = migrate(JSON.parse(t));
  }, [text, sjis]);
  const rounds = [];
  for (let i = 0; i < ROUNDS; i++) {
    rounds.push(await page.evaluate((REPEAT) => {
      const gc = /** @type {any} */ (window).gc;
      const out = {};
      gc();
      let t0 = performance.now();
      JSON.parse(window.__benchText);
      out.parse = performance.now() - t0;
      RECV.tab = 'bank';
      history.replaceState(null, '', '#/receivable');
      gc();
      t0 = performance.now();
      render();
      void document.getElementById('content').offsetHeight;
      out.bank = performance.now() - t0;
      // The baseline takes a few milliseconds: both sides run REPEAT times back to
      // back, so one collection or a busy core moves the ratio less.
      gc();
      t0 = performance.now();
      let lines = [];
      for (let k = 0; k < REPEAT; k++) lines = new TextDecoder('shift_jis').decode(window.__benchBytes).split('\n');
      out.decode = performance.now() - t0;
      out.lines = lines.length;
      const keep = { save, render, toast, bank: S.bank.slice() };
      save = () => true;
      render = () => {};
      toast = () => {};
      gc();
      let took = 0;
      for (let k = 0; k < REPEAT; k++) {
        S.bank = keep.bank.slice();
        t0 = performance.now();
        bankLoadText(decodeText(window.__benchBytes), 'statement.csv');
        const res = bankCommit();
        took += performance.now() - t0;
        out.added = res.added;
      }
      out.import = took;
      save = keep.save;
      render = keep.render;
      toast = keep.toast;
      S.bank = keep.bank;
      return out;
    }, IMPORT_REPEAT));
  }
  const counts = await page.evaluate(() => ({ pending: recvPending().length, open: recvIndex().open.length }));
  const parse = median(rounds.map((r) => r.parse));
  const decode = median(rounds.map((r) => r.decode)) / IMPORT_REPEAT;
  const bank = median(rounds.map((r) => r.bank)) / parse;
  const imp = median(rounds.map((r) => r.import)) / IMPORT_REPEAT / decode;
  console.log(`web bench: receivables on ten years (${(Buffer.byteLength(text) / 1048576).toFixed(1)} MiB, ${counts.pending} pending bank rows, ${counts.open} open invoices), chromium, median of ${ROUNDS} (the import and its baseline ${IMPORT_REPEAT} times each per round)`);
  console.log(`  baseline  JSON.parse of the document            1.00×  (${parse.toFixed(0)} ms)`);
  console.log(`  draw      bank tab, pending rows scored         ${bank.toFixed(2)}×  (target 0.2×)`);
  console.log(`  baseline  TextDecoder + line split (${rounds[0].lines} lines) 1.00×  (${decode.toFixed(1)} ms)`);
  console.log(`  import    ${STATEMENT_ROWS}-row Shift_JIS statement (${rounds[0].added} credits)  ${imp.toFixed(2)}×  (target 2×)`);
  const missed = [bank > 0.2 ? 'bank tab' : '', imp > 2 ? 'import' : ''].filter(Boolean);
  console.log(`  targets   ${missed.length ? 'NOT MET: ' + missed.join(', ') : 'met'}`);
} finally {
  if (browser) await browser.close();
  rmSync(dir, { recursive: true, force: true });
}
