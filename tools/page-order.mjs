// Reads web/page-order.txt: the one list that fixes which files make the page and
// in which order. The page build, the static check and the unit-test loader all
// go through here, so they can never disagree about the page.
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '..');
export const ORDER_FILE = join(ROOT, 'web', 'page-order.txt');
const KINDS = new Set(['css', 'lib', 'module', 'js', 'boot']);

/** @returns {{kind:string, path:string, abs:string, line:number}[]} */
export function pageOrder(file = ORDER_FILE) {
  const out = [];
  const seen = new Set();
  readFileSync(file, 'utf8').split(/\r?\n/).forEach((raw, i) => {
    const text = raw.replace(/#.*$/, '').trim();
    if (!text) return;
    const m = /^(\S+)\s+(\S+)$/.exec(text);
    if (!m || !KINDS.has(m[1])) throw new Error(`${file}:${i + 1}: expected "KIND PATH", got "${raw}"`);
    if (seen.has(m[2])) throw new Error(`${file}:${i + 1}: ${m[2]} is listed twice`);
    seen.add(m[2]);
    out.push({ kind: m[1], path: m[2], abs: join(ROOT, m[2]), line: i + 1 });
  });
  const boots = out.filter((e) => e.kind === 'boot');
  if (boots.length > 1 || (boots.length === 1 && out[out.length - 1].kind !== 'boot')) {
    throw new Error(`${file}: at most one "boot" entry, and it must be the last`);
  }
  return out;
}

/** Our own page scripts in page order (no libraries); with the boot script when asked. */
export function pageScripts({ boot = false } = {}) {
  return pageOrder().filter((e) => e.kind === 'js' || (boot && e.kind === 'boot'));
}

/** Name of an ES-module library in the page: "pdf.worker.min.mjs" -> "pdf-worker-min". */
export function moduleName(path) {
  return path.split('/').pop().replace(/\.m?js$/, '').replace(/[^A-Za-z0-9]+/g, '-');
}
