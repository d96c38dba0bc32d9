// Loads the page's own scripts -- the same files, in page order -- into one shared
// vm context, as the browser runs them: classic scripts in one global scope. Tests
// reach any page global through `run` (lexical `const`/`let` globals are not
// properties of the context object).
//
//   const page = loadPage({ now: '2026-04-15' });
//   page.run('calcTotals')(lines, 'floor');
//   page.set('S', doc);
//
// Objects made inside the context have the context's prototypes: compare them
// after `plain()` (a JSON copy), not with deepStrictEqual directly.
import { readFileSync } from 'node:fs';
import vm from 'node:vm';
import { pageScripts } from '../../tools/page-order.mjs';

/**
 * @param {{now?: string|number|Date, globals?: Record<string, any>, files?: string[]}} [opts]
 *   now: a fixed clock (local date "2026-04-15", a local date-time, or a Date/ms);
 *   globals: extra properties of the global object (stubs of browser APIs);
 *   files: only these page scripts (paths as in web/page-order.txt), in page order.
 */
export function loadPage(opts = {}) {
  const ctx = vm.createContext({ console, URL, TextEncoder, TextDecoder, ...(opts.globals || {}) });
  vm.runInContext('globalThis.window = globalThis; globalThis.self = globalThis;', ctx);
  const page = {
    ctx,
    /** Evaluates an expression in the page's global scope. */
    run: (code) => vm.runInContext(code, ctx),
    /** Sets a global variable (a `var` or `let` of the page, or a new one). */
    set(name, value) {
      ctx.__ob_set = value;
      vm.runInContext(`${name} = globalThis.__ob_set; delete globalThis.__ob_set;`, ctx);
    },
    /** Fixes the page's clock: new Date() and Date.now() give this moment. */
    setNow(now) {
      ctx.__ob_now = toMs(now);
      vm.runInContext(FAKE_DATE, ctx);
    },
  };
  if (opts.now != null) page.setNow(opts.now);
  const only = opts.files ? new Set(opts.files) : null;
  for (const e of pageScripts()) {
    if (only && !only.has(e.path)) continue;
    vm.runInContext(readFileSync(e.abs, 'utf8'), ctx, { filename: e.path });
  }
  return page;
}

/** A JSON copy: plain objects of this realm, for assert.deepStrictEqual. */
export function plain(v) {
  return v === undefined ? undefined : JSON.parse(JSON.stringify(v));
}

function toMs(now) {
  if (now instanceof Date) return now.getTime();
  if (typeof now === 'number') return now;
  const m = /^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2}))?)?$/.exec(String(now));
  if (!m) return new Date(now).getTime();
  // A local date alone means local noon of that day.
  return new Date(+m[1], +m[2] - 1, +m[3], m[4] ? +m[4] : 12, m[5] ? +m[5] : 0, m[6] ? +m[6] : 0).getTime();
}

const FAKE_DATE = `(() => {
  const Real = globalThis.__ob_RealDate || Date;
  globalThis.__ob_RealDate = Real;
  const fixed = globalThis.__ob_now;
  class FakeDate extends Real {
    constructor(...a) { if (a.length === 0) super(fixed); else super(...a); }
    static now() { return fixed; }
  }
  globalThis.Date = FakeDate;
})();`;
