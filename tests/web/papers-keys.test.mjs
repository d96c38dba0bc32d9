// Document keys, placement settings, and typed text on every paper and screen.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { loadPage, plain } from './load.mjs';
import { XSS, paperClasses, paperDoc, textOf } from './paper-fixture.mjs';

const page = loadPage({ now: '2026-04-15' });
const run = (name) => page.run(name);

test('docHTMLByKey and docMetaByKey for every kind, missing records and unknown kinds', () => {
  const doc = paperDoc();
  doc.quotes.push({ ...doc.quotes[1], id: 'q:with:colons', no: 'Q-202604-009' });
  doc.purchases = [{ id: 'po1', no: 'PO-202604-001', lines: [] }];
  page.set('S', doc);
  const cases = [
    // key, title, file name, first paper's classes (null: empty paper)
    ['quote:q2', '御見積書プレビュー', '御見積書_Q-202604-002', ['paper paper--a4']],
    ['quote:q1', '御見積書プレビュー', '御見積書_Q-202604-001', ['paper paper--a4', 'paper paper--notes']],
    ['quote:q:with:colons', '御見積書プレビュー', '御見積書_Q-202604-009', ['paper paper--a4']],
    ['invoice:i1', '請求書プレビュー', '請求書_B-202604-001', ['paper paper--a4']],
    ['delivery:d1', '納品書プレビュー', '納品書_N-202604-001', ['paper paper--a4']],
    ['receipt:r1', '領収書プレビュー（A5）', '領収書_R-202604-001', ['paper paper--receipt']],
    ['receipt80:r1', '領収書プレビュー（80mm）', '領収書80mm_R-202604-001', ['paper paper--r80 r80']],
    ['invoice:nope', '請求書プレビュー', '請求書_nope', null],
    ['receipt:', '領収書プレビュー（A5）', '領収書_', null],
    ['purchase:po1', '発注書プレビュー', '発注書_PO-202604-001', ['paper paper--a4']],
    ['payment:p1', 'プレビュー', '帳票', null],
    ['quote', '御見積書プレビュー', '御見積書_', null],
    ['constructor:x', 'プレビュー', '帳票', null],
    ['', 'プレビュー', '帳票', null],
  ];
  for (const [key, title, name, papers] of cases) {
    assert.deepEqual(plain(run('docMetaByKey')(key)), { title, name }, key);
    const html = run('docHTMLByKey')(key);
    if (papers) assert.deepEqual(paperClasses(html), papers, key);
    else assert.equal(html, '', key);
  }
});

test('placement settings: non-numbers take the default, values are clamped', () => {
  const cases = [
    [{}, {
      mark: { logo: { x: 0, y: 0, size: 0 }, seal: { x: 0, y: 0, size: 15 }, staff: { x: 0, y: 0, size: 8 } },
      rc: { logo: { x: 0, y: 0, size: 0 }, seal: { x: 0, y: 0, size: 0 }, staff: { x: 0, y: 0, size: 0 } },
      seal: { dx: 0, dy: 0, size: 8 },
    }],
    [{
      sealCfg: { dx: 30, dy: '-4.5', size: 'big' },
      markCfg: { logo: { x: -61, y: 61, size: 81 }, seal: { x: '12', y: null, size: 2 }, staff: { y: 3 } },
      rcCfg: { logo: { x: 51, y: -41, size: 61 }, seal: { x: '', y: ' 7 ', size: 31 }, staff: 'junk' },
    }, {
      mark: { logo: { x: -60, y: 60, size: 80 }, seal: { x: 12, y: 0, size: 8 }, staff: { x: 20, y: 3, size: 8 } },
      rc: { logo: { x: 50, y: -40, size: 60 }, seal: { x: 0, y: 7, size: 30 }, staff: { x: 0, y: 0, size: 0 } },
      seal: { dx: 20, dy: -4.5, size: 8 },
    }],
    [{ sealCfg: { dx: -3, dy: 2, size: 25 }, markCfg: null, rcCfg: [] }, {
      mark: { logo: { x: 0, y: 0, size: 0 }, seal: { x: 0, y: 0, size: 15 }, staff: { x: -3, y: 2, size: 20 } },
      rc: { logo: { x: 0, y: 0, size: 0 }, seal: { x: 0, y: 0, size: 0 }, staff: { x: 0, y: 0, size: 0 } },
      seal: { dx: -3, dy: 2, size: 20 },
    }],
  ];
  for (const [stored, want] of cases) {
    page.set('S', { company: stored });
    assert.deepEqual(plain({ mark: run('markCfg')(), rc: run('rcCfg')(), seal: run('sealCfg')() }), want, JSON.stringify(stored));
  }
});

test('markCSS: logo and staff seal by relative position, company seal by margins; size 0 leaves the style sheet', () => {
  const markCSS = run('markCSS');
  const cases = [
    ['logo', { x: 2, y: -3, size: 0 }, 'position:relative;left:2mm;top:-3mm;'],
    ['logo', { x: 0, y: 0, size: 40 }, 'position:relative;left:0mm;top:0mm;width:40mm;height:auto;max-width:none;max-height:none;'],
    ['seal', { x: 5, y: 1.5, size: 15 }, 'margin-left:5mm;margin-top:1.5mm;width:15mm;height:15mm;'],
    ['staff', { x: -1, y: 2, size: 8 }, 'position:relative;left:-1mm;top:2mm;width:8mm;height:8mm;'],
  ];
  for (const [kind, p, css] of cases) assert.equal(markCSS(kind, p), css, kind);
  page.set('S', paperDoc());
  const q = run('buildQuoteDoc')(run('quoteOf')('q2'));
  assert.match(q, /class="co-seal" src="[^"]*" alt="" style="margin-left:0mm;margin-top:0mm;width:15mm;height:15mm;"/);
  page.run("S.company.seal = false; S.company.logo = 'data:image/png;base64,' + 'A'.repeat(20) + '\" onerror=\"alert(1)';");
  const noSeal = run('buildQuoteDoc')(run('quoteOf')('q2'));
  assert.doesNotMatch(noSeal, /co-seal/);
  assert.ok(noSeal.includes('AAAA&quot; onerror=&quot;alert(1)" alt=""'), 'a stored picture stays inside its attribute');
});

