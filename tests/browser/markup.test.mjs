// Typed markup stays text on every screen: every text of the sample document gets a
// piece of markup appended, then every view and list that the page defines is drawn
// and none may contain an element made from it. Views and lists are found through
// the page's own tables, so a new screen is covered as soon as it exists.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { bootDevice, browserEnv, missingBin } from './harness.mjs';

const skip = missingBin() || false;

// Leaves a text node, a double- or single-quoted attribute and a text area; any
// unescaped use makes a <b data-xss> element.
const MARKUP = '"\'></textarea><b data-xss>x</b>';

describe('typed markup on every screen', { skip, timeout: 120000 }, () => {
  let env;
  before(async () => { env = await browserEnv(); });
  after(async () => { await env?.close(); });

  test('every view and list of the page shows the sample document\'s texts with markup as text', async (t) => {
    const { page, errors } = await bootDevice(env);
    const result = await page.evaluate((markup) => {
      // Record ids and references, dates and the codes that pick a record's shape stay
      // as they are, so that each screen draws what it draws for real data.
      const CODES = new Set(['id', 'role', 'status', 'kind', 'rounding', 'lang']);
      const keep = (key, v) => CODES.has(key) || /Ids?$/.test(key) || /^\d{4}-\d{2}(-\d{2})?([T ].*)?$/.test(v);
      const mark = (v, key) => {
        if (typeof v === 'string') return keep(key, v) ? v : v + markup;
        if (Array.isArray(v)) return v.map((x) => mark(x, key));
        if (v && typeof v === 'object') return Object.fromEntries(Object.entries(v).map(([k, x]) => [k, mark(x, k)]));
        return v;
      };
      S = mark(S, '');
      const raw = [];
      const threw = [];
      const drawn = [];
      const check = (name, html) => {
        const box = document.getElementById('content');
        box.innerHTML = html;
        if (box.querySelector('[data-xss]')) raw.push(name);
        drawn.push(name);
      };
      for (const [route, fnName] of Object.entries(ROUTE_VIEWS)) {
        const fn = pageFn(fnName);
        if (!fn) continue;
        // A detail route shows the first record of its list's collection.
        const list = DETAIL_ROUTES[route];
        const first = list && Array.isArray(S[list]) && S[list][0];
        EDIT = null;
        try {
          check(`${fnName} (#/${route})`, fn({ p: route, a: first ? first.id : '', b: '' }));
        } catch (e) {
          threw.push(`${fnName}: ${e && e.message}`);
        }
      }
      EDIT = null;
      for (const [list, [fnName, ...args]] of Object.entries(LIST_VIEWS)) {
        const fn = pageFn(fnName);
        if (!fn) continue;
        FILTERS[list] = {};
        try {
          check(`${fnName} (list ${list})`, fn(...args));
        } catch (e) {
          threw.push(`${fnName}: ${e && e.message}`);
        }
      }
      document.getElementById('content').innerHTML = '';
      return { raw, threw, drawn };
    }, MARKUP);
    t.diagnostic(`drawn: ${result.drawn.join(', ')}`);
    assert.ok(result.drawn.length > 0, 'the page defines views');
    assert.deepEqual(result.threw, [], 'views that failed on the marked document');
    assert.deepEqual(result.raw, [], 'views that let markup through');
    assert.deepEqual(errors, []);
  });
});
