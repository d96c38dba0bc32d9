#!/usr/bin/env node
// Runs node's test runner on every *.test.mjs under a folder, named explicitly, so
// the selection is the same on every Node version (directory and glob arguments of
// `node --test` differ between versions). Extra arguments go to node.
//   node tools/run-tests.mjs tests/web [--test-concurrency=1 ...]
import { spawnSync } from 'node:child_process';
import { readdirSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import { ROOT } from './page-order.mjs';

const [dir, ...nodeArgs] = process.argv.slice(2);
if (!dir) {
  console.error('usage: node tools/run-tests.mjs DIR [node options]');
  process.exit(2);
}
const files = [];
(function walk(d) {
  for (const name of readdirSync(d).sort()) {
    const p = join(d, name);
    if (statSync(p).isDirectory()) walk(p);
    else if (name.endsWith('.test.mjs')) files.push(relative(ROOT, p));
  }
})(join(ROOT, dir));
if (!files.length) {
  console.error(`no *.test.mjs under ${dir}`);
  process.exit(1);
}
const r = spawnSync(process.execPath, ['--test', ...nodeArgs, ...files], { cwd: ROOT, stdio: 'inherit' });
process.exit(r.status == null ? 1 : r.status);
