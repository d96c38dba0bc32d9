#!/usr/bin/env node
// Packs the page's own fonts for the executable: `node tools/build-fonts.mjs OUT.pack`.
//
// The fonts are the self-hosted Noto packages, split by unicode range, so a device
// downloads only the pieces its text needs. They are not inlined into the page (that
// would add megabytes to every page load); the host serves them from its own origin
// under /fonts/: a stylesheet per script, and the woff2 files they name. File names
// carry a hash of their bytes, so the host can let devices keep them for a year.
// The Japanese stylesheet is always linked; the Chinese and Korean ones only for
// those interface languages, which keeps a phone's first visit small.
//
// Japanese comes as static faces (400 and 700): printed papers then embed a real
// Japanese font, where a variable font would be printed as outlines. Chinese and
// Korean, for the interface languages, come as one variable face each.
//
// Pack layout, read by host/fonts.cpp:
//   ORBELA-FONTS\n
//   COUNT\n
//   NAME SIZE\n            (COUNT lines, in the order of the bytes below)
//   \n
//   the files' bytes, one after the other
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { ROOT } from './page-order.mjs';

/**
 * The faces the page carries: our stylesheet that names them, the family name, and
 * the package stylesheet that lists its pieces.
 */
export const FONT_SOURCES = Object.freeze([
  { sheet: 'fonts.css', family: 'Noto Sans JP', css: '@fontsource/noto-sans-jp/400.css' },
  { sheet: 'fonts.css', family: 'Noto Sans JP', css: '@fontsource/noto-sans-jp/700.css' },
  { sheet: 'fonts-sc.css', family: 'Noto Sans SC', css: '@fontsource-variable/noto-sans-sc/index.css' },
  { sheet: 'fonts-kr.css', family: 'Noto Sans KR', css: '@fontsource-variable/noto-sans-kr/index.css' },
]);

/** The @font-face rules of a package stylesheet. */
export function parseFaces(cssText) {
  const faces = [];
  for (const m of cssText.matchAll(/@font-face\s*{([^}]*)}/g)) {
    const body = m[1];
    const prop = (name) => {
      const p = new RegExp(`(?:^|;)\\s*${name}\\s*:\\s*([^;]+)`).exec(body);
      return p ? p[1].trim() : '';
    };
    const woff2 = /url\(([^)]+\.woff2)\)\s*format\(['"]?([\w-]+)['"]?\)/.exec(prop('src'));
    if (!woff2) continue;
    faces.push({
      style: prop('font-style') || 'normal',
      weight: prop('font-weight') || '400',
      range: prop('unicode-range'),
      file: woff2[1].replace(/^['"]|['"]$/g, ''),
      format: woff2[2],
    });
  }
  return faces;
}

const shortHash = (bytes) => createHash('sha256').update(bytes).digest('hex').slice(0, 12);

/** The stylesheets, then the font files they name. @returns {{name:string, bytes:Buffer}[]} */
export function buildFonts({ root = ROOT } = {}) {
  const files = [];
  /** @type {Map<string, string[]>} */
  const sheets = new Map();
  for (const src of FONT_SOURCES) {
    if (!sheets.has(src.sheet)) sheets.set(src.sheet, []);
    const rules = sheets.get(src.sheet);
    const cssPath = join(root, 'node_modules', src.css);
    const faces = parseFaces(readFileSync(cssPath, 'utf8'));
    if (!faces.length) throw new Error(`${src.css}: no woff2 faces`);
    for (const f of faces) {
      const bytes = readFileSync(join(dirname(cssPath), f.file));
      const stem = f.file.replace(/^.*\//, '').replace(/\.woff2$/, '');
      const name = `${stem}.${shortHash(bytes)}.woff2`;
      files.push({ name, bytes });
      rules.push(`@font-face{font-family:"${src.family}";font-style:${f.style};font-weight:${f.weight};` +
        `font-display:swap;src:url(${name}) format("${f.format}");` +
        (f.range ? `unicode-range:${f.range};` : '') + '}');
    }
  }
  const css = [...sheets].map(([name, rules]) => ({ name, bytes: Buffer.from(rules.join('\n') + '\n') }));
  return [...css, ...files];
}

/** The pack of the files (layout above). */
export function packFonts(files) {
  const index = ['ORBELA-FONTS', String(files.length), ...files.map((f) => `${f.name} ${f.bytes.length}`), '', ''];
  return Buffer.concat([Buffer.from(index.join('\n')), ...files.map((f) => f.bytes)]);
}

const isMain = process.argv[1] && import.meta.url === pathToFileURL(resolve(process.argv[1])).href;
if (isMain) {
  const out = process.argv[2];
  if (!out || process.argv.length > 3) {
    console.error('usage: node tools/build-fonts.mjs OUT.pack');
    process.exit(2);
  }
  try {
    const files = buildFonts();
    const pack = packFonts(files);
    mkdirSync(dirname(resolve(out)), { recursive: true });
    writeFileSync(out, pack);
    const sheets = files.filter((f) => f.name.endsWith('.css')).map((f) => `${f.name} ${(f.bytes.length / 1024).toFixed(0)} kB`);
    console.error(`fonts: ${out} (${(pack.length / 1048576).toFixed(2)} MB, ${files.length} files; ${sheets.join(', ')})`);
  } catch (e) {
    console.error(`build-fonts: ${e.message}`);
    process.exit(1);
  }
}
