#!/usr/bin/env node
// Sync benchmark (part of npm run bench), in Debian's chromium against the real
// executable: one changed invoice saved through save(), against the floor measured
// in the same page and run -- one synchronous GET of /api/load and a JSON.parse of
// its text, what reading the whole document once costs. The host answers a save with
// only what changed since the page's copy, so a save should cost a fraction of that:
// target at most 0.35 times the floor, and a reply of at most 1 % of the document.
// The split shows where a save spends its time: building the patch, the request (the
// host's merge and write included), reading the reply, and adopting it into S and
// SERVER_BASE.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { CHROMIUM, CHROMIUM_ARGS, Host } from '../../tests/browser/harness.mjs';
import { generateText } from '../gen-data.mjs';

const SIZES = (process.env.BENCH_SYNC_MB || '20,50').split(',').map(Number);
const ROUNDS = Number(process.env.BENCH_ROUNDS || 7);
const TARGET = 0.35;
const REPLY_SHARE = 0.01;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

/** One round in the page: the floor, a save(), and the same save step by step. */
function round(i) {
  const gc = /** @type {any} */ (window).gc;
  const ms = (f) => { const t0 = performance.now(); f(); return performance.now() - t0; };
  const out = {};
  gc();
  let reply;
  out.floorRequest = ms(() => { reply = obXHR('GET', withT('/api/load')); });
  out.floorParse = ms(() => JSON.parse(reply.text));
  reply = null;
  const invoices = S.invoices;

  invoices[(i * 7) % invoices.length].note = 'bench save ' + i;
  gc();
  out.save = ms(() => { if (!save()) throw new Error('save failed'); });

  invoices[(i * 11 + 3) % S.invoices.length].note = 'bench split ' + i;
  S.meta.updatedAt = nowStamp();
  gc();
  let body;
  let r;
  let merged;
  out.build = ms(() => { body = JSON.stringify(buildPatch(SERVER_BASE, S)); });
  out.request = ms(() => { r = FILE_API.patchRaw(body, BASE_REVISION); });
  if (r.status !== 200) throw new Error('patch answered ' + r.status);
  if (r.header(REPLY_FORM_HEADER) !== 'delta') throw new Error('the host answered with the whole document');
  out.replyBytes = new TextEncoder().encode(r.text).length;
  out.parse = ms(() => { merged = JSON.parse(r.text); });
  merged = null;
  gc();
  // adoptPatchReply reads the reply itself; the adoption is what it adds to the parse.
  out.adopt = ms(() => adoptPatchReply(r)) - out.parse;
  return out;
}

async function measure(browser, mb) {
  const host = new Host();
  try {
    const text = generateText({ mb, seed: 1 });
    mkdirSync(host.dataDir, { recursive: true });
    writeFileSync(join(host.dataDir, 'orbela-data.json'), text);
    await host.start();
    const page = await (await browser.newContext()).newPage();
    await page.goto(host.at('/'));
    await page.waitForFunction(() => typeof S !== 'undefined' && S && S.invoices, null, { timeout: 120000 });
    // The first save after boot carries what migration changed; not what is measured.
    await page.evaluate(() => { if (!save()) throw new Error('first save failed'); });
    const rounds = [];
    for (let i = 0; i < ROUNDS; i++) rounds.push(await page.evaluate(round, i));
    if (process.env.BENCH_RAW) console.log(JSON.stringify(rounds.map((x) => Object.fromEntries(Object.entries(x).map(([k, v]) => [k, Math.round(v)])))));
    const m = (k) => median(rounds.map((x) => x[k]));
    return { mb: Buffer.byteLength(text) / 1048576, floor: m('floorRequest') + m('floorParse'), ...Object.fromEntries(
      ['floorRequest', 'floorParse', 'save', 'build', 'request', 'parse', 'adopt', 'replyBytes'].map((k) => [k, m(k)])),
      docBytes: Buffer.byteLength(text) };
  } finally {
    await host.dispose();
  }
}

let browser;
let failed = false;
try {
  browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: [...CHROMIUM_ARGS, '--js-flags=--expose-gc'] });
  console.log(`web bench: save() of one changed invoice against the floor (sync GET /api/load + JSON.parse), chromium, median of ${ROUNDS}`);
  for (const mb of SIZES) {
    const r = await measure(browser, mb);
    const x = (v) => (v / r.floor).toFixed(2) + '×';
    const t = (v) => v.toFixed(0).padStart(5) + ' ms';
    console.log(`  ${r.mb.toFixed(1)} MiB document`);
    console.log(`    baseline  floor: GET ${t(r.floorRequest)} + parse ${t(r.floorParse)}   1.00×  (${r.floor.toFixed(0)} ms)`);
    console.log(`    save()                                          ${x(r.save)}  (${r.save.toFixed(0)} ms)`);
    console.log(`    split     patch building ${x(r.build)}, request ${x(r.request)}, parse ${x(r.parse)}, adoption ${x(r.adopt)}`);
    const share = r.replyBytes / r.docBytes;
    console.log(`    reply     ${r.replyBytes} bytes, ${(share * 100).toFixed(3)} % of the document`);
    const ok = r.save / r.floor <= TARGET;
    const small = share <= REPLY_SHARE;
    console.log(`    target    save() at most ${TARGET}× the floor: ${ok ? 'met' : 'NOT MET'}; reply at most ${REPLY_SHARE * 100} %: ${small ? 'met' : 'NOT MET'}`);
    failed ||= !ok || !small;
  }
  if (failed && process.env.BENCH_STRICT) process.exitCode = 1;
} finally {
  await browser?.close();
}
