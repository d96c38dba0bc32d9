#!/usr/bin/env node
// Web benchmark of stock, in Debian's chromium, on the ten-year document (5,000 items,
// 50,000 stock moves); figures as ratios against one JSON.parse of that document's
// text in the same page.
//
// history filter: a change of the move history's filters until the redrawn (and laid
//   out) table; target at most 0.2×. The first draw after the moves changed sorts
//   them, and the first search after that reads their texts: both shown apart.
// stock table: a search or category change until the first rows of the 5,000-item
//   table are drawn and laid out; target at most 0.1×.
// invoice save: the stock work of saving a 20-line invoice again (its earlier
//   deduction returned, its lines deducted), and the figures worked out from the
//   moves after a merge; target at most 0.05× together.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { buildPage } from '../../tools/build-page.mjs';
import { CHROMIUM, CHROMIUM_ARGS, offline, startSignedIn } from '../../tests/browser/harness.mjs';
import * as gen from '../gen-data.mjs';

const ROUNDS = Number(process.env.BENCH_ROUNDS || 5);
const ITEMS = 5000;
const MOVES = 50000;
const TARGETS = { history: 0.2, table: 0.1, save: 0.05 };

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

/** The ten-year document; without the preset, a generated one topped up to its item and move counts. */
function tenYears() {
  if (gen.PRESETS && gen.PRESETS['ten-years']) return gen.generateDocument({ seed: 1, counts: gen.PRESETS['ten-years'] });
  const doc = gen.generateDocument({ mb: 20, seed: 1 });
  const base = doc.items.slice();
  for (let i = doc.items.length; i < ITEMS; i++) {
    const src = base[i % base.length];
    doc.items.push({ ...structuredClone(src), id: `${src.id}x${i}`, code: `Q-${String(i).padStart(5, '0')}` });
  }
  const moves = doc.stockMoves.slice();
  for (let i = doc.stockMoves.length; i < MOVES; i++) {
    const src = moves[i % moves.length];
    doc.stockMoves.push({ ...src, id: `${src.id}x${i}`, itemId: doc.items[i % ITEMS].id });
  }
  return doc;
}

const FILTER_CASES = [
  ['type out', { type: 'out' }],
  ['one item', { itemId: '@item' }],
  ['a year', { from: '@from', to: '@to' }],
  ['search text', { q: '棚卸' }],
  ['none', {}],
];
const TABLE_CASES = [['search', { q: 'LED' }], ['category', { cat: '@cat' }], ['none', {}]];

