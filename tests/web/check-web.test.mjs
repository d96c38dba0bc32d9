// The static check's guards of the shared scope, each on a small fixture page: the
// fault it must catch, and the sound form of the same thing it must accept.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { checkScripts } from '../../tools/check-scope.mjs';

// The pieces of the shell that the guards read, as the page has them.
const SHELL = `
function pageFn(name) { const f = globalThis[name]; return typeof f === 'function' ? f : null; }
function esc(s) { return String(s).replace(/</g, '&lt;'); }
const ACTIONS = { goto: () => {} };
`;

/** Runs the check on a page of fixture scripts (name → text) and returns its problems. */
function check(scripts, { html = [], notBuilt = {} } = {}) {
  const files = new Map(Object.entries({ 'shell.js': SHELL, ...scripts }).map(([n, t]) => [`/fixture/${n}`, t]));
  return checkScripts([...files.keys()], {
    files, html, notBuilt: JSON.stringify(notBuilt), rel: (p) => p.replace('/fixture/', ''),
  });
}

const CASES = [
  {
    what: 'a function declared in a second script replaces the first page-wide',
    scripts: { 'a.js': 'function fmt(s) { return esc(s); }', 'b.js': 'function esc(s) { return s; }\nfunction fmt2() {}' },
    expect: [/^b\.js:1: top-level name "esc" declared again \(first function at shell\.js:3\)/],
  },
  {
    what: 'a var declared again in a second script',
    scripts: { 'a.js': 'var LIMIT = 3;', 'b.js': 'var LIMIT = 4;' },
    expect: [/^b\.js:1: top-level name "LIMIT" declared again/],
  },
  {
    what: 'an action registered twice',
    scripts: { 'a.js': 'Object.assign(ACTIONS, { open: () => 1 });', 'b.js': 'Object.assign(ACTIONS, {\n  goto: () => 2 });' },
    expect: [/^b\.js:2: action "goto" registered again \(first at shell\.js:4\)/],
  },
  {
    what: 'actions registered under names the check cannot read',
    scripts: { 'a.js': "const more = { x: () => 1 };\nObject.assign(ACTIONS, more);\nfor (const k of ['y']) ACTIONS[k] = () => 2;" },
    expect: [/^a\.js:2: actions added from something other than an object literal/, /^a\.js:3: an action registered under a computed name/],
  },
  {
    what: 'data-act names no action: in markup, through helpers, as act:, from setAttribute, in the page markup',
    scripts: {
      'a.js': [
        "function btn(act, label) { return '<button data-act=\"' + esc(act) + '\">' + esc(label) + '</button>'; }",
        'function rowBtn(name) { return btn(name, "x"); }',
        'function tpl(a) { return `<i data-act="${a}"></i>`; }',
        "const A = '<a data-act=\"goto\">ok</a><b data-act=\"lost1\">';",
        "const B = rowBtn(A ? 'lost2' : 'goto') + tpl('lost3') + btn('goto', 'ok');",
        "const C = { act: 'lost4', id: 1 };",
        "document.body.setAttribute('data-act', 'lost5');",
        'ACTIONS.lost6();',
      ].join('\n'),
    },
    html: [{ path: 'index.html', text: '<p>\n<button data-act="lost7">x</button>' }],
    expect: [
      /^a\.js:4: data-act names the action "lost1", which nobody registers/,
      /^a\.js:5: rowBtn\(\) names the action "lost2"/,
      /^a\.js:5: tpl\(\) names the action "lost3"/,
      /^a\.js:6: act: names the action "lost4"/,
      /^a\.js:7: data-act names the action "lost5"/,
      /^a\.js:8: ACTIONS\.lost6\(\) names the action "lost6"/,
      /^index\.html:2: data-act names the action "lost7"/,
    ],
  },
  {
    what: 'views, lists, hooks and globals that no script defines',
    scripts: {
      'a.js': [
        "const ROUTE_VIEWS = Object.freeze({ home: 'viewHome', stock: 'viewStok' });",
        "const LIST_VIEWS = Object.freeze({ stock: ['stockListHTML', 200] });",
        "function draw(k) { const f = pageFn(k ? 'afterStock' : 'viewHome'); return f && (globalThis).STOCK_STATE && window.innerWidth; }",
        "function viewHome() { return ''; }",
      ].join('\n'),
    },
    expect: [
      /^a\.js:1: ROUTE_VIEWS names "viewStok", which no script defines/,
      /^a\.js:2: LIST_VIEWS names "stockListHTML"/,
      /^a\.js:3: pageFn names "afterStock"/,
      /^a\.js:3: globalThis names "STOCK_STATE"/,
    ],
  },
  {
    what: 'names looked up on globalThis but declared with const, let or class',
    scripts: {
      'a.js': "const ROUTE_VIEWS = { home: 'viewHome' };\nfunction f() { return pageFn('hook') && globalThis.RECV && pageFn('Tool'); }",
      'b.js': "const viewHome = () => '';\nlet RECV = {};\nclass Tool {}",
    },
    expect: [
      /^b\.js:1: "viewHome" is looked up by name \(ROUTE_VIEWS at a\.js:1\) but declared with const/,
      /^b\.js:2: "RECV" is looked up by name \(globalThis at a\.js:2\) but declared with let/,
      /^b\.js:3: "Tool" is looked up by name \(pageFn at a\.js:2\) but declared with class/,
      /^a\.js:2: pageFn names "hook"/,
    ],
  },
  {
    what: 'the not-built list: names whose screen landed, names used nowhere, a name twice',
    scripts: {
      'a.js': "const ROUTE_VIEWS = { home: 'viewHome', stock: 'viewStock' };\nconst B = '<b data-act=\"newItem\">' + '<b data-act=\"goto\">';",
      'b.js': 'function viewHome() {}\nvar viewStock = () => 1;',
    },
    notBuilt: { home: ['viewHome', 'goto', 'gone'], stock: ['viewStock', 'newItem'], items: ['newItem'] },
    expect: [
      /^tools\/not-built\.json: "newItem" is listed twice/,
      /^tools\/not-built\.json: "viewHome" \(home\) is built now \(b\.js:1\)/,
      /^tools\/not-built\.json: "goto" \(home\) is built now \(shell\.js:4\)/,
      /^tools\/not-built\.json: "gone" \(home\) is named nowhere any more/,
      /^tools\/not-built\.json: "viewStock" \(stock\) is built now \(b\.js:2\)/,
    ],
  },
  {
    what: 'the sound forms pass: listed unbuilt names, function hooks, var globals, library globals',
    scripts: {
      'a.js': [
        "const ROUTE_VIEWS = Object.freeze({ home: 'viewHome', stock: 'viewStock' });",
        "const LIST_VIEWS = Object.freeze({ stock: ['stockListHTML'] });",
        "var PREV = { url: '' };",
        "function viewHome() { return '<a data-act=\"goto\">' + (pageFn('maybeAlert') ? 1 : 0) + '</a>'; }",
        "function peek() { return (globalThis).PREV && (globalThis).RECV && window.scrollY && globalThis.ClipboardItem; }",
        "const BTN = { act: 'newStock' };",
        "Object.assign(ACTIONS, { open: () => ACTIONS.goto() }, { close: () => 1 });",
      ].join('\n'),
    },
    notBuilt: { stock: ['viewStock', 'stockListHTML', 'maybeAlert', 'newStock', 'RECV'] },
    expect: [],
  },
];

test('each guard of the shared scope fails its fixture, and the sound forms pass', () => {
  for (const c of CASES) {
    const problems = check(c.scripts, c);
    for (const re of c.expect) assert.ok(problems.some((p) => re.test(p)), `${c.what}: expected ${re}, got:\n${problems.join('\n')}`);
    assert.equal(problems.length, c.expect.length, `${c.what}: got:\n${problems.join('\n')}`);
  }
});

test('the not-built list must be an object of screen → names', () => {
  for (const [text, re] of [['[1]', /expected an object/], ['{"a": "x"}', /"a": expected a list of names/], ['{', /not JSON/]]) {
    const files = new Map([['/fixture/shell.js', SHELL]]);
    const problems = checkScripts([...files.keys()], { files, notBuilt: text });
    assert.equal(problems.length, 1, text);
    assert.match(problems[0], re, text);
  }
});
