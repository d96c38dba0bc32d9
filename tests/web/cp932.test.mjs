// The Shift_JIS (CP932) writer, read back by iconv rather than by the decoder it was
// built from, and the journal in the accounting programs' import layouts.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { test } from 'node:test';
import { loadPage, plain } from './load.mjs';

const page = loadPage({ now: '2026-11-20', globals: { Blob } });
const f = (name) => page.run(name);
const encode = (text) => plain(f('cp932Encode')(text));
const bytesOf = (text) => Buffer.from(f('cp932Encode')(text).bytes);
const fromCP932 = (buf) => execFileSync('iconv', ['-f', 'CP932', '-t', 'UTF-8'], { input: buf }).toString('utf8');

test('every character the decoder knows, read back by iconv as the same text', () => {
  const map = f('cp932Map')();
  // The JIS forms are written with the Windows bytes, which read back as the Windows forms.
  const windowsForm = { '\u301c': '\uff5e', '\u2016': '\u2225', '\u2212': '\uff0d', '\u00a2': '\uffe0', '\u00a3': '\uffe1', '\u00ac': '\uffe2' };
  let text = 'ASCII ,"\r\n\t~\\ ｱｲｳﾞｰ｡ﾟ ';
  for (const cp of map.keys()) text += String.fromCodePoint(cp);
  const enc = encode(text);
  assert.deepEqual(enc.missing, []);
  const want = [...text].map((ch) => windowsForm[ch] || ch).join('');
  assert.equal(fromCP932(bytesOf(text)), want);
  assert.ok(map.size > 7000, `only ${map.size} characters mapped`);
});

test('a character with several CP932 forms gets the one Windows writes', () => {
  const cases = [
    ['∵', 0x81e6], ['￢', 0x81ca], ['Ⅰ', 0x8754], ['ⅰ', 0xfa40], ['髙', 0xfbfc], ['①', 0x8740], ['㈱', 0x878a],
    ['〜', 0x8160], ['−', 0x817c], ['漢', 0x8abf],
  ];
  for (const [ch, code] of cases) assert.equal(bytesOf(ch).toString('hex'), code.toString(16), ch);
  assert.equal(bytesOf('ｶﾅ').toString('hex'), 'b6c5');
});

test('characters without a CP932 form are listed once each and never replaced', () => {
  const enc = encode('A€B😀𠮷¥€C\u0080');
  assert.deepEqual(enc.missing, ['€', '😀', '𠮷', '¥', '\u0080']);
  assert.equal(fromCP932(bytesOf('A€B😀𠮷¥€C')), 'ABC');
});

// One sale at 10 % and 8 %, one payment against it, one payment without an invoice.
const month = {
  company: { rounding: 'floor' }, meta: {},
  customers: [{ id: 'c1', name: '髙橋商店, "本店"' }],
  invoices: [{ id: 'i1', no: 'B-1', date: '2026-11-02', customerId: 'c1', subject: '工事〜保守',
    lines: [{ name: 'x', qty: 1, price: 10000, rate: 10 }, { name: 'y', qty: 1, price: 1000, rate: 8 }] }],
  payments: [
    { id: 'p1', invoiceId: 'i1', date: '2026-11-10', amount: 12080, method: '銀行振込' },
    { id: 'p2', date: '2026-11-12', amount: 2200, method: '現金' },
  ],
};

function setMonth(over = {}) {
  page.set('S', f('migrate')(JSON.parse(JSON.stringify({ ...month, ...over }))));
  page.set('TAX_MONTH', '2026-11');
}

test('generic layout: a tax category on each side, empty where the side is empty', () => {
  setMonth();
  const rows = plain(f('taxGenericRows')('2026-11'));
  assert.deepEqual(rows[0], ['伝票番号', '日付', '借方勘定科目', '借方補助科目', '借方税区分', '借方金額', '貸方勘定科目', '貸方補助科目', '貸方税区分', '貸方金額', '摘要']);
  assert.deepEqual(rows.slice(1).map((r) => [r[0], r[2], r[4], r[5], r[6], r[8], r[9]]), [
    ['S001', '売掛金', '対象外', 12080, '売上高', '課税売上10%', 10000],
    ['S001', '', '', '', '売上高（軽減8%）', '課税売上8%', 1000],
    ['S001', '', '', '', '仮受消費税', '対象外', 1000],
    ['S001', '', '', '', '仮受消費税（軽減）', '対象外', 80],
    ['P001', '普通預金', '対象外', 12080, '売掛金', '対象外', 12080],
    ['P002', '現金', '対象外', 2200, '売上高', '課税売上10%', 2000],
    ['P002', '', '', '', '仮受消費税', '対象外', 200],
  ]);
  assert.equal(rows[1][1], '2026/11/02');
});

test('弥生 layout: 25 columns in Shift_JIS, flags by row of the voucher, read back by iconv', async () => {
  setMonth();
  let blob = null;
  page.set('downloadBlob', (b, name) => { blob = { b, name }; });
  page.set('toast', () => {});
  f('taxYayoiCSV')();
  assert.equal(blob.name, '仕訳_弥生_202611.csv');
  const bytes = Buffer.from(await blob.b.arrayBuffer());
  assert.notEqual(bytes[0], 0xef, 'no byte-order mark');
  const lines = fromCP932(bytes).split('\r\n');
  const memo = '"B-1　髙橋商店, ""本店""　工事～保守"';
  assert.deepEqual(lines, [
    `2110,1,,2026/11/02,売掛金,,,対象外,12080,,売上高,,,課税売上10%,10000,,${memo},,,0,,S001,,,no`,
    `2100,1,,2026/11/02,,,,,,,売上高（軽減8%）,,,課税売上8%,1000,,${memo},,,0,,S001,,,no`,
    `2100,1,,2026/11/02,,,,,,,仮受消費税,,,対象外,1000,,${memo},,,0,,S001,,,no`,
    `2101,1,,2026/11/02,,,,,,,仮受消費税（軽減）,,,対象外,80,,${memo},,,0,,S001,,,no`,
    '2000,2,,2026/11/10,普通預金,,,対象外,12080,,売掛金,,,対象外,12080,,"入金　B-1　髙橋商店, ""本店""",,,0,,P001,,,no',
    '2110,3,,2026/11/12,現金,,,対象外,2200,,売上高,,,課税売上10%,2000,,入金　,,,0,,P002,,,no',
    '2101,3,,2026/11/12,,,,,,,仮受消費税,,,対象外,200,,入金　,,,0,,P002,,,no',
  ]);
});

test('弥生 layout: a character Shift_JIS cannot hold stops the file and names the voucher', () => {
  setMonth({ customers: [{ id: 'c1', name: 'Café 😀' }] });
  let blob = null;
  const toasts = [];
  page.set('downloadBlob', (b) => { blob = b; });
  page.set('toast', (msg, type) => toasts.push([msg, type]));
  assert.equal(f('taxYayoiCSV')(), undefined);
  assert.equal(blob, null);
  assert.deepEqual(toasts, [['Shift_JISで書けない文字があります：é 😀（S001, P001）', 'err']]);
});
