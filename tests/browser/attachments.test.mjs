// Document attachments against the real executable: photos (made by ImageMagick) and
// PDFs (rewritten by qpdf) added in the editor, stored in the host's store, shown on
// the document's screen and in the viewer; embedded files moved out to the store; the
// clean-up keeping every file something still names; pictures over the limits refused.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { buildPage } from '../../tools/build-page.mjs';
import { bootDevice, browserEnv, launchBrowser, missingBin, offline, startSignedIn, tempDir, watchErrors } from './harness.mjs';
import { tinyPdf } from './fixtures.mjs';
import { stored, until } from './sync-util.mjs';

const skip = missingBin() || false;
const HOUR_AGO = () => new Date(Date.now() - 2 * 3600 * 1000);

/** The test's input files: photos by ImageMagick, PDFs by qpdf, a giant PNG by Python's zlib. */
function makeFiles(dir) {
  const at = (name) => join(dir, name);
  execFileSync('convert', ['-size', '4000x3000', 'gradient:red-blue', '-quality', '85', at('site.jpg')]);
  execFileSync('convert', ['-size', '800x600', 'gradient:green-white', '-quality', '85', at('small.jpg')]);
  execFileSync('convert', ['-size', '7800x5200', 'gradient:gray-white', '-quality', '60', at('forty.jpg')]);
  writeFileSync(at('plain.pdf'), tinyPdf('site report'));
  execFileSync('qpdf', ['--linearize', at('plain.pdf'), at('report.PDF')]);
  execFileSync('python3', ['-c', `
import struct, zlib, sys
w = h = 20000
def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
row = b'\\0' + b'\\0' * (w // 8)
z = zlib.compressobj(9); data = b''.join(z.compress(row) for _ in range(h)) + z.flush()
open(sys.argv[1], 'wb').write(b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 1, 0, 0, 0, 0)) + chunk(b'IDAT', data) + chunk(b'IEND', b''))
`, at('wide.png')]);
  return at;
}

// The input files, made once for both suites.
const inputDir = tempDir('orbela-att-files-');
after(() => inputDir.remove());
let made = null;
function inputFiles() {
  if (!made) made = makeFiles(inputDir.dir);
  return { dir: inputDir.dir, at: made };
}

