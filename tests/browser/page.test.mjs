// The assembled page, served by the real executable and opened on its own: the
// host's flag, the inlined libraries, the built-in images and the core functions
// in a real browser.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, test } from 'node:test';
import { buildPage } from '../../tools/build-page.mjs';
import { browserEnv, missingBin, tempDir, watchErrors } from './harness.mjs';
import { tinyPdf } from './fixtures.mjs';

const skip = missingBin() || false;

/** What every copy of the page must offer, read inside the page. */
async function pageFacts(page) {
  return page.evaluate(async () => {
    const logo = /** @type {HTMLImageElement} */ (document.getElementById('brandLogo'));
    await logo.decode();
    const images = {};
    for (const [name, url] of [['logo', BUILTIN_LOGO], ['seal', BUILTIN_SEAL], ['staff', BUILTIN_STAFF_SEAL]]) {
      const img = new Image();
      img.src = url;
      await img.decode();
      images[name] = [img.naturalWidth, img.naturalHeight];
    }
    const qr = qrcode(0, 'M');
    qr.addData('http://127.0.0.1:8080/?token=abc');
    qr.make();
    const wb = XLSX.read('品名,単価\nLED,180000\n', { type: 'string' });
    const d = migrate(seedData());
    return {
      server: window.__OB_SERVER,
      title: document.title,
      ver: document.getElementById('brandVer').textContent,
      logo: [logo.naturalWidth, logo.naturalHeight],
      images,
      html2canvas: typeof html2canvas,
      qrModules: qr.getModuleCount(),
      sheet: XLSX.utils.sheet_to_json(wb.Sheets[wb.SheetNames[0]]),
      items: d.items.length,
      i1: docTotals(d.invoices[0]),
      kanji: kanjiAmount(140800),
    };
  });
}

/** pdf.js from the page's inlined module text, worker included. */
async function pdfText(page, bytes) {
  return page.evaluate(async (b64) => {
    const bin = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const pdf = await openPdf(bin);
    const content = await (await pdf.getPage(1)).getTextContent();
    return { pages: pdf.numPages, text: content.items.map((i) => i.str).join('') };
  }, bytes.toString('base64'));
}

function assertFacts(f) {
  assert.equal(f.title, 'ORBELA株式会社 業務管理システム');
  assert.equal(f.ver, 'v1.45');
  assert.deepEqual(f.logo, [560, 340]);
  assert.deepEqual(f.images, { logo: [560, 340], seal: [240, 240], staff: [260, 260] });
  assert.equal(f.html2canvas, 'function');
  assert.ok(f.qrModules >= 21);
  assert.deepEqual(f.sheet, [{ 品名: 'LED', 単価: 180000 }]);
  assert.equal(f.items, 51);
  assert.equal(f.i1.locked, true);
  assert.equal(f.i1.total, 378400); // 344,000 + 10 %
  assert.equal(f.kanji, '金 十四万八百円也');
}

// One host and browser for both copies of the page.
describe('served and standalone page', { skip, timeout: 120000 }, () => {
  let env;
  let tmp;
  before(async () => {
    env = await browserEnv();
    tmp = tempDir();
  });
  after(async () => {
    await env?.close();
    tmp?.remove();
  });

  test('runs in server mode with every library and the core functions', async () => {
    const [{ page, errors }] = await env.devices(1);
    const f = await pageFacts(page);
    assert.equal(f.server, 1);
    assertFacts(f);
    assert.deepEqual(await pdfText(page, tinyPdf('ORBELA invoice 2026')), { pages: 1, text: 'ORBELA invoice 2026' });
    assert.deepEqual(errors, []);
  });

  test('the same page opened from a file runs without the host', async () => {
    const file = join(tmp.dir, 'orbela.html');
    writeFileSync(file, buildPage().html);
    const [{ page, errors }] = await env.devices(1, null);
    await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
    const f = await pageFacts(page);
    assert.equal(f.server, undefined);
    assertFacts(f);
    assert.deepEqual(await pdfText(page, tinyPdf('standalone')), { pages: 1, text: 'standalone' });
    assert.deepEqual(errors, []);
  });
});
