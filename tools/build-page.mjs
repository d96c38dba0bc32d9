#!/usr/bin/env node
// Assembles web/ into the one HTML document that the executable carries and serves
// at "/": `node tools/build-page.mjs OUT.html`.
//
// The order is web/page-order.txt and nothing else. Styles go into <head>; every
// script goes into <body>, so that the host's injection of
// <script>window.__OB_SERVER=1;</script> before the first </head> runs before any
// of them. Library code is inlined from node_modules with "</script" and "<!--"
// escaped (see escapeScript), and the result is checked to still parse.
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import vm from 'node:vm';
import { ROOT, moduleName, pageOrder } from './page-order.mjs';

/**
 * Makes JavaScript text safe inside an inline <script> element without changing what
 * it means: "</script" would end the element and "<!--" would switch the HTML parser
 * into its double-escaped state. Both can only stand inside a string, template,
 * regular expression or comment, where "<\/script" and "\x3C!--" read the same.
 * @returns {{text:string, count:number}}
 */
export function escapeScript(text) {
  let count = 0;
  const out = text
    .replace(/<\/(script)/gi, (_, w) => { count++; return '<\\/' + w; })
    .replace(/<!--/g, () => { count++; return '\\x3C!--'; });
  return { text: out, count };
}

/** The same for CSS inside <style>. */
export function escapeStyle(text) {
  return text.replace(/<\/(style)/gi, '<\\/$1');
}

function attr(v) {
  return String(v).replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');
}

function checkModuleSyntax(text, path) {
  const dir = mkdtempSync(join(tmpdir(), 'ob-page-'));
  try {
    const f = join(dir, 'check.mjs');
    writeFileSync(f, text);
    execFileSync(process.execPath, ['--check', f], { stdio: 'pipe' });
  } catch (e) {
    throw new Error(`${path}: does not parse after escaping: ${e.stderr || e.message}`);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

/** Builds the page text. @returns {{html:string, report:string[]}} */
export function buildPage({ root = ROOT } = {}) {
  const frame = readFileSync(join(root, 'web', 'index.html'), 'utf8');
  const heads = frame.match(/<\/head>/gi) || [];
  const bodies = frame.match(/<\/body>/gi) || [];
  if (heads.length !== 1 || bodies.length !== 1) {
    throw new Error('web/index.html must hold exactly one </head> and one </body>');
  }
  const styles = [];
  const scripts = [];
  const report = [];
  for (const e of pageOrder()) {
    const src = readFileSync(e.abs, 'utf8');
    if (e.kind === 'css') {
      styles.push(`<style data-src="${attr(e.path)}">\n${escapeStyle(src)}\n</style>`);
      report.push(`css    ${e.path}`);
      continue;
    }
    const { text, count } = escapeScript(src);
    if (e.kind === 'module') {
      if (count) checkModuleSyntax(text, e.path);
      const id = 'lib-' + moduleName(e.path);
      scripts.push(`<script type="text/plain" id="${attr(id)}" data-src="${attr(e.path)}">\n${text}\n</script>`);
    } else {
      try {
        new vm.Script(text, { filename: e.path });
      } catch (err) {
        throw new Error(`${e.path}: does not parse${count ? ' after escaping' : ''}: ${err.message}`);
      }
      scripts.push(`<script data-src="${attr(e.path)}">\n${text}\n</script>`);
    }
    report.push(`${e.kind.padEnd(6)} ${e.path}${count ? `  (${count} escaped)` : ''}`);
  }
  const headAt = frame.search(/<\/head>/i);
  let html = frame.slice(0, headAt) + styles.join('\n') + '\n' + frame.slice(headAt);
  const bodyAt = html.search(/<\/body>/i);
  html = html.slice(0, bodyAt) + scripts.join('\n') + '\n' + html.slice(bodyAt);
  // The host injects before the FIRST </head>: it must be the real one.
  const first = html.search(/<\/head>/i);
  if (first !== headAt + styles.join('\n').length + 1) {
    throw new Error('a stylesheet contains "</head>": the host would inject in the wrong place');
  }
  return { html, report };
}

const isMain = process.argv[1] && import.meta.url === pathToFileURL(resolve(process.argv[1])).href;
if (isMain) {
  const out = process.argv[2];
  if (!out || process.argv.length > 3) {
    console.error('usage: node tools/build-page.mjs OUT.html');
    process.exit(2);
  }
  try {
    const { html, report } = buildPage();
    mkdirSync(dirname(resolve(out)), { recursive: true });
    writeFileSync(out, html);
    if (process.env.OB_BUILD_VERBOSE) console.error(report.join('\n'));
    console.error(`page: ${out} (${(Buffer.byteLength(html) / 1048576).toFixed(2)} MB, ${report.length} parts)`);
  } catch (e) {
    console.error(`build-page: ${e.message}`);
    process.exit(1);
  }
}
