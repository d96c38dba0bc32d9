// Part of the static check: names that scripts look up at run time by name --
// through pageFn('name'), (globalThis).name, or the tables ROUTE_VIEWS and
// LIST_VIEWS -- must be properties of the page's global object. A top-level
// `const` or `let` is not one: the look-up finds nothing and the screen silently
// falls back (a dead button, the "not yet available" card). Such a name has to be
// declared with `function` (or `var`).
import { relative } from 'node:path';
import ts from 'typescript';

const NAME_TABLES = new Set(['ROUTE_VIEWS', 'LIST_VIEWS']);

/** The expression under parentheses and casts (`/** @type {any} *\/ (globalThis)`). */
function bare(node) {
  let n = node;
  while (n && (ts.isParenthesizedExpression(n) || ts.isAsExpression(n) || ts.isTypeAssertionExpression(n))) n = n.expression;
  return n;
}

/** String literals that are values (not property names) inside a table's initializer. */
function tableNames(init, add) {
  const visit = (n) => {
    if (ts.isStringLiteral(n)) add(n.text, n);
    else if (ts.isPropertyAssignment(n)) visit(n.initializer);
    else ts.forEachChild(n, visit);
  };
  visit(init);
}

/**
 * @param {ts.Program} program
 * @param {string[]} files absolute paths of the page's scripts
 * @param {string} root the repository root, for the reported paths
 * @returns {string[]} problems
 */
export function hookProblems(program, files, root) {
  /** @type {Map<string, string>} name -> where it is looked up (first place) */
  const hooks = new Map();
  /** @type {{name: string, where: string}[]} */
  const lexical = [];
  const at = (sf, node) => {
    const { line } = sf.getLineAndCharacterOfPosition(node.getStart(sf));
    return `${relative(root, sf.fileName)}:${line + 1}`;
  };
  for (const file of files) {
    const sf = program.getSourceFile(file);
    if (!sf) continue;
    const add = (name, node) => { if (!hooks.has(name)) hooks.set(name, at(sf, node)); };
    for (const st of sf.statements) {
      if (!ts.isVariableStatement(st) || !(st.declarationList.flags & (ts.NodeFlags.Const | ts.NodeFlags.Let))) continue;
      for (const d of st.declarationList.declarations) {
        if (ts.isIdentifier(d.name)) lexical.push({ name: d.name.text, where: at(sf, d) });
      }
    }
    const visit = (n) => {
      if (ts.isCallExpression(n) && ts.isIdentifier(n.expression) && n.expression.text === 'pageFn' &&
          n.arguments.length && ts.isStringLiteral(n.arguments[0])) {
        add(n.arguments[0].text, n);
      } else if (ts.isPropertyAccessExpression(n)) {
        const obj = bare(n.expression);
        if (obj && ts.isIdentifier(obj) && obj.text === 'globalThis') add(n.name.text, n);
      } else if (ts.isVariableDeclaration(n) && ts.isIdentifier(n.name) && NAME_TABLES.has(n.name.text) && n.initializer) {
        tableNames(n.initializer, add);
      }
      ts.forEachChild(n, visit);
    };
    visit(sf);
  }
  return lexical.filter((d) => hooks.has(d.name)).map((d) =>
    `${d.where}: ${d.name} is looked up by name (${hooks.get(d.name)}) but declared with const/let, ` +
    'which is no property of globalThis: declare it with function (or var)');
}
