// The import of old papers in the served page: PDFs printed by LibreOffice, workbooks
// from openpyxl and xlwt and a CP932 CSV are read into the check dialog, whose figures
// are those the papers print; saving adds the items, customers, quotations and
// invoices that the screens then show. Bad files are refused by name.
import assert from 'node:assert/strict';
import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { after, before, describe, test } from 'node:test';
import { join } from 'node:path';
import { bootDevice, browserEnv, missingBin, toastSeen } from './harness.mjs';
import { BOOKS, PAPERS, importFixtures } from './import-fixtures.mjs';

const skip = missingBin() || false;

const seed = {
  items: [{ id: 'it_led', code: 'P-001', name: 'LEDパネル・P3.9', unit: '枚', price: 45000, rate: 10, cat: 'LEDスクリーン' }],
  customers: [
    { id: 'c_minato', code: 'C-001', name: '株式会社ミナト商事', honor: '御中' },
    { id: 'c_aoba', code: 'C-002', name: 'アオバ建設有限会社 本店', honor: '御中' },
  ],
  quotes: [{ id: 'q_old', no: 'Q-202412-031', date: '2024-12-01', customerId: 'c_minato', lines: [] }],
};

/** Each printed line as the dialog should show it: minus lines as the discount of the line above. */
function paperRows(lines) {
  const rows = [];
  for (const [name, qty, unit, price, rate] of lines) {
    if (price < 0) rows[rows.length - 1].disc = -qty * price;
    else rows.push({ name: name.normalize('NFKC'), qty, unit, price, rate, disc: 0 });
  }
  return rows;
}
function bookRows(lines) {
  return lines.map(([name, spec, qty, unit, price, rate, amount]) => ({
    name: spec ? name + '\u3000' + spec : name, qty, unit, price: price == null ? Math.round(amount / qty) : price,
    rate: rate === '' ? 10 : rate < 1 ? Math.round(rate * 100) : rate, disc: 0,
  }));
}
/** Total with tax as the papers print it: floor of the tax of each rate. */
function printedTotal(rows) {
  const sub = { 10: 0, 8: 0, 0: 0 };
  for (const r of rows) sub[[8, 0].includes(r.rate) ? r.rate : 10] += r.qty * r.price - r.disc;
  return sub[10] + sub[8] + sub[0] + Math.floor(sub[10] / 10) + Math.floor((sub[8] * 8) / 100);
}

/** The dialog's sections as the user sees them. */
function readDialog(page) {
  return page.evaluate(() => [...document.querySelectorAll('.imp-doc')].map((s) => {
    const v = (f) => { const el = s.querySelector(`[data-f="${f}"]:not([data-r])`); return el ? el.value : null; };
    return {
      file: s.querySelector('.imp-head b').textContent, head: s.querySelector('.imp-head').textContent,
      note: (s.querySelector('.imp-note') || { textContent: '' }).textContent,
      choice: v('choice'), customer: v('customer'), subject: v('subject'), date: v('date'),
      total: (s.querySelector('[data-total]') || { textContent: '' }).textContent,
      rows: [...s.querySelectorAll('.imp-row')].map((r) => {
        const g = (f) => { const el = r.querySelector(`[data-f="${f}"]`); return el ? el.value : ''; };
        return { name: g('name'), qty: Number(g('qty')), unit: g('unit'), price: Number(g('price')), rate: Number(g('rate')),
          disc: Number(g('disc') || 0), badge: r.querySelector('.badge').textContent, tick: r.querySelector('[data-f="tick"]').checked };
      }),
    };
  }));
}