const dir = mkdtempSync(join(tmpdir(), 'orbela-bench-stock-'));
let browser;
try {
  const file = join(dir, 'orbela.html');
  writeFileSync(file, buildPage().html);
  const text = JSON.stringify(tenYears());
  browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: [...CHROMIUM_ARGS, '--js-flags=--expose-gc'] });
  const context = await browser.newContext({ locale: 'ja-JP', timezoneId: 'Asia/Tokyo' });
  await offline(context);
  await startSignedIn(context);
  const page = await context.newPage();
  await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
  await page.waitForFunction(() => S && S.company);
  await page.evaluate((t) => { window.__benchText = t; }, text);
  const info = await page.evaluate(() => {
    S = migrate(JSON.parse(window.__benchText));
    stockSettle(S);
    save = () => true; // the stock work alone, not the host or local storage
    toast = () => {};
    location.hash = '#/stock';
    render();
    const dates = S.stockMoves.map((m) => m.date).sort();
    const last = dates[dates.length - 1] || '';
    return { items: S.items.length, moves: S.stockMoves.length, item: S.items[7].id, cat: S.items[7].cat,
      from: String(Number(last.slice(0, 4)) - 1) + last.slice(4), to: last };
  });
  const subst = (f) => Object.fromEntries(Object.entries(f).map(([k, v]) => [k, v === '@item' ? info.item : v === '@cat' ? info.cat : v === '@from' ? info.from : v === '@to' ? info.to : v]));

  const rounds = [];
  for (let i = 0; i < ROUNDS; i++) {
    rounds.push(await page.evaluate(({ filters, tables }) => {
      const gc = /** @type {any} */ (window).gc;
      const timed = (fn) => { gc(); const t0 = performance.now(); fn(); return performance.now() - t0; };
      const out = { parse: timed(() => JSON.parse(window.__benchText)) };
      const draw = (list) => { refreshList(list); void document.getElementById('list-' + list).offsetHeight; };
      STOCK_MOVES_VERSION++; // the moves changed: the next draw sorts them
      FILTERS.stockMoves = {};
      out.cold = timed(() => draw('stockMoves'));
      // The first search after that reads the moves' texts once; typing on is the redraw below.
      FILTERS.stockMoves = { q: '入' };
      out.firstSearch = timed(() => draw('stockMoves'));
      for (const [label, f] of filters) {
        FILTERS.stockMoves = Object.assign({}, f);
        out['h:' + label] = timed(() => draw('stockMoves'));
      }
      for (const [label, f] of tables) {
        FILTERS.stock = Object.assign({}, f);
        out['t:' + label] = timed(() => draw('stock'));
      }
      FILTERS.stock = {};
      // A 20-line invoice saved a second time: return and deduct again.
      const items = S.items;
      const inv = { id: 'bench_inv', no: 'B-BENCH', date: today(), lines: Array.from({ length: 20 }, (_, k) => {
        const it = items[(k * 97) % items.length];
        return k % 5 === 4 ? { name: it.name, qty: 1 + k } : { itemId: it.id, name: it.name, qty: 1 + k };
      }) };
      S.invoices.push(inv);
      stockApplyDoc(inv, 'invoice');
      out.apply = timed(() => stockApplyDoc(inv, 'invoice'));
      out.settle = timed(() => stockSettle(S));
      out.settleAll = timed(() => { STOCK_SUMS.sums = null; stockSettle(S); });
      FILTERS.stockMoves = {};
      stockMoveTableHTML(200); // sorted again after the moves of the save
      out.htmlOnly = timed(() => stockMoveTableHTML(200));
      stockReverseDoc(inv);
      S.invoices.pop();
      return out;
    }, { filters: FILTER_CASES.map(([l, f]) => [l, subst(f)]), tables: TABLE_CASES.map(([l, f]) => [l, subst(f)]) }));
  }
  const parse = median(rounds.map((r) => r.parse));
  const ratio = (key) => median(rounds.map((r) => r[key])) / parse;
  const counts = await page.evaluate(({ filters }) => filters.map(([, f]) => { FILTERS.stockMoves = f; return filteredStockMoves().length; }),
    { filters: FILTER_CASES.map(([l, f]) => [l, subst(f)]) });
  const tcounts = await page.evaluate(({ tables }) => tables.map(([, f]) => { FILTERS.stock = f; return filteredStockItems().length; }),
    { tables: TABLE_CASES.map(([l, f]) => [l, subst(f)]) });
  const rows = await page.evaluate(() => OB_CONFIG.listRows);
  const verdict = (worst, target) => (worst <= target ? 'met' : 'NOT MET') + ` (worst ${worst.toFixed(3)}×, target ${target}×)`;
  let failed = false;
  console.log(`web bench: stock, ${info.items} items and ${info.moves} moves (${(Buffer.byteLength(text) / 1048576).toFixed(1)} MiB document), chromium, median of ${ROUNDS}`);
  console.log(`  baseline  JSON.parse of the document                        1.000×  (${parse.toFixed(0)} ms)`);
  let worst = 0;
  FILTER_CASES.forEach(([label], i) => {
    const r = ratio('h:' + label);
    worst = Math.max(worst, r);
    console.log(`  history   ${(label + ` (${counts[i]} match, ${Math.min(rows, counts[i])} drawn)`).padEnd(50)} ${r.toFixed(3)}×`);
  });
  console.log(`  history   first draw after the moves changed (sorts them)    ${ratio('cold').toFixed(3)}×`);
  console.log(`  history   first search after that (reads the moves' texts)   ${ratio('firstSearch').toFixed(3)}×`);
  console.log(`  target    history filter redraw: ${verdict(worst, TARGETS.history)}`);
  failed ||= worst > TARGETS.history;
  worst = 0;
  TABLE_CASES.forEach(([label], i) => {
    const r = ratio('t:' + label);
    worst = Math.max(worst, r);
    console.log(`  table     ${(label + ` (${tcounts[i]} match, ${Math.min(rows, tcounts[i])} drawn)`).padEnd(50)} ${r.toFixed(3)}×`);
  });
  console.log(`  target    stock table first rows: ${verdict(worst, TARGETS.table)}`);
  failed ||= worst > TARGETS.table;
  const apply = ratio('apply');
  const settle = ratio('settle');
  console.log(`  save      20-line invoice saved again: return + deduct      ${apply.toFixed(3)}×`);
  console.log(`  save      stock checked after a merge of this device's save   ${settle.toFixed(3)}×`);
  console.log(`  target    stock work of a save: ${verdict(apply + settle, TARGETS.save)}`);
  console.log(`  merge     stock worked out from all moves (another device's   ${ratio('settleAll').toFixed(3)}×`);
  console.log('            moves came in; once after such a merge, and at boot)');
  console.log(`  history   table HTML alone, no filter, no layout               ${ratio('htmlOnly').toFixed(3)}×`);
  failed ||= apply + settle > TARGETS.save;
  if (failed && process.env.BENCH_STRICT) process.exitCode = 1;
} finally {
  await browser?.close();
  rmSync(dir, { recursive: true, force: true });
}
