#!/usr/bin/env node
// Password-hash benchmark (part of npm run bench), in Debian's chromium: one sign-in
// check of the page's own PBKDF2-SHA-256 at the configured rounds, against the
// browser's native PBKDF2 (crypto.subtle, which the page cannot use on plain-HTTP
// LAN addresses) with the same password, salt and rounds, in the same page and run.
// The native figure is the floor any implementation could reach; the ratio says
// what the page's own code costs on top of it. Also shown: the same check under
// chromium's 4x CPU throttling, its preset for a mid-range phone.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { buildPage } from '../../tools/build-page.mjs';
import { CHROMIUM, CHROMIUM_ARGS } from '../../tests/browser/harness.mjs';

const ROUNDS = Number(process.env.BENCH_ROUNDS || 7);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

/** One round in the page: [page code ms, native ms] for the initial administrator's hash. */
async function round() {
  const [, iter, saltHex] = OB_CONFIG.initialAdminPassHash.split('$');
  const salt = hexToBytes(saltHex);
  const pw = utf8Bytes('orbela-admin');
  let t0 = performance.now();
  pbkdf2Sha256(pw, salt, Number(iter), 32);
  const own = performance.now() - t0;
  t0 = performance.now();
  const key = await crypto.subtle.importKey('raw', pw, 'PBKDF2', false, ['deriveBits']);
  await crypto.subtle.deriveBits({ name: 'PBKDF2', hash: 'SHA-256', salt, iterations: Number(iter) }, key, 256);
  return [own, performance.now() - t0];
}

const dir = mkdtempSync(join(tmpdir(), 'orbela-bench-'));
let browser;
try {
  const file = join(dir, 'orbela.html');
  writeFileSync(file, buildPage().html);
  browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: CHROMIUM_ARGS });
  const page = await (await browser.newContext()).newPage();
  await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
  const iterations = await page.evaluate(() => OB_CONFIG.passHashIterations);
  const measure = async () => {
    await page.evaluate(round); // warm-up
    const rs = [];
    for (let i = 0; i < ROUNDS; i++) rs.push(await page.evaluate(round));
    return { own: median(rs.map((r) => r[0])), native: median(rs.map((r) => r[1])) };
  };
  const plain = await measure();
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  const phone = await measure();
  console.log(`web bench: password check, PBKDF2-SHA-256 with ${iterations} rounds, chromium, median of ${ROUNDS}`);
  console.log(`  baseline  native crypto.subtle        1.00×  (${plain.native.toFixed(0)} ms)`);
  console.log(`  page code                           ${(plain.own / plain.native).toFixed(2)}×  (${plain.own.toFixed(0)} ms)`);
  console.log(`  page code, 4× CPU throttling        ${(phone.own / plain.native).toFixed(2)}×  (${phone.own.toFixed(0)} ms)`);
} finally {
  await browser?.close();
  rmSync(dir, { recursive: true, force: true });
}