describe('document attachments (server mode)', { skip, timeout: 300000 }, () => {
  let env;
  let page;
  let errors;
  let files;
  let tmp;
  const attDir = () => join(env.host.dataDir, 'attachments');
  // Every toast since the last clearToasts, also those already faded.
  const toasts = () => page.evaluate(() => window.__toasts.slice());
  const clearToasts = () => page.evaluate(() => { window.__toasts = []; });
  /** Chooses files in the editor's input and waits until the page has taken them. */
  const choose = async (list) => {
    await clearToasts();
    const before = await page.evaluate(() => (EDIT.data.attachments || []).length);
    await page.setInputFiles('#attFile', list);
    // Each file ends in a record or in a message of its own.
    await until(async () => (await page.evaluate(() => (EDIT.data.attachments || []).length)) - before +
      (await toasts()).filter((t) => !t.startsWith('添付を追加')).length >= list.length, 60000);
  };
  const newQuote = async () => {
    await page.evaluate(() => {
      ACTIONS.newQuote(S.customers[0].id);
    });
    await page.waitForSelector('#attFile', { state: 'attached' });
    await page.evaluate(() => Object.assign(EDIT.data.lines[0], { name: '現場調査', qty: 1, price: 10000 }));
  };

  before(async () => {
    ({ dir: tmp, at: files } = inputFiles());
    env = await browserEnv();
    ({ page, errors } = await bootDevice(env));
    await page.evaluate(() => {
      const show = toast;
      window.__toasts = [];
      toast = (msg, type) => { window.__toasts.push(String(msg)); show(msg, type); };
    });
  });
  after(async () => { await env?.close(); });

  test('photos and PDFs go to the store; refusals have their own message; the document shows them', async () => {
    await newQuote();
    assert.match(await page.textContent('.ed-att'), /まだ添付がありません/);
    assert.match(await page.textContent('.ed-att'), /画像は自動で長辺1800px・JPEGに圧縮します。PDFは1件15MBまで。/);

    // Refused files alone add nothing, and say so without "added".
    const notes = join(tmp, 'notes.txt');
    writeFileSync(notes, 'hello');
    const bigPdf = join(tmp, 'big.pdf');
    writeFileSync(bigPdf, Buffer.concat([readFileSync(files('plain.pdf')), Buffer.alloc(16 * 1048576, 32)]));
    await choose([notes, bigPdf]);
    assert.deepEqual(await toasts(), ['画像またはPDFのみ追加できます', 'big.pdf は15MBを超えるため追加できません（1件15MBまで）']);
    assert.equal(await page.evaluate(() => EDIT.data.attachments.length), 0);

    const jpeg = (path) => ({ name: path.split('/').pop(), mimeType: 'image/jpeg', buffer: readFileSync(path) });
    await choose([jpeg(files('site.jpg')), jpeg(files('small.jpg')), { name: 'report.PDF', mimeType: '', buffer: readFileSync(files('report.PDF')) }]);
    assert.deepEqual(await toasts(), ['添付を追加しました（保存すると帳票に紐付きます）']);
    const atts = await page.evaluate(() => EDIT.data.attachments.map((a) => ({ name: a.name, type: a.type, w: a.w, h: a.h, url: a.url, embedded: 'dataUrl' in a })));
    assert.deepEqual(atts.map((a) => [a.name, a.type, a.w, a.h, a.embedded]), [
      ['site.jpg', 'image/jpeg', 1800, 1350, false], ['small.jpg', 'image/jpeg', 800, 600, false], ['report.PDF', 'application/pdf', undefined, undefined, false],
    ]);
    for (const a of atts) assert.match(a.url, /^\/att\/\d{8}-\d{6}-/);
    const storedPdf = readFileSync(join(attDir(), atts[2].url.slice(5)));
    assert.ok(storedPdf.equals(readFileSync(files('report.PDF'))), 'the PDF is stored unchanged');
    const jpegInfo = execFileSync('identify', ['-format', '%m %w %h', join(attDir(), atts[0].url.slice(5))]).toString();
    assert.equal(jpegInfo, 'JPEG 1800 1350');

    // Removing one and saving: the document keeps two; the removed file stays in the store.
    await page.click('#edAttGrid .att-tile:nth-child(2) [data-act=removeAttach]');
    assert.ok((await toasts()).includes('添付を外しました'));
    await page.click('.page-head [data-act=saveDoc][data-val=view]');
    await page.waitForFunction(() => location.hash.startsWith('#/quotes/view/'));
    const card = await page.waitForSelector('.att-card');
    assert.match(await card.textContent(), /添付ファイル\s*2件（印刷には出ません）/);
    await page.waitForFunction(() => { const img = document.querySelector('.att-card img'); return img && img.complete && img.naturalWidth === 1800; });
    assert.ok(existsSync(join(attDir(), atts[1].url.slice(5))));
    const doc = (await stored(env.host)).quotes.at(-1);
    assert.deepEqual(doc.attachments.map((a) => a.name), ['site.jpg', 'report.PDF']);

    // Printing leaves them out.
    await page.emulateMedia({ media: 'print' });
    assert.equal(await page.$eval('.att-card', (el) => getComputedStyle(el).display), 'none');
    await page.emulateMedia({ media: 'screen' });

    // The viewer: the picture with a download link; the PDF as its box.
    await page.click('.att-card .att-tile:nth-child(1) .att-thumb');
    await page.waitForFunction(() => { const img = document.querySelector('.att-viewer img'); return img && img.naturalWidth === 1800; });
    assert.equal(await page.getAttribute('.att-viewer a[download]', 'download'), 'site.jpg');
    await page.click('.att-viewer [data-act=closeModal]');
    await page.click('.att-card .att-tile:nth-child(2) .att-thumb');
    assert.match(await page.textContent('.att-view-pdf'), /PDFファイル：report\.PDF/);
    await page.mouse.click(5, 5); // outside the content
    assert.equal(await page.$('.att-viewer'), null);
    assert.deepEqual(errors, []);
  });

  test('pictures over the limits are refused without harm; a 40-megapixel photo is scaled', async () => {
    await newQuote();
    await choose([files('wide.png'), files('forty.jpg')]);
    const t = await toasts();
    assert.ok(t.includes('「wide.png」は画像が大きすぎるため追加できません（5000万画素・長辺16384pxまで）'), t.join('\n'));
    assert.deepEqual(await page.evaluate(() => EDIT.data.attachments.map((a) => [a.name, a.w, a.h])), [['forty.jpg', 1800, 1200]]);
    assert.equal(await page.evaluate(() => 1 + 1), 2, 'the page is alive');
    await page.evaluate(() => ACTIONS.cancelEdit && ACTIONS.cancelEdit());
    assert.deepEqual(errors, []);
  });

  test('embedded files move to the store; the clean-up keeps what is named and young', async () => {
    // An attachment embedded in an invoice, as standalone mode or a refused upload leaves it.
    const jpeg = readFileSync(files('small.jpg'));
    await page.evaluate((b64) => {
      S.invoices[0].attachments = [{ id: uid('att'), name: '現場.jpg', type: 'image/jpeg', size: 0, dataUrl: 'data:image/jpeg;base64,' + b64, w: 800, h: 600 }];
      save();
    }, jpeg.toString('base64'));
    await page.evaluate(() => { location.hash = '#/settings'; });
    await page.click('[data-act=migrateAtt]');
    assert.match(await page.textContent('.modal-body'), /データ本体に埋め込まれている添付 1件（約\d+KB）/);
    await clearToasts();
    await page.click('#mConfirm');
    await until(async () => (await toasts()).length);
    assert.match((await toasts())[0], /^添付 1件をファイルに移行しました　\d+KB$/);
    const moved = (await stored(env.host)).invoices[0].attachments[0];
    assert.equal(moved.dataUrl, undefined);
    assert.ok(readFileSync(join(attDir(), moved.url.slice(5))).equals(jpeg), 'the same bytes, now a file');

    // An open draft holds a photo uploaded two hours ago; an unnamed file of the same
    // age goes, and one added just now stays.
    await page.evaluate(() => ACTIONS.editQuote(S.quotes[0].id));
    await page.waitForSelector('#attFile', { state: 'attached' });
    await choose([files('small.jpg')]);
    const draftName = await page.evaluate(() => EDIT.data.attachments.at(-1).url.slice(5));
    writeFileSync(join(attDir(), '20200101-000000-orphan.jpg'), 'x'.repeat(1000));
    writeFileSync(join(attDir(), '20990101-000000-young.jpg'), 'y');
    for (const name of readdirSync(attDir())) if (!name.includes('young')) utimesSync(join(attDir(), name), HOUR_AGO(), HOUR_AGO());
    const named = (await stored(env.host)).quotes.flatMap((q) => q.attachments || []).map((a) => a.url.slice(5));
    await page.evaluate(() => { location.hash = '#/settings'; });
    await page.click('[data-act=gcAtt]');
    const body = await page.textContent('.modal-body');
    // The tile removed in the first test, the photo of the cancelled draft, the orphan.
    assert.match(body, /どの帳票からも参照されていない添付ファイル 3件（\d+KB）/);
    assert.match(body, /（対象外 1件）。参照中のファイル（3件）は削除しません。/);
    await clearToasts();
    await page.click('#mConfirm');
    await until(async () => (await toasts()).length);
    assert.match((await toasts())[0], /^未使用の添付 3件（\d+KB）を削除しました$/);
    const left = readdirSync(attDir());
    for (const name of [...named, moved.url.slice(5), draftName, '20990101-000000-young.jpg']) assert.ok(left.includes(name), name + ' kept');
    assert.ok(!left.includes('20200101-000000-orphan.jpg'));
    assert.equal(left.length, named.length + 3);
    assert.deepEqual(errors, []);
  });

  test('a backup with attachments brings removed files back', async () => {
    const saved = await page.evaluate(() => FILE_API.backupSave('zip'));
    assert.ok(saved.ok, JSON.stringify(saved));
    const url = (await stored(env.host)).invoices[0].attachments[0].url;
    rmSync(join(attDir(), url.slice(5)));
    const restored = await page.evaluate((name) => FILE_API.backupRestore(name), saved.name);
    assert.ok(restored.ok && restored.attachments >= 1, JSON.stringify(restored));
    assert.ok(existsSync(join(attDir(), url.slice(5))));
  });
});

