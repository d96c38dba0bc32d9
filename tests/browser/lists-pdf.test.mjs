// The batch PDF of a list, written by the page itself: page count and size, a real
// PDF checker's verdict, cross-reference offsets, and the limits (none, over 60).
// The assembled page runs on its own from a file; no host is needed for this.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, test } from 'node:test';
import { buildPage } from '../../tools/build-page.mjs';
import { launchBrowser, tempDir, watchErrors } from './harness.mjs';
import { paperDoc } from '../web/paper-fixture.mjs';

/** Each xref entry's offset and whether the file has "n 0 obj" exactly there. */
function xrefMismatches(bytes) {
  const text = bytes.toString('latin1');
  const start = Number(/startxref\n(\d+)\n%%EOF\n$/.exec(text)[1]);
  assert.equal(text.slice(start, start + 5), 'xref\n');
  const [, count] = /^xref\n0 (\d+)\n/.exec(text.slice(start));
  const entries = text.slice(start).split('\n').slice(3, 2 + Number(count));
  return entries
    .map((e, i) => ({ n: i + 1, at: Number(e.slice(0, 10)) }))
    .filter(({ n, at }) => text.slice(at, at + `${n} 0 obj\n`.length) !== `${n} 0 obj\n` ||
      (at > 0 && text[at - 1] !== '\n'));
}

describe('batch PDF of a list', { timeout: 180000 }, () => {
  let tmp;
  let browser;
  let page;
  let errors;

  before(async () => {
    tmp = tempDir('orbela-lists-pdf-');
    const file = join(tmp.dir, 'orbela.html');
    writeFileSync(file, buildPage().html);
    browser = await launchBrowser();
    const context = await browser.newContext({ locale: 'ja-JP', timezoneId: 'Asia/Tokyo', acceptDownloads: true });
    page = await context.newPage();
    errors = watchErrors(page);
    await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
    await page.waitForFunction(() => S && S.company);
    // Toasts fade after a few seconds: keep every message shown.
    await page.evaluate(() => {
      const show = toast;
      window.__toasts = [];
      toast = (msg, type) => { window.__toasts.push(msg); show(msg, type); };
    });
  });
  after(async () => {
    await browser?.close();
    tmp?.remove();
  });

  /** Loads the document and shows the quotation list. */
  async function showQuotes(doc) {
    await page.evaluate((d) => {
      Object.assign(S, d);
      FILTERS.quotes = {};
      location.hash = '#/quotes';
      render();
    }, doc);
  }

  /** The messages shown since the last call. */
  const toasts = () => page.evaluate(() => window.__toasts.splice(0).join('\n'));

  test('three quotations, one with remarks, make a 4-page A4 file that qpdf accepts as it is', async () => {
    await toasts();
    const doc = paperDoc();
    doc.quotes.push({ ...doc.quotes[1], id: 'q3', no: 'Q-202604-003', date: '2026-04-03' });
    await showQuotes(doc);
    const download = page.waitForEvent('download');
    await page.click('[data-act=exportListPDF][data-val=quotes]');
    const dl = await download;
    assert.match(dl.suggestedFilename(), /^見積書_一括_\d{8}\.pdf$/);
    const file = join(tmp.dir, 'batch.pdf');
    await dl.saveAs(file);

    // qpdf exits 0 only without errors and warnings (a repaired file gives 3).
    execFileSync('qpdf', ['--check', file]);
    const info = execFileSync('pdfinfo', ['-f', '1', '-l', '4', file], { encoding: 'utf8' });
    assert.match(info, /^Pages:\s+4$/m);
    assert.equal((info.match(/Page +\d size:\s+595\.28 x 841\.89 pts \(A4\)/g) || []).length, 4);
    assert.deepEqual(xrefMismatches(readFileSync(file)), []);

    await page.waitForFunction(() => !document.getElementById('pdfProg'));
    assert.match(await toasts(), /4件をPDFにまとめました（見積書_一括_\d{8}\.pdf）/);
    const audit = await page.evaluate(() => S.auditLog.at(-1));
    assert.equal(audit.kind, 'pdf');
    assert.match(audit.msg, /^見積書一括PDF 見積書_一括_\d{8}\.pdf（4件）$/);
    assert.deepEqual(errors, []);
  });

  test('no documents, and 61 documents, produce nothing', async () => {
    const doc = paperDoc();
    const many = Array.from({ length: 61 }, (_, i) => ({ ...doc.quotes[1], id: 'm' + i, no: 'Q-202604-' + (100 + i) }));
    await toasts();
    const cases = [
      // quotations, search text, message
      [many, '', '一度に出力できるのは60件までです。検索や状態で絞ってから実行してください'],
      [doc.quotes, 'どこにもない件名', '出力する帳票がありません'],
    ];
    for (const [quotes, q, message] of cases) {
      await showQuotes({ ...doc, quotes });
      const drawn = await page.evaluate(async (query) => {
        FILTERS.quotes.q = query;
        let calls = 0;
        const real = docJpeg;
        docJpeg = async (key) => { calls++; return real(key); };
        const downloads = [];
        const click = HTMLAnchorElement.prototype.click;
        HTMLAnchorElement.prototype.click = function () { downloads.push(this.download); };
        try {
          await exportListPDF('quotes');
        } finally {
          docJpeg = real;
          HTMLAnchorElement.prototype.click = click;
        }
        return { calls, downloads, pill: !!document.getElementById('pdfProg') };
      }, q);
      assert.deepEqual(drawn, { calls: 0, downloads: [], pill: false }, message);
      assert.equal(await toasts(), message);
    }
  });
});
