// The static check of the web scripts as one program: TypeScript's checker on our
// JavaScript, and the guards of the page's one shared scope that TypeScript does not
// give. tools/check-web.mjs runs it on the page; tests/web/check-web.test.mjs on
// small fixtures.
//
// Guards of the shared scope:
//  - a top-level name declared twice (a second `function esc` would silently replace
//    the first page-wide: JavaScript allows it and TypeScript accepts it);
//  - an ACTIONS key registered twice, or under a name the check cannot read;
//  - an action named in data-act or `act:` that nobody registers;
//  - a name in ROUTE_VIEWS, LIST_VIEWS, pageFn(…) or read from globalThis that no
//    script defines;
//  - such a looked-up name declared with const, let or class (those are not
//    properties of globalThis, so the lookup never finds them).
// Names of screens not built yet are allowed by one list, tools/not-built.json
// (screen → names); a name leaves it when its screen lands, and the check says so.
import { dirname } from 'node:path';
import ts from 'typescript';

export const NOT_BUILT_PATH = 'tools/not-built.json';

export const TS_OPTIONS = Object.freeze({
  allowJs: true,
  checkJs: true,
  noEmit: true,
  strict: false,
  noImplicitAny: false,
  target: ts.ScriptTarget.ES2022,
  lib: ['lib.es2022.d.ts', 'lib.dom.d.ts', 'lib.dom.iterable.d.ts'],
  types: [],
  skipLibCheck: true,
});

// The diagnostics that mean a real mistake in untyped JavaScript; plain type
// inference on dynamic data is not reported.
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

// The library files are the same for every program: parse them once per process.
const LIB_DIR = dirname(ts.getDefaultLibFilePath(TS_OPTIONS));
const libCache = new Map();

/**
 * A compiler host that reads `files` (absolute path → text) from memory when given,
 * and parses the library files once.
 */
function compilerHost(files) {
  const host = ts.createCompilerHost(TS_OPTIONS);
  const read = host.getSourceFile.bind(host);
  host.getSourceFile = (name, lang, onError) => {
    if (files && files.has(name)) return ts.createSourceFile(name, files.get(name), lang, true);
    if (!name.startsWith(LIB_DIR)) return read(name, lang, onError);
    if (!libCache.has(name)) libCache.set(name, read(name, lang, onError));
    return libCache.get(name);
  };
  if (files) {
    const exists = host.fileExists.bind(host);
    const readFile = host.readFile.bind(host);
    host.fileExists = (name) => files.has(name) || exists(name);
    host.readFile = (name) => (files.has(name) ? files.get(name) : readFile(name));
  }
  return host;
}

/**
 * Reads the not-built list: { screen: [name, …] }. Returns the names (name → screen)
 * and the problems of the list itself.
 */
export function readNotBuilt(text, path = NOT_BUILT_PATH) {
  const names = new Map();
  const problems = [];
  let data;
  try {
    data = JSON.parse(text);
  } catch (e) {
    return { names, problems: [`${path}: not JSON: ${e.message}`] };
  }
  if (!data || typeof data !== 'object' || Array.isArray(data)) {
    return { names, problems: [`${path}: expected an object of screen → list of names`] };
  }
  for (const [screen, list] of Object.entries(data)) {
    if (!Array.isArray(list) || list.some((n) => typeof n !== 'string' || !/^[A-Za-z_$][\w$]*$/.test(n))) {
      problems.push(`${path}: "${screen}": expected a list of names`);
      continue;
    }
    for (const n of list) {
      if (names.has(n)) problems.push(`${path}: "${n}" is listed twice (under "${names.get(n)}" and "${screen}")`);
      else names.set(n, screen);
    }
  }
  return { names, problems };
}

/**
 * Checks the scripts (absolute paths, in page order) as one program.
 * opts.files: absolute path → text, read instead of the disk (fixtures);
 * opts.extraRoots: declaration files for names the page has without our scripts;
 * opts.html: [{ path, text }] markup whose data-act names count as well;
 * opts.notBuilt: the text of the not-built list; opts.rel: path → shown path.
 * @returns {string[]} problems, one line each
 */
export function checkScripts(scripts, opts = {}) {
  const rel = opts.rel || ((p) => p);
  const program = ts.createProgram([...(opts.extraRoots || []), ...scripts], TS_OPTIONS, compilerHost(opts.files));
  const checker = program.getTypeChecker();
  const problems = [];
  const diags = [...program.getSyntacticDiagnostics(), ...program.getSemanticDiagnostics(), ...program.getGlobalDiagnostics()];
  for (const d of diags) {
    const what = d.code < 2000 && d.code !== 1117 ? 'syntax' : REPORTED.get(d.code);
    if (!what) continue;
    const msg = ts.flattenDiagnosticMessageText(d.messageText, ' ');
    if (d.file) {
      const { line, character } = d.file.getLineAndCharacterOfPosition(d.start || 0);
      problems.push(`${rel(d.file.fileName)}:${line + 1}:${character + 1}: ${what}: ${msg} (TS${d.code})`);
    } else {
      problems.push(`${what}: ${msg} (TS${d.code})`);
    }
  }
  const sources = scripts.map((s) => program.getSourceFile(s)).filter(Boolean);
  const list = readNotBuilt(opts.notBuilt == null ? '{}' : opts.notBuilt);
  problems.push(...list.problems);
  problems.push(...scopeProblems(sources, checker, list.names, opts.html || [], rel));
  return problems;
}