describe('import of old PDF and Excel documents', { skip, timeout: 300000 }, () => {
  let env;
  let page;
  let errors;
  let fx;
  const toastText = (want) => toastSeen(page, want, { exact: true });
  const stored = async () => JSON.parse(await (await fetch(env.host.at('/api/load'))).text());
  const choose = async (act, files) => {
    const chooser = page.waitForEvent('filechooser');
    await page.click(`[data-act="${act}"]`);
    await (await chooser).setFiles(files);
  };

  before(async () => {
    fx = importFixtures();
    env = await browserEnv();
    ({ page, errors } = await bootDevice(env));
    assert.ok(await page.evaluate((d) => { Object.assign(S, d); return save(); }, seed));
    await page.evaluate(() => { location.hash = '#/items'; });
    await page.waitForSelector('[data-act="pdfImport"]');
  });
  after(async () => { if (env) await env.close(); });

  test('the papers are shown with their printed figures, checked, and saved', async () => {
    const names = [...Object.keys(PAPERS), 'scan.pdf', ...Object.keys(BOOKS)];
    await choose('pdfImport', names.map((n) => fx.path(n)));
    await page.waitForSelector('.imp-dialog');
    const want = [...Object.entries(PAPERS).map(([file, p]) => ({ file, ...p, rows: paperRows(p.lines) }))];
    for (const [file, sheets] of Object.entries(BOOKS)) {
      for (const s of sheets) want.push({ ...s, file: s.sheet === 'Sheet1' ? file : file + '／' + s.sheet, rows: bookRows(s.lines) });
    }
    await toastText(`ファイルから${want.reduce((n, w) => n + w.rows.length, 0)}件を読み取りました`);
    const shown = await readDialog(page);
    assert.deepEqual(shown.map((s) => s.file), [...Object.keys(PAPERS), 'scan.pdf', 'old-quote.xlsx', 'old-quote.xlsx／追加工事', 'old-invoice.xls', 'legacy.csv']);
    for (const w of want) {
      const s = shown.find((x) => x.file === w.file);
      assert.deepEqual([s.choice, s.customer, s.subject, s.date], [w.kind, w.customer, w.subject, w.date], w.file);
      if (w.no) assert.ok(s.head.includes('No.' + w.no), `${w.file}: ${s.head}`);
      assert.deepEqual(s.rows.map(({ name, qty, unit, price, rate, disc }) => ({ name, qty, unit, price, rate, disc })), w.rows, w.file);
      assert.equal(s.total, '¥' + printedTotal(w.rows).toLocaleString('ja-JP'), w.file);
    }
    const scan = shown.find((s) => s.file === 'scan.pdf');
    assert.deepEqual([scan.rows.length, scan.choice], [0, null]);
    assert.match(scan.note, /画像（スキャン）PDF/);
    // The master's LEDパネル・P3.9 is the paper's LEDパネル P3.9; nothing else is known.
    const led = shown[0].rows[0];
    assert.deepEqual([led.badge, led.tick], ['既存', false]);
    assert.ok(shown[1].rows.every((r) => r.badge === '追加' && r.tick));
    // アオバ建設有限会社 is only like the stored 「… 本店」: offered, not taken.
    assert.ok((await page.textContent('.imp-doc[data-doc="1"] .imp-suggest')).includes('アオバ建設有限会社 本店'));

    // The CSV's 5 % is shown for checking and stops the save until a rate is chosen.
    const csv = shown.findIndex((s) => s.file === 'legacy.csv');
    assert.equal(await page.inputValue(`select[data-d="${csv}"][data-r="1"][data-f="rate"]`), '5');
    await page.click('.imp-dialog button[type="submit"]');
    await toastText('税率を10%・8%・0%から選んでください：legacy.csv');
    await page.selectOption(`select[data-d="${csv}"][data-r="1"][data-f="rate"]`, '10');
    // An invoice without its date cannot be saved as one; the xls invoice is settled.
    const xls = shown.findIndex((s) => s.file === 'old-invoice.xls');
    await page.fill(`input[data-d="${xls}"][data-f="date"]`, '');
    await page.click('.imp-dialog button[type="submit"]');
    await toastText('請求書の日付を入力してください（古い請求書が今月分にならないように）：old-invoice.xls');
    await page.fill(`input[data-d="${xls}"][data-f="date"]`, '2024-10-31');
    await page.check(`input[data-d="${xls}"][data-f="settled"]`);
    // A line edited in the dialog is saved as edited.
    await page.fill(`input[data-d="0"][data-r="1"][data-f="price"]`, '86000');
    await page.click('.imp-dialog button[type="submit"]');

    const added = new Set(want.flatMap((w) => w.rows.map((r) => r.name.split('\u3000')[0]))).size - 1; // LEDパネル P3.9 is known
    await toastText(`商品マスタ ${added}件／帳票 7件を保存しました`);
    await page.waitForFunction(() => location.hash === '#/quotes');
    const data = await stored();
    assert.equal(data.items.length, 1 + added);
    assert.ok(data.items.some((it) => it.name === 'スピーカー部材 70' && it.cat === 'KTV設計・施工' && it.note === 'ファイル取込'));
    assert.deepEqual(data.customers.map((c) => c.name).sort(),
      ['アオバ建設有限会社', 'アオバ建設有限会社 本店', 'ソラ食堂', '株式会社ヒカリ照明', '株式会社ミナト商事']);
    const byNote = (list, file) => list.find((d) => String(d.note || '').endsWith('：' + file));
    const q1 = byNote(data.quotes, 'quote-one.pdf');
    assert.deepEqual([q1.no, q1.date, q1.customerId, q1.lines.length, q1.lines[1].price], ['Q-202601-007', '2026-01-15', 'c_minato', 5, 86000]);
    const disc = byNote(data.quotes, 'quote-discount.pdf');
    assert.equal(disc.lines[0].disc, 20000);
    // Without a number, or with one taken already: the next numbers of this month.
    assert.match(disc.no, /^Q-\d{6}-001$/);
    assert.equal(byNote(data.quotes, 'old-quote.xlsx').no, disc.no.replace(/001$/, '002'));
    const pages = byNote(data.invoices, 'invoice-pages.pdf');
    assert.deepEqual([pages.no, pages.lines.length, pages.status, pages.custSnap.name], ['B-202503-012', 70, 'unpaid', 'アオバ建設有限会社']);
    const xlsInv = byNote(data.invoices, 'old-invoice.xls');
    assert.deepEqual(data.payments.filter((p) => p.note === 'ファイル取込（入金済み）').map((p) => [p.invoiceId, p.date, p.amount]),
      [[xlsInv.id, '2024-10-31', 126500]]);

    // The screens find them: the quotation list, the items' search.
    await page.waitForFunction(() => document.querySelector('#list-quotes') && document.querySelector('#list-quotes').textContent.includes('Q-202601-007'));
    await page.evaluate(() => { location.hash = '#/invoices'; });
    await page.waitForFunction(() => document.body.textContent.includes('B-202503-012') && document.body.textContent.includes('B-202410-004'));
    await page.evaluate(() => { location.hash = '#/items'; });
    await page.fill('input[data-filter="q"][data-list="items"]', 'スピーカー部材 70');
    await page.waitForFunction(() => document.querySelector('#list-items').textContent.includes('スピーカー部材 70'));
    assert.deepEqual(errors, []);
  });

  test('the dialog speaks every language; the read texts stay as read', async () => {
    const own = ['旧品目', '株式会社ミナト', 'old.pdf', '空の表.xlsx', 'スキャン.pdf', '値引だけ.pdf'];
    const docs = [
      { file: 'old.pdf', kind: 'invoice', customer: '株式会社ミナト', no: 'B-1', date: '', subject: '', src: 'PDF取込', scanned: false, refused: '',
        items: Array.from({ length: 230 }, (_, k) => ({ name: '旧品目', spec: '', qty: 1, unit: '台', price: 100, rate: k ? 10 : 5, disc: k === 1 ? 10 : 0 })) },
      { file: '空の表.xlsx', kind: 'quote', customer: '', no: '', date: '', subject: '', src: 'Excel取込', scanned: false, refused: '', items: [] },
      { file: 'スキャン.pdf', kind: '', customer: '', no: '', date: '', subject: '', src: 'PDF取込', scanned: true, refused: '', items: [] },
      { file: '値引だけ.pdf', kind: 'quote', customer: '', no: '', date: '', subject: '', src: 'PDF取込', scanned: false,
        refused: '値引き「値引」を割り当てる明細がありません', items: [] },
    ];
    for (const lang of ['zh', 'en', 'ko', 'vi']) {
      const left = await page.evaluate(({ lang, docs, own }) => {
        setLang(lang);
        openImportDialog(docs);
        const texts = [];
        for (const p of [0, 1]) {
          importShowPage(p);
          const root = document.getElementById('modalRoot');
          const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
          for (let n = walker.nextNode(); n; n = walker.nextNode()) texts.push(n.nodeValue);
          for (const el of root.querySelectorAll('[title],[placeholder]')) texts.push(el.getAttribute('title') || '', el.getAttribute('placeholder') || '');
        }
        closeModal();
        const KANA = /[\u3040-\u30fa\u30fc-\u30ff]/;
        const JA = /[\u3040-\u30ff\u3400-\u9fff]/;
        const OTHER = /[A-Za-z\u00c0-\u024f\u1e00-\u1eff\uac00-\ud7af]/;
        const isJa = (t) => KANA.test(t) || (lang === 'zh' ? I18N.en.has(t) && I18N.zh.get(t) !== t : JA.test(t) && !OTHER.test(t));
        return [...new Set(texts.map((t) => t.trim()).filter((t) => t && isJa(t) && !own.some((o) => t.includes(o))))];
      }, { lang, docs, own });
      assert.deepEqual(left, [], lang);
    }
    await page.evaluate(() => setLang('ja'));
  });

  test('a folder gives its papers; files past the limits and unreadable ones are named', async () => {
    const folder = join(fx.dir, 'folder');
    mkdirSync(folder, { recursive: true });
    for (const n of ['quote-one.pdf', 'old-invoice.xls', 'scan.png']) copyFileSync(fx.path(n), join(folder, n));
    await page.evaluate(() => { location.hash = '#/items'; });
    await choose('folderImport', folder);
    await page.waitForSelector('.imp-dialog');
    assert.deepEqual((await readDialog(page)).map((s) => s.file).sort(), ['old-invoice.xls', 'quote-one.pdf']);
    await page.click('.imp-dialog [data-act="closeModal"]');

    // Written to files: the browser reads a path itself, a buffer crosses the test protocol.
    const badDir = join(fx.dir, 'bad');
    mkdirSync(badDir, { recursive: true });
    const bad = [
      ['broken.pdf', Buffer.from('%PDF-1.4 not really')],
      ['big.pdf', Buffer.alloc(21 * 1048576, 32)],
      ['long.pdf', readFileSync(fx.path('long.pdf'))],
      ['rows.xlsx', readFileSync(fx.path('rows.xlsx'))],
      // Texts from a file are shown as text, never as markup.
      ['<img src=x onerror=alert(1)>.csv', Buffer.from('品名,数量,単価\r\n<b>太字</b>,1,100\r\n')],
    ].map(([name, bytes]) => { writeFileSync(join(badDir, name), bytes); return join(badDir, name); });
    await choose('pdfImport', bad);
    await toastText('読み取れませんでした：broken.pdf');
    await toastText('ファイルが大きすぎます（上限 20MB）：big.pdf');
    await toastText('ページが多すぎます（上限 50ページ）：long.pdf');
    await toastText('行が多すぎます（上限 5000行）：rows.xlsx');
    await page.waitForSelector('.imp-dialog');
    assert.equal(await page.textContent('.imp-head b'), '<img src=x onerror=alert(1)>.csv');
    assert.equal(await page.inputValue('[data-f="name"]'), '<b>太字</b>');
    assert.equal(await page.locator('.imp-dialog img, .imp-dialog .imp-row b').count(), 0);
    await page.click('.imp-dialog [data-act="closeModal"]');

    const many = Array.from({ length: 501 }, (_, i) => ({ name: `f${i}.csv`, mimeType: 'text/csv', buffer: Buffer.from('x') }));
    await choose('pdfImport', many);
    await toastText('一度に取り込めるのは500ファイルまでです');
    assert.equal(await page.locator('.imp-dialog').count(), 0);
    assert.deepEqual(errors, []);
  });
});