describe('document attachments (standalone, storage full)', { timeout: 120000 }, () => {
  let browser;
  let page;
  let errors;
  let tmp;
  let files;
  before(async () => {
    ({ dir: tmp, at: files } = inputFiles());
    const html = join(tmp, 'orbela.html');
    writeFileSync(html, buildPage().html);
    browser = await launchBrowser();
    const context = await browser.newContext({ locale: 'ja-JP', timezoneId: 'Asia/Tokyo' });
    await offline(context);
    await startSignedIn(context);
    page = await context.newPage();
    errors = watchErrors(page);
    await page.goto(pathToFileURL(html).href, { waitUntil: 'load' });
    await page.waitForFunction(() => typeof S !== 'undefined' && S && S.company);
  });
  after(async () => { await browser?.close(); });

  const lastToast = () => page.evaluate(() => { const t = document.querySelectorAll('.toast'); return t.length ? t[t.length - 1].textContent : ''; });
  const openQuote = async () => {
    await page.evaluate(() => ACTIONS.newQuote(S.customers[0].id));
    await page.waitForSelector('#attFile', { state: 'attached' });
    await page.evaluate(() => Object.assign(EDIT.data.lines[0], { name: '現場調査', qty: 1, price: 10000 }));
  };

  test('a photo is embedded, shrunk to the standalone size, and stored with the document', async () => {
    await openQuote();
    await page.setInputFiles('#attFile', [files('site.jpg')]);
    await page.waitForFunction(() => (EDIT.data.attachments || []).length === 1);
    const a = await page.evaluate(() => { const x = EDIT.data.attachments[0]; return { w: x.w, h: x.h, head: x.dataUrl.slice(0, 23), url: x.url }; });
    assert.deepEqual(a, { w: 1280, h: 960, head: 'data:image/jpeg;base64,', url: undefined });
    await page.click('.page-head [data-act=saveDoc][data-val=view]');
    await page.waitForSelector('.att-card img');
    const kept = await page.evaluate(() => JSON.parse(localStorage.getItem(STORE_KEY)).quotes.at(-1).attachments.length);
    assert.equal(kept, 1);
  });

  test('a file that does not fit is refused, and the stored document stays as it was', async () => {
    const storedBefore = await page.evaluate(() => {
      // A storage already full: no snapshots left to give up, a few characters of room.
      for (const k of Object.keys(localStorage)) if (k.startsWith('orbela_auto_')) localStorage.removeItem(k);
      let lo = 0;
      let hi = 64 * 1048576;
      while (hi - lo > 512) {
        const mid = Math.floor((lo + hi) / 2);
        try {
          localStorage.setItem('filler', 'f'.repeat(mid));
          lo = mid;
        } catch {
          hi = mid;
        }
      }
      localStorage.setItem('filler', 'f'.repeat(Math.max(0, lo - 3000)));
      return localStorage.getItem(STORE_KEY);
    });
    await openQuote();
    await page.setInputFiles('#attFile', [files('small.jpg')]);
    await until(async () => (await lastToast()).includes('small.jpg'));
    assert.equal(await lastToast(), '「small.jpg」は端末内の保存容量に収まらないため追加できません（保存済みのデータはそのままです）');
    assert.equal(await page.evaluate(() => EDIT.data.attachments.length), 0);
    assert.equal(await page.evaluate(() => localStorage.getItem(STORE_KEY)), storedBefore);
    // A PDF too.
    await page.setInputFiles('#attFile', [files('report.PDF')]);
    await until(async () => (await lastToast()).includes('report.PDF'));
    assert.match(await lastToast(), /^「report\.PDF」は端末内の保存容量に収まらない/);
    assert.equal(await page.evaluate(() => localStorage.getItem(STORE_KEY)), storedBefore);
    assert.deepEqual(errors, []);
  });
});
