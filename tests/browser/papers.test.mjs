// Every paper kind printed to PDF through Chromium's own printing: page size, page
// count, repeated table head, the qualified-invoice texts, typed text as text, and
// the page's own Japanese font embedded. The page is the one the host serves, with
// its fonts: the papers read the same on a machine without any Japanese font.
// Papers are built from a fixture document and placed in the print area, as
// printing does.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { browserEnv, missingBin, startSignedIn, tempDir } from './harness.mjs';
import { WORKED_SNAPSHOT, XSS, paperDoc } from '../web/paper-fixture.mjs';

const A4 = [595, 842];
const A5 = [420, 595];
const R80_WIDTH = 227; // 80 mm

/** Page count and the size of the first page in points, from pdfinfo. */
function pdfInfo(file) {
  const out = execFileSync('pdfinfo', [file], { encoding: 'utf8' });
  const size = /Page size:\s+([\d.]+) x ([\d.]+) pts/.exec(out);
  return { pages: Number(/Pages:\s+(\d+)/.exec(out)[1]), w: Number(size[1]), h: Number(size[2]) };
}

/** The text of a PDF, or of one of its pages. */
function pdfText(file, pageNo) {
  const range = pageNo ? ['-f', String(pageNo), '-l', String(pageNo)] : [];
  return execFileSync('pdftotext', [...range, '-layout', file, '-'], { encoding: 'utf8' });
}

/** Text without the blanks that layout puts between words. */
const squeeze = (s) => s.replace(/\s+/g, '');

function assertSize(info, [w, h], label) {
  assert.ok(Math.abs(info.w - w) < 1.5 && Math.abs(info.h - h) < 1.5, `${label}: page ${info.w} x ${info.h}`);
}

describe('printed papers', { skip: missingBin() || false, timeout: 240000 }, () => {
  let tmp;
  let env;
  let page;
  let errors;
  let dialogs = 0;

  before(async () => {
    tmp = tempDir('orbela-papers-');
    env = await browserEnv();
    const [dev] = await env.devices(1, null);
    ({ page, errors } = dev);
    await startSignedIn(dev.context);
    page.on('dialog', (d) => { dialogs++; d.dismiss().catch(() => {}); });
    await page.goto(env.host.at('/'), { waitUntil: 'load' });
    await page.waitForFunction(() => typeof S !== 'undefined' && S && S.company);
  });
  after(async () => {
    await env?.close();
    tmp?.remove();
  });

  /** Loads the document, prints the key's paper to a PDF file and returns its path. */
  async function printKey(doc, key) {
    const ok = await page.evaluate(async ({ d, k }) => {
      S = d;
      const html = docHTMLByKey(k);
      const root = document.getElementById('printRoot');
      root.innerHTML = html;
      await Promise.all([...root.querySelectorAll('img')].map((img) => img.decode().catch(() => {})));
      await fontsSettled(root);
      return html !== '';
    }, { d: doc, k: key });
    assert.ok(ok, `${key}: a paper`);
    const file = join(tmp.dir, key.replace(/[^a-z0-9]+/gi, '_') + '.pdf');
    writeFileSync(file, await page.pdf({ preferCSSPageSize: true, printBackground: true }));
    return file;
  }

  test('page size and page count of every paper kind', async () => {
    const doc = paperDoc();
    const cases = [
      ['quote:q1', A4, 2],
      ['quote:q2', A4, 1],
      ['invoice:i1', A4, 1],
      ['delivery:d1', A4, 1],
      ['receipt:r1', A5, 1],
    ];
    for (const [key, size, pages] of cases) {
      const info = pdfInfo(await printKey(doc, key));
      assertSize(info, size, key);
      assert.equal(info.pages, pages, `${key}: pages`);
    }
    const slip = pdfInfo(await printKey(doc, 'receipt80:r1'));
    assert.ok(Math.abs(slip.w - R80_WIDTH) < 1.5, `80 mm wide: ${slip.w}`);
    assert.equal(slip.pages, 1);

    const quote = await printKey(doc, 'quote:q1');
    assert.ok(squeeze(pdfText(quote, 1)).includes('※注意事項・備考は次頁をご参照ください。'));
    assert.ok(squeeze(pdfText(quote, 2)).includes('注意事項・備考'));
    assert.ok(squeeze(pdfText(quote, 2)).includes('現地調査の結果により数量が変わる場合があります。'));
    assert.deepEqual(errors, []);
  });

  test('a 60-line invoice continues on further pages with the table head repeated and no row split', async () => {
    const file = await printKey(paperDoc(), 'invoice:i60');
    const info = pdfInfo(file);
    assertSize(info, A4, 'invoice:i60');
    assert.ok(info.pages >= 2, `pages: ${info.pages}`);
    const seen = [];
    for (let p = 1; p <= info.pages; p++) {
      const text = pdfText(file, p);
      const names = [...text.matchAll(/品目(\d+)(?!\d)/g)].map((m) => Number(m[1]));
      if (names.length) assert.ok(squeeze(text).includes('No.品名・仕様数量単位単価（円）金額（円）税率'), `head on page ${p}`);
      seen.push(...names);
    }
    assert.deepEqual(seen, Array.from({ length: 60 }, (_, i) => i + 1), 'each line once, in order');
    assert.ok(squeeze(pdfText(file, info.pages)).includes('合計（税込）'));
  });

  test('qualified-invoice texts and amounts in the printed invoice; frozen figures stay', async () => {
    const liveFile = await printKey(paperDoc(), 'invoice:i1');
    // The page's own Japanese font is embedded (not a font of this machine).
    const fonts = execFileSync('pdffonts', [liveFile], { encoding: 'utf8' }).split('\n').slice(2).filter(Boolean);
    assert.ok(fonts.some((l) => /NotoSansJP/.test(l) && /\byes\s+yes\s+yes\b/.test(l)), fonts.join('\n'));
    const live = squeeze(pdfText(liveFile));
    for (const want of [
      '登録番号：T1234567890123', '小計（税抜・値引後）13,308', '（内値引合計）-100', '10%対象小計5,940', '消費税10%594',
      '8%対象小計（軽減）2,368', '消費税8%（軽減）189', '非課税・不課税5,000', '合計（税込）¥14,091', '※8%',
      '※印は軽減税率（8%）の適用対象品目です。', '※税抜金額に対し、税率ごとに消費税を計算し端数は切り捨てています。',
      '※本請求書は適格請求書等保存方式（インボイス制度）に基づく適格請求書です。登録番号：T1234567890123',
    ]) assert.ok(live.includes(want), want);
    assert.ok(!live.includes('（発行時の金額で固定）'));

    const doc = paperDoc();
    doc.invoices[0].totals = structuredClone(WORKED_SNAPSHOT);
    doc.company.rounding = 'ceil';
    const frozen = squeeze(pdfText(await printKey(doc, 'invoice:i1')));
    assert.ok(frozen.includes('消費税8%（軽減）189') && frozen.includes('合計（税込）¥14,091'));
    assert.ok(frozen.includes('端数は切り捨てています。（発行時の金額で固定）'));

    const receipt = squeeze(pdfText(await printKey(doc, 'receipt:r1')));
    for (const want of ['金十四万八百円也', '消費税率10％（税抜¥128,000消費税¥12,800）', '収入印紙', '登録番号：T1234567890123']) {
      assert.ok(receipt.includes(want), want);
    }
  });

  test('typed markup shows as text on every paper', async () => {
    const doc = paperDoc();
    for (const list of ['quotes', 'invoices', 'deliveries']) {
      for (const r of doc[list]) {
        Object.assign(r, { subject: XSS, note: XSS });
        r.lines[0].name = XSS;
      }
    }
    doc.customers[0].name = XSS;
    Object.assign(doc.receipts[0], { payer: XSS, forWhat: XSS, note: XSS });
    for (const key of ['quote:q1', 'invoice:i1', 'delivery:d1', 'receipt:r1', 'receipt80:r1']) {
      const text = squeeze(pdfText(await printKey(doc, key)));
      assert.ok(text.includes(squeeze(XSS)), `${key}: shown as text`);
      assert.equal(await page.locator('#printRoot img[src="x"]').count(), 0, key);
    }
    assert.equal(dialogs, 0);
    assert.deepEqual(errors, []);
  });
});

