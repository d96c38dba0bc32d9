// The page assembly: escaping of inlined code and the shape the host relies on.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import vm from 'node:vm';
import { buildPage, escapeScript } from '../../tools/build-page.mjs';
import { pageOrder } from '../../tools/page-order.mjs';

test('escapeScript keeps the meaning of code that holds "</script" or "<!--"', () => {
  const cases = [
    'var s = "</script>";',
    "var s = '<!-- x -->' + '</SCRIPT >';",
    'var s = `a</script>${1}`;',
    'var r = /<!--/.test("<!--");',
    'var r = /[<]\\/script/u.source;',
    '// </script> in a comment\nvar s = 1;',
  ];
  for (const src of cases) {
    const { text, count } = escapeScript(src);
    assert.ok(count > 0 || !/<\/script|<!--/i.test(src), src);
    assert.doesNotMatch(text, /<\/script|<!--/i, src);
    const before = vm.runInNewContext(src + ';[typeof s === "undefined" ? null : s, typeof r === "undefined" ? null : r]');
    const after = vm.runInNewContext(text + ';[typeof s === "undefined" ? null : s, typeof r === "undefined" ? null : r]');
    assert.deepEqual(JSON.stringify(after), JSON.stringify(before), src);
  }
});

test('the built page: styles in the head, every script in page order in the body', () => {
  const { html } = buildPage();
  const order = pageOrder();
  const headEnd = html.indexOf('</head>');
  assert.equal(html.search(/<\/head>/i), headEnd, 'the first </head> is the real one');
  assert.ok(html.indexOf('<script') > headEnd, 'no script before the host\'s injected flag');
  // The host's injection lands before every script of ours.
  const served = html.slice(0, headEnd) + '<script>window.__OB_SERVER=1;</script>' + html.slice(headEnd);
  assert.ok(served.indexOf('__OB_SERVER=1') < served.indexOf('<script data-src'));

  const scripts = [...html.matchAll(/<script([^>]*)>([\s\S]*?)<\/script>/g)];
  const expected = order.filter((e) => e.kind !== 'css');
  assert.deepEqual(scripts.map((m) => /data-src="([^"]+)"/.exec(m[1])[1]), expected.map((e) => e.path));
  for (const [m, e] of scripts.map((m, i) => [m, expected[i]])) {
    assert.equal(/type="text\/plain"/.test(m[1]), e.kind === 'module', e.path);
    assert.doesNotMatch(m[2], /<!--/, `${e.path} would switch the parser into its escaped state`);
  }
  const styles = [...html.matchAll(/<style data-src="([^"]+)">/g)].map((m) => m[1]);
  assert.deepEqual(styles, order.filter((e) => e.kind === 'css').map((e) => e.path));
  assert.ok(html.lastIndexOf('<style data-src') < headEnd);
  assert.equal(scripts.at(-1)[1].includes('web/start.js'), true, 'the boot script runs last');
});