test('typed text shows as text on every paper and document screen', () => {
  const doc = paperDoc();
  const taint = (r, keys) => { for (const k of keys) r[k] = XSS; };
  const docKeys = ['subject', 'terms', 'note', 'no', 'date', 'due'];
  const lineKeys = ['name', 'spec', 'unit', 'qty'];
  for (const list of ['quotes', 'invoices', 'deliveries']) {
    for (const r of doc[list]) {
      taint(r, docKeys);
      r.lines.forEach((l) => taint(l, lineKeys));
      taint(r.custSnap, ['name', 'honor', 'zip', 'address', 'tel', 'person']);
      r.person = XSS;
    }
  }
  taint(doc.customers[0], ['name', 'honor', 'zip', 'address', 'tel', 'person']);
  for (const r of doc.receipts) taint(r, ['no', 'date', 'payer', 'honor', 'forWhat', 'method', 'note']);
  taint(doc.company, ['name', 'enName', 'zip', 'address', 'rep', 'tel', 'mobile', 'email', 'regNo', 'staff',
    'bankName', 'bankCode', 'bankBranch', 'branchCode', 'bankType', 'bankAccount', 'bankHolder']);
  page.set('S', doc);
  const outputs = {
    quote: run('docHTMLByKey')('quote:q1'),
    invoice: run('docHTMLByKey')('invoice:i1'),
    delivery: run('docHTMLByKey')('delivery:d1'),
    receipt: run('docHTMLByKey')('receipt:r1'),
    receipt80: run('docHTMLByKey')('receipt80:r1'),
    quoteView: run('viewQuoteDoc')('q1'),
    invoiceView: run('viewInvoiceDoc')('i1'),
    deliveryView: run('viewDeliveryDoc')('d1'),
    receiptView: run('viewReceiptDoc')('r1'),
  };
  for (const [name, html] of Object.entries(outputs)) {
    assert.ok(html.length > 500, name);
    assert.ok(!/<img src=x/i.test(html), `${name}: markup from typed text`);
    assert.ok(textOf(html).includes(XSS), `${name}: the text is shown`);
  }
  assert.ok(textOf(outputs.quote).split(XSS).length > 20, 'every tainted field of the quotation shows');
});

test('document screens: buttons, subtitles, the 80 mm slip, and the not-found page', () => {
  const doc = paperDoc();
  doc.payments = [{ id: 'p1', invoiceId: 'i1', amount: 14091 }];
  page.set('S', doc);
  const quote = run('viewQuoteDoc')({ p: 'quote-view', a: 'q1', b: '' });
  assert.ok(quote.includes('<h1>見積書 プレビュー</h1>'));
  assert.ok(textOf(quote).includes('提出済　／　Q-202604-001　／　株式会社みなと商会'));
  assert.ok(quote.includes('data-act="previewDoc" data-id="quote:q1"'));
  assert.ok(quote.includes('class="doc-stage"><div class="paper paper--a4">'));
  const paidInvoice = run('viewInvoiceDoc')('i1');
  assert.ok(textOf(paidInvoice).includes('入金済　／　B-202604-001　／　株式会社みなと商会　／　未入金 ¥0'));
  assert.ok(!paidInvoice.includes('addPayment'));
  assert.ok(run('viewInvoiceDoc')({ p: 'invoice-view', a: 'i60', b: '' }).includes('data-act="addPayment" data-id="i60"'));
  const receipt = run('viewReceiptDoc')('r1');
  assert.ok(receipt.includes('data-act="previewDoc" data-id="receipt80:r1"'));
  assert.ok(receipt.includes('<div class="r80-box no-print"><div class="r80-box-cap">80mmレシート（サーマルプリンタ用プレビュー）　幅80mm×長さ150mm</div><div class="paper paper--r80 r80">'));
  page.run("S.customers = [];");
  assert.ok(textOf(run('viewDeliveryDoc')('d1')).includes('準備中　／　N-202604-001　／　¥14,091'), 'no customer name from the copy');
  for (const [view, message] of [['viewQuoteDoc', '見積書が見つかりません'], ['viewInvoiceDoc', '請求書が見つかりません'],
    ['viewDeliveryDoc', '納品書が見つかりません'], ['viewReceiptDoc', '領収書が見つかりません']]) {
    const html = run(view)('missing');
    assert.ok(html.includes(message) && html.includes('data-act="goto" data-val="dashboard"'), view);
  }
  const missing = [['en', '見積書が見つかりません', 'Quote not found'], ['vi', '領収書が見つかりません', 'Không tìm thấy biên lai'],
    ['fr', '納品書が見つかりません', 'Delivery note not found'], ['en', '別のメッセージ', '別のメッセージ']];
  for (const [lang, message, shown] of missing) {
    page.set('LANG', lang);
    assert.ok(run('viewMissing')(message).includes(`<p>${shown}</p>`), `${lang}: ${message}`);
  }
  page.set('LANG', 'ja');
});
