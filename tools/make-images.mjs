#!/usr/bin/env node
// Draws the built-in images (tools/images/artwork.mjs) to PNG and writes them as
// data URLs into web/core/images.js: `node tools/make-images.mjs`. Run it after a
// change to the artwork and commit both. PNG is the images' stored form: other
// devices and earlier data files expect it, and a picture does not depend on the
// fonts of the device that shows it.
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { ROOT } from './page-order.mjs';
import { LOGO, SEAL, STAFF_SEAL } from './images/artwork.mjs';

const CHROMIUM = process.env.CHROMIUM_BIN || '/usr/bin/chromium';

const browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: ['--no-sandbox', '--disable-gpu'] });
try {
  const page = await browser.newPage();
  const png = (art) => page.evaluate(async ({ w, h, svg }) => {
    const img = new Image();
    img.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(svg);
    await img.decode();
    const canvas = document.createElement('canvas');
    canvas.width = w;
    canvas.height = h;
    canvas.getContext('2d').drawImage(img, 0, 0, w, h);
    return canvas.toDataURL('image/png');
  }, art);
  const [logo, seal, staff] = [await png(LOGO), await png(SEAL), await png(STAFF_SEAL)];
  const out = `// The three built-in images as PNG data URLs: the logo (560×340), the company seal
// (240×240) and the staff seal (260×260); the defaults of company.logo,
// company.sealImg and the staff seal. Made by tools/make-images.mjs from
// tools/images/artwork.mjs: do not edit by hand.

const BUILTIN_LOGO = '${logo}';

const BUILTIN_SEAL = '${seal}';

const BUILTIN_STAFF_SEAL = '${staff}';
`;
  writeFileSync(join(ROOT, 'web', 'core', 'images.js'), out);
  console.error(`images: logo ${logo.length}, seal ${seal.length}, staff seal ${staff.length} characters`);
} finally {
  await browser.close();
}
