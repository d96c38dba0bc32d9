#!/usr/bin/env node
// Static check of every web script (npm run check): all page scripts in one program
// as the classic scripts they are, so a name used in one file and declared in another
// (or nowhere) is seen, and the guards of their one shared scope (tools/check-scope.mjs).
//
// Reported: syntax errors and the diagnostics that mean a real mistake in untyped
// JavaScript -- undefined or misspelt names, duplicate declarations, assignments to
// constants, misspelt members of known types. A deliberate exception takes
// `// @ts-ignore` with a reason. Also checked: page-order.txt and web/ agree (no
// script left out of the page, no entry without its file), and files stay small.
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import { NOT_BUILT_PATH, checkScripts } from './check-scope.mjs';
import { ROOT, pageOrder } from './page-order.mjs';

const MAX_LINES = 400;

function walk(dir, out = []) {
  for (const name of readdirSync(dir)) {
    const p = join(dir, name);
    if (statSync(p).isDirectory()) walk(p, out);
    else out.push(p);
  }
  return out;
}

const problems = [];
const order = pageOrder();
for (const e of order) if (!existsSync(e.abs)) problems.push(`web/page-order.txt:${e.line}: ${e.path} does not exist`);
const listed = new Set(order.map((e) => e.abs));
const webDir = join(ROOT, 'web');
for (const f of walk(webDir)) {
  if (/\.m?js$/.test(f) && !listed.has(f)) problems.push(`${relative(ROOT, f)}: not in web/page-order.txt, so not in the page`);
}
const scripts = order.filter((e) => (e.kind === 'js' || e.kind === 'boot') && existsSync(e.abs));
for (const e of scripts) {
  const lines = readFileSync(e.abs, 'utf8').split('\n').length;
  if (lines > MAX_LINES) problems.push(`${e.path}: ${lines} lines; split it by concern (at most ${MAX_LINES})`);
}

const html = walk(webDir).filter((f) => f.endsWith('.html')).map((f) => ({ path: relative(ROOT, f), text: readFileSync(f, 'utf8') }));
problems.push(...checkScripts(scripts.map((e) => e.abs), {
  extraRoots: [join(ROOT, 'tools', 'web-globals.d.ts')],
  html,
  notBuilt: readFileSync(join(ROOT, NOT_BUILT_PATH), 'utf8'),
  rel: (p) => relative(ROOT, p),
}));

if (problems.length) {
  console.error(problems.join('\n'));
  console.error(`check: ${problems.length} problem(s) in ${scripts.length} web scripts`);
  process.exit(1);
}
console.log(`check: ${scripts.length} web scripts, no problems`);