const ACT_NAME = /data-act\s*=\s*\\?["']?([A-Za-z_$][\w$]*)/g;
const ACT_OPEN = /data-act\s*=\s*\\?["']?$/;

function unwrap(node) {
  while (node && (ts.isParenthesizedExpression(node) || ts.isAsExpression(node) || ts.isNonNullExpression(node))) node = node.expression;
  return node;
}

function isStringy(node) {
  return node && (ts.isStringLiteral(node) || ts.isNoSubstitutionTemplateLiteral(node));
}

/** The name a function is called by: its declared name or the variable it is given to. */
function functionName(fn) {
  if (ts.isFunctionDeclaration(fn)) return fn.name ? fn.name.text : '';
  const p = fn.parent;
  if (p && ts.isVariableDeclaration(p) && ts.isIdentifier(p.name)) return p.name.text;
  return '';
}

function enclosingFunction(node) {
  for (let n = node.parent; n; n = n.parent) {
    if (ts.isFunctionDeclaration(n) || ts.isFunctionExpression(n) || ts.isArrowFunction(n)) return n;
  }
  return null;
}

/** The string values an expression can have when it is literal: 'a', c ? 'a' : 'b'. */
function literalValues(node) {
  const n = unwrap(node);
  if (isStringy(n)) return [n.text];
  if (n && ts.isConditionalExpression(n)) return [...literalValues(n.whenTrue), ...literalValues(n.whenFalse)];
  return [];
}

/** The object literal of `{…}` or `Object.freeze({…})`. */
function objectLiteralOf(node) {
  let n = unwrap(node);
  if (n && ts.isCallExpression(n) && n.arguments.length === 1 && n.expression.getText() === 'Object.freeze') n = unwrap(n.arguments[0]);
  return n && ts.isObjectLiteralExpression(n) ? n : null;
}

function propName(p) {
  if (!p.name) return null;
  if (ts.isIdentifier(p.name) || ts.isStringLiteral(p.name) || ts.isNumericLiteral(p.name)) return p.name.text;
  return null;
}

function isGlobalObject(node) {
  const n = unwrap(node);
  return !!n && ts.isIdentifier(n) && (n.text === 'globalThis' || n.text === 'window');
}

function bindingNames(name, out = []) {
  if (ts.isIdentifier(name)) out.push(name);
  else for (const el of name.elements) if (!ts.isOmittedExpression(el)) bindingNames(el.name, out);
  return out;
}

function scopeProblems(sources, checker, notBuilt, htmlFiles, rel) {
  const problems = [];
  const at = (node) => {
    const sf = node.getSourceFile();
    const { line } = sf.getLineAndCharacterOfPosition(node.getStart(sf));
    return `${rel(sf.fileName)}:${line + 1}`;
  };
  /** name → [{ where, kind }] of top-level declarations */
  const decls = new Map();
  /** name → [where] of ACTIONS registrations */
  const actionKeys = new Map();
  /** name → [{ where, via }] of action references */
  const actionRefs = new Map();
  /** name → [{ where, via, node }] of names looked up on the global object */
  const lookups = new Map();
  /** names assigned to globalThis.X / window.X by a script */
  const assigned = new Map();
  const actionParams = new Set(); // "fn#index": a parameter that carries an action name
  const calls = []; // calls of named functions, for action names passed down
  const push = (map, key, v) => { if (!map.has(key)) map.set(key, []); map.get(key).push(v); };

  const actionRef = (name, node, via) => push(actionRefs, name, { where: at(node), via });

  /** An expression that becomes a data-act value: literals count, a parameter is followed to its callers. */
  function actionExpr(expr, via) {
    let n = unwrap(expr);
    if (n && ts.isCallExpression(n) && n.arguments.length === 1 && ts.isIdentifier(n.expression) &&
      (n.expression.text === 'esc' || n.expression.text === 'String')) n = unwrap(n.arguments[0]);
    for (const v of literalValues(n)) actionRef(v, n, via);
    if (n && ts.isIdentifier(n)) {
      const fn = enclosingFunction(n);
      const index = fn ? fn.parameters.findIndex((p) => ts.isIdentifier(p.name) && p.name.text === n.text) : -1;
      const name = fn ? functionName(fn) : '';
      if (index >= 0 && name && !actionParams.has(`${name}#${index}`)) {
        actionParams.add(`${name}#${index}`);
        return true;
      }
    }
    return false;
  }

  function registerKeys(obj) {
    for (const p of obj.properties) {
      const name = ts.isSpreadAssignment(p) ? null : propName(p);
      if (name == null) problems.push(`${at(p)}: an action registered under a name the check cannot read; name each action in the literal`);
      else push(actionKeys, name, at(p));
    }
  }

  function lookup(name, node, via) {
    push(lookups, name, { where: at(node), via, node });
  }

  function topLevel(sf) {
    for (const st of sf.statements) {
      if (ts.isFunctionDeclaration(st) && st.name) push(decls, st.name.text, { where: at(st), kind: 'function' });
      else if (ts.isClassDeclaration(st) && st.name) push(decls, st.name.text, { where: at(st), kind: 'class' });
      else if (ts.isVariableStatement(st)) {
        const f = st.declarationList.flags;
        const kind = f & ts.NodeFlags.Const ? 'const' : f & ts.NodeFlags.Let ? 'let' : 'var';
        for (const d of st.declarationList.declarations) {
          for (const id of bindingNames(d.name)) push(decls, id.text, { where: at(id), kind });
          if (!ts.isIdentifier(d.name) || !d.initializer) continue;
          const obj = objectLiteralOf(d.initializer);
          if (d.name.text === 'ACTIONS' && obj) registerKeys(obj);
          if (d.name.text === 'ROUTE_VIEWS' && obj) {
            for (const p of obj.properties) if (ts.isPropertyAssignment(p)) for (const v of literalValues(p.initializer)) lookup(v, p.initializer, 'ROUTE_VIEWS');
          }
          if (d.name.text === 'LIST_VIEWS' && obj) {
            for (const p of obj.properties) {
              const arr = ts.isPropertyAssignment(p) ? unwrap(p.initializer) : null;
              if (arr && ts.isArrayLiteralExpression(arr) && arr.elements.length) {
                for (const v of literalValues(arr.elements[0])) lookup(v, arr.elements[0], 'LIST_VIEWS');
              }
            }
          }
        }
      }
    }
  }

  function visit(node) {
    // Literal names in markup text: data-act="name".
    if (isStringy(node) || ts.isTemplateHead(node) || ts.isTemplateMiddle(node) || ts.isTemplateTail(node)) {
      for (const m of node.text.matchAll(ACT_NAME)) actionRef(m[1], node, 'data-act');
    }
    if (ts.isBinaryExpression(node) && node.operatorToken.kind === ts.SyntaxKind.PlusToken) {
      // '…data-act="' + name + '"…': the piece after the attribute's opening.
      let left = node.left;
      while (ts.isBinaryExpression(left) && left.operatorToken.kind === ts.SyntaxKind.PlusToken) left = left.right;
      if (isStringy(left) && ACT_OPEN.test(left.text)) actionExpr(node.right, 'data-act');
    }
    if (ts.isTemplateExpression(node)) {
      let before = node.head.text;
      for (const span of node.templateSpans) {
        if (ACT_OPEN.test(before)) actionExpr(span.expression, 'data-act');
        before = span.literal.text;
      }
    }
    if (ts.isPropertyAssignment(node) && propName(node) === 'act') actionExpr(node.initializer, 'act:');
    if (ts.isShorthandPropertyAssignment(node) && node.name.text === 'act') actionExpr(node.name, 'act:');
    if (ts.isCallExpression(node)) {
      const callee = unwrap(node.expression);
      const args = node.arguments;
      if (ts.isIdentifier(callee)) {
        if (callee.text === 'pageFn' && args.length) for (const v of literalValues(args[0])) lookup(v, args[0], 'pageFn');
        calls.push({ name: callee.text, args });
      } else if (ts.isPropertyAccessExpression(callee)) {
        const obj = unwrap(callee.expression);
        const method = callee.name.text;
        if (method === 'assign' && ts.isIdentifier(obj) && obj.text === 'Object' && args.length && unwrap(args[0]).getText() === 'ACTIONS') {
          for (const a of args.slice(1)) {
            const lit = objectLiteralOf(a);
            if (lit) registerKeys(lit);
            else problems.push(`${at(a)}: actions added from something other than an object literal; name each action in the literal`);
          }
        } else if (method === 'setAttribute' && args.length === 2 && literalValues(args[0])[0] === 'data-act') {
          actionExpr(args[1], 'data-act');
        } else if (ts.isIdentifier(obj) && obj.text === 'ACTIONS') {
          actionRef(method, callee.name, 'ACTIONS.' + method + '()');
        }
      }
    }
    if (ts.isBinaryExpression(node) && node.operatorToken.kind === ts.SyntaxKind.EqualsToken) {
      const target = unwrap(node.left);
      if ((ts.isPropertyAccessExpression(target) || ts.isElementAccessExpression(target)) && unwrap(target.expression).getText() === 'ACTIONS') {
        const name = ts.isPropertyAccessExpression(target) ? target.name.text : literalValues(target.argumentExpression)[0];
        if (name == null) problems.push(`${at(node)}: an action registered under a computed name the check cannot read; name it`);
        else push(actionKeys, name, at(node));
      }
      if (ts.isPropertyAccessExpression(target) && target.name.text === 'act' && unwrap(target.expression).getText().endsWith('dataset')) {
        actionExpr(node.right, 'data-act');
      }
    }
    if ((ts.isPropertyAccessExpression(node) || ts.isElementAccessExpression(node)) && isGlobalObject(node.expression)) {
      const name = ts.isPropertyAccessExpression(node) ? node.name.text : literalValues(node.argumentExpression)[0];
      if (name != null) {
        const parent = node.parent;
        const written = ts.isBinaryExpression(parent) && parent.left === node && parent.operatorToken.kind === ts.SyntaxKind.EqualsToken;
        if (written) push(assigned, name, at(node));
        else lookup(name, node, 'globalThis');
      }
    }
    ts.forEachChild(node, visit);
  }

  for (const sf of sources) {
    topLevel(sf);
    visit(sf);
  }
  for (const h of htmlFiles) {
    h.text.split('\n').forEach((line, i) => {
      for (const m of line.matchAll(ACT_NAME)) push(actionRefs, m[1], { where: `${h.path}:${i + 1}`, via: 'data-act' });
    });
  }
  // Action names passed down to helpers that put them into data-act, to any depth.
  for (let changed = true; changed;) {
    changed = false;
    for (const c of calls) {
      c.args.forEach((a, i) => {
        if (actionParams.has(`${c.name}#${i}`) && !c.done?.has(i)) {
          (c.done = c.done || new Set()).add(i);
          if (actionExpr(a, `${c.name}()`)) changed = true;
        }
      });
    }
  }

  for (const [name, list] of decls) {
    for (const d of list.slice(1)) {
      problems.push(`${d.where}: top-level name "${name}" declared again (first ${list[0].kind} at ${list[0].where}); ` +
        'all scripts share one scope, so one replaces the other page-wide');
    }
  }
  for (const [name, list] of actionKeys) {
    for (const w of list.slice(1)) problems.push(`${w}: action "${name}" registered again (first at ${list[0]})`);
  }

  const seen = new Set();
  const once = (line) => { if (!seen.has(line)) { seen.add(line); problems.push(line); } };
  for (const [name, refs] of actionRefs) {
    if (actionKeys.has(name) || notBuilt.has(name)) continue;
    for (const r of refs) {
      once(`${r.where}: ${r.via} names the action "${name}", which nobody registers in ACTIONS and which is not on ${NOT_BUILT_PATH}`);
    }
  }
  const lexical = (name) => (decls.get(name) || []).find((d) => d.kind !== 'function' && d.kind !== 'var');
  const defined = (name) => (decls.get(name) || []).some((d) => d.kind === 'function' || d.kind === 'var') || assigned.has(name);
  for (const [name, refs] of lookups) {
    const lex = lexical(name);
    if (lex) {
      for (const r of refs) {
        once(`${lex.where}: "${name}" is looked up by name (${r.via} at ${r.where}) but declared with ${lex.kind}, ` +
          'which globalThis does not carry: make it a function declaration (or var)');
      }
      continue;
    }
    if (defined(name) || notBuilt.has(name)) continue;
    for (const r of refs) {
      if (r.via === 'globalThis') {
        const type = checker.getTypeAtLocation(unwrap(r.node.expression));
        if (type && checker.getPropertyOfType(type, name)) continue;
      }
      once(`${r.where}: ${r.via} names "${name}", which no script defines and which is not on ${NOT_BUILT_PATH}`);
    }
  }
  for (const [name, screen] of notBuilt) {
    const asAction = actionRefs.has(name);
    const asLookup = lookups.has(name);
    if (!asAction && !asLookup) {
      problems.push(`${NOT_BUILT_PATH}: "${name}" (${screen}) is named nowhere any more: take it off the list`);
    } else if ((!asAction || actionKeys.has(name)) && (!asLookup || defined(name) || lexical(name))) {
      const where = asAction ? actionKeys.get(name)[0] : ((decls.get(name) || [])[0] || {}).where || assigned.get(name)[0];
      problems.push(`${NOT_BUILT_PATH}: "${name}" (${screen}) is built now (${where}): take it off the list`);
    }
  }
  return problems;
}
