// The static check's rule for names looked up at run time: a top-level const/let
// under such a name is reported, a function or var is not.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import ts from 'typescript';
import { hookProblems } from '../../tools/check-hooks.mjs';

test('hook names declared with const/let are reported, wherever the look-up is', () => {
  const dir = mkdtempSync(join(tmpdir(), 'orbela-hooks-'));
  try {
    const files = {
      'a.js': [
        "const ROUTE_VIEWS = { customers: 'viewCustomers', 'customer-view': 'viewCustomerDoc' };",
        "const LIST_VIEWS = { items: ['itemListHTML'], moves: ['moveTable', 200] };",
        "function useThem() { return [pageFn('itemCats'), /** @type {any} */ (globalThis).TPL_LIST, pageFn('okFn')]; }",
      ].join('\n'),
      'b.js': [
        'const viewCustomers = () => "";', // a route's view as an arrow function: missed by the router
        'let itemListHTML = null;',
        'const itemCats = () => [];',
        'const TPL_LIST = [];',
        "function viewCustomerDoc() { return ''; }",
        'var moveTable = null;',
        'function okFn() {}',
        "const customers = 'not a hook';", // a table key, not a looked-up name
        'const PLAIN = 1;',
      ].join('\n'),
    };
    const paths = Object.entries(files).map(([name, text]) => { const p = join(dir, name); writeFileSync(p, text); return p; });
    const program = ts.createProgram(paths, { allowJs: true, noEmit: true, noLib: true, types: [] });
    const found = hookProblems(program, paths, dir).map((p) => p.split(' ')[0] + ' ' + p.split(' ')[1]);
    assert.deepEqual(found, ['b.js:1: viewCustomers', 'b.js:2: itemListHTML', 'b.js:3: itemCats', 'b.js:4: TPL_LIST']);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