describe('document screens in the served page', { skip: missingBin() || false, timeout: 120000 }, () => {
  let env;
  before(async () => { env = await browserEnv(); });
  after(async () => { await env?.close(); });

  test('each view route shows its paper on the stage with its buttons; unknown ids the not-found page', async () => {
    const [{ page, errors, context }] = await env.devices(1, null);
    await startSignedIn(context);
    await page.goto(env.host.at('/'), { waitUntil: 'load' });
    await page.waitForFunction(() => typeof S !== 'undefined' && S && S.company);
    const cases = [
      // fragment of the sample document, title, paper class, buttons
      ['#/quotes/view/q1', '見積書 プレビュー', 'paper--a4', ['一覧へ', '編集', '請求書を作成', '印刷／PDF']],
      ['#/invoices/view/i1', '請求書 プレビュー', 'paper--a4', ['一覧へ', '編集', '入金を登録', '納品書を作成', '領収書を作成', '印刷／PDF']],
      ['#/deliveries/view/d1', '納品書 プレビュー', 'paper--a4', ['一覧へ', '編集', '請求書を作成', '印刷／PDF']],
      ['#/receipts/view/r1', '領収書 プレビュー', 'paper--receipt', ['一覧へ', '編集', '80mmレシート', '印刷／PDF']],
    ];
    for (const [hash, title, paperClass, buttons] of cases) {
      await page.evaluate((h) => { location.hash = h; }, hash);
      await page.waitForSelector('#content .doc-stage .paper');
      const seen = await page.evaluate(() => ({
        title: document.querySelector('#content h1').textContent,
        paper: document.querySelector('#content .doc-stage .paper').className,
        buttons: Array.from(document.querySelectorAll('#content .page-head .acts button')).map((b) => b.textContent),
        slip: !!document.querySelector('#content .r80-box .paper--r80'),
      }));
      assert.equal(seen.title, title, hash);
      assert.ok(seen.paper.includes(paperClass), hash);
      assert.deepEqual(seen.buttons, buttons, hash);
      assert.equal(seen.slip, hash.startsWith('#/receipts'), hash);
    }
    await page.evaluate(() => { location.hash = '#/quotes/view/nope'; });
    await page.waitForFunction(() => document.getElementById('content').innerText.includes('見積書が見つかりません'));
    assert.deepEqual(errors, []);
  });
});
