// The invoice paper carries every item of a qualified invoice: registration number,
// amounts and tax per rate, the reduced-rate mark, the rounding note, frozen figures.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { loadPage } from './load.mjs';
import { WORKED_SNAPSHOT, paperDoc, tableRows, textOf, totalRows } from './paper-fixture.mjs';

const page = loadPage({ now: '2026-04-15' });
const run = (name) => page.run(name);

/** Builds invoice i1 of a fresh fixture after `change` adjusted document and invoice. */
function invoicePaper(change) {
  const doc = paperDoc();
  const inv = doc.invoices[0];
  if (change) change(doc, inv);
  page.set('S', doc);
  return run('buildInvoiceDoc')(inv);
}

const NOTE = '※ 税抜金額に対し、税率ごとに消費税を計算し端数は';

test('totals box of the worked example: amounts and tax per rate, discount, rounding note', () => {
  const cases = [
    {
      name: 'live figures, floor',
      change: null,
      rows: [
        ['小計（税抜・値引後）', '13,308'], ['（内 値引合計）', '-100'],
        ['10%対象 小計', '5,940'], ['消費税 10%', '594'], ['8%対象 小計（軽減）', '2,368'], ['消費税 8%（軽減）', '189'],
        ['非課税・不課税', '5,000'], ['合計（税込）', '¥14,091'],
      ],
      note: NOTE + '切り捨てています。',
    },
    {
      name: 'live figures, ceil',
      change: (d) => { d.company.rounding = 'ceil'; },
      rows: [
        ['小計（税抜・値引後）', '13,308'], ['（内 値引合計）', '-100'],
        ['10%対象 小計', '5,940'], ['消費税 10%', '594'], ['8%対象 小計（軽減）', '2,368'], ['消費税 8%（軽減）', '190'],
        ['非課税・不課税', '5,000'], ['合計（税込）', '¥14,092'],
      ],
      note: NOTE + '切り上げています。',
      total: '¥14,092',
    },
    {
      // The company changed its rounding after the invoice was issued: the paper keeps
      // the issued figures and names the rounding they were made with.
      name: 'frozen figures after the company switched to ceil',
      change: (d, inv) => { inv.totals = structuredClone(WORKED_SNAPSHOT); d.company.rounding = 'ceil'; inv.lines[0].qty = 99; },
      rows: [
        ['小計（税抜）', '13,308'],
        ['10%対象 小計', '5,940'], ['消費税 10%', '594'], ['8%対象 小計（軽減）', '2,368'], ['消費税 8%（軽減）', '189'],
        ['非課税・不課税', '5,000'], ['合計（税込）', '¥14,091'],
      ],
      note: NOTE + '切り捨てています。（発行時の金額で固定）',
    },
    {
      name: 'frozen under round',
      change: (d, inv) => { inv.totals = { ...structuredClone(WORKED_SNAPSHOT), rounding: 'round' }; },
      rows: null,
      note: NOTE + '四捨五入ています。（発行時の金額で固定）',
    },
    {
      name: 'a snapshot without its mode names the company mode',
      change: (d, inv) => { inv.totals = structuredClone(WORKED_SNAPSHOT); delete inv.totals.rounding; d.company.rounding = 'round'; },
      rows: null,
      note: NOTE + '四捨五入ています。（発行時の金額で固定）',
    },
  ];
  for (const c of cases) {
    const html = invoicePaper(c.change);
    if (c.rows) assert.deepEqual(totalRows(html), c.rows, c.name);
    assert.match(html, new RegExp(`<div class="total-note">${c.note.replace(/[()（）%]/g, '\\$&')}</div>`), c.name);
    const text = textOf(html);
    assert.ok(text.includes('※印は軽減税率（8%）の適用対象品目です。'), c.name);
    assert.ok(text.includes('合計金額' + (c.total || '¥14,091') + '円'), c.name);
  }
});

test('rate cells and the rows that depend on which rates are present', () => {
  const only = (rate) => (d, inv) => { inv.lines = [{ name: 'x', qty: 1, price: 1000, rate }]; };
  const cases = [
    [only(8), [['小計（税抜）', '1,000'], ['8%対象 小計（軽減）', '1,000'], ['消費税 8%（軽減）', '80'], ['合計（税込）', '¥1,080']], '※8%', true],
    [only(10), [['小計（税抜）', '1,000'], ['消費税 10%', '100'], ['合計（税込）', '¥1,100']], '10%', false],
    [only(5), [['小計（税抜）', '1,000'], ['消費税 10%', '100'], ['合計（税込）', '¥1,100']], '10%', false],
    [only(0), [['小計（税抜）', '1,000'], ['消費税 10%', '0'], ['非課税・不課税', '1,000'], ['合計（税込）', '¥1,000']], '非課税', false],
  ];
  for (const [change, rows, cell, reduced] of cases) {
    const html = invoicePaper(change);
    assert.deepEqual(totalRows(html), rows);
    assert.match(html, new RegExp(`<td class="c">${cell}</td></tr>`));
    assert.equal(html.includes('※印は軽減税率（8%）の適用対象品目です。'), reduced);
  }
});

test('registration number in the sender block and the qualified-invoice statement', () => {
  const withNo = textOf(invoicePaper());
  assert.ok(withNo.includes('登録番号：T1234567890123'));
  assert.ok(withNo.includes('※ 本請求書は適格請求書等保存方式（インボイス制度）に基づく適格請求書です。登録番号：T1234567890123'));
  const without = textOf(invoicePaper((d) => { d.company.regNo = '  '; }));
  assert.ok(!without.includes('登録番号：'));
  assert.ok(without.includes('※ 適格請求書発行事業者の登録番号未取得のため、本請求書はインボイス制度上の適格請求書ではありません。'));
});

test('invoice head, table of 12 rows, payments line, remarks, bank box and signer', () => {
  const html = invoicePaper((d, inv) => {
    d.payments = [{ id: 'p1', invoiceId: 'i1', amount: 10000 }, { id: 'p2', invoiceId: 'other', amount: 99999 }];
    inv.note = '一行目\n二行目';
  });
  const text = textOf(html);
  assert.ok(html.includes('<tr><th>取引年月日</th><td>2026年4月1日</td></tr>'), 'service date falls back to the issue date');
  assert.ok(html.includes('<tr><th>支払期限</th><td>2026年4月30日</td></tr>'));
  assert.deepEqual(tableRows(html), { lines: 3, blank: 9 });
  assert.ok(text.includes('入金済：¥10,000　／　残額：¥4,091'));
  assert.ok(html.includes('<div class="remarks-body">一行目<br>二行目</div>'));
  assert.ok(text.includes('お振込先：\nテスト銀行（0001）　本店（001）　普通\n口座番号 1234567'));
  assert.ok(text.includes('担当者：佐藤 花子'));
  assert.ok(!text.includes('ご参照ください'));

  const overpaid = textOf(invoicePaper((d, inv) => {
    d.payments = [{ id: 'p1', invoiceId: 'i1', amount: 20000 }];
    inv.serviceDate = '2026-03-28';
  }));
  assert.ok(overpaid.includes('残額：¥0'));
  assert.ok(overpaid.includes('取引年月日 2026年3月28日'));
  assert.ok(!textOf(invoicePaper()).includes('入金済'));
});
