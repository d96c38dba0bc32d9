#!/usr/bin/env node
// Static check of every web script (npm run check): TypeScript's checker on our
// JavaScript, all page scripts in one program as the classic scripts they are, so
// a name used in one file and declared in another (or nowhere) is seen.
//
// Reported: syntax errors and the diagnostics that mean a real mistake in untyped
// JavaScript -- undefined or misspelt names, duplicate declarations, assignments to
// constants, misspelt members of known types. Plain type inference on dynamic data
// is not reported. A deliberate exception takes `// @ts-ignore` with a reason.
// Also checked: page-order.txt and web/ agree (no script left out of the page, no
// entry without its file), files stay small, and names looked up at run time by
// name are not top-level const/let (tools/check-hooks.mjs).
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import ts from 'typescript';
import { ROOT, pageOrder } from './page-order.mjs';
import { hookProblems } from './check-hooks.mjs';

const REPORTED = new Map([
  [2304, 'undefined name'],
  [2552, 'undefined name (misspelt?)'],
  [2582, 'undefined name'], [2583, 'undefined name'], [2584, 'undefined name'],
  [2300, 'duplicate identifier'],
  [2393, 'duplicate function'],
  [2451, 'redeclared block-scoped name'],
  [2448, 'used before its declaration'],
  [2588, 'assignment to a constant'],
  [2630, 'assignment to a function'],
  [2551, 'misspelt member'],
  [2349, 'not callable'],
  [2554, 'wrong number of arguments'], [2555, 'wrong number of arguments'],
  [2539, 'assignment to an import'],
  [1117, 'duplicate property in object literal'],
]);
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

const options = {
  allowJs: true,
  checkJs: true,
  noEmit: true,
  strict: false,
  noImplicitAny: false,
  target: ts.ScriptTarget.ES2022,
  lib: ['lib.es2022.d.ts', 'lib.dom.d.ts', 'lib.dom.iterable.d.ts'],
  types: [],
  skipLibCheck: true,
};
const roots = [join(ROOT, 'tools', 'web-globals.d.ts'), ...scripts.map((e) => e.abs)];
const program = ts.createProgram(roots, options);
const diags = [...program.getSyntacticDiagnostics(), ...program.getSemanticDiagnostics(), ...program.getGlobalDiagnostics()];
for (const d of diags) {
  const syntax = d.code < 2000 && d.code !== 1117 ? 'syntax' : null;
  const what = syntax || REPORTED.get(d.code);
  if (!what) continue;
  const msg = ts.flattenDiagnosticMessageText(d.messageText, ' ');
  if (d.file) {
    const { line, character } = d.file.getLineAndCharacterOfPosition(d.start || 0);
    problems.push(`${relative(ROOT, d.file.fileName)}:${line + 1}:${character + 1}: ${what}: ${msg} (TS${d.code})`);
  } else {
    problems.push(`${what}: ${msg} (TS${d.code})`);
  }
}
problems.push(...hookProblems(program, scripts.map((e) => e.abs), ROOT));

if (problems.length) {
  console.error(problems.join('\n'));
  console.error(`check: ${problems.length} problem(s) in ${scripts.length} web scripts`);
  process.exit(1);
}
console.log(`check: ${scripts.length} web scripts, no problems`);
