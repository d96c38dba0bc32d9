// Reading old papers: numbers with the minus signs papers print, PDF lines read by
// the header's columns or by patterns across pages, workbook sheets with their head,
// and saving the checked result without duplicating items, customers or numbers.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { loadPage, plain } from './load.mjs';

const page = loadPage({ now: '2026-04-15' });
const f = (name) => page.run(name);
page.run('toast = () => {}; render = () => {}; closeModal = () => {}; logAct = () => {}; go = () => {}; laterUnlessMovedOn = (step) => step();');
page.set('setTimeout', (fn) => fn());
page.set('save', () => true);

/** A token 10 pt a character wide, as pdf.js would place it. */
const tok = (s, x, y, w) => ({ s, x, y, w: w == null ? s.length * 10 : w, h: 10 });
/** One line of tokens on a page: [[text, x], ...]. */
const row = (y, cells, pageNo = 1) => ({ y, page: pageNo, tokens: cells.map(([s, x]) => tok(s, x, y)), text: cells.map(([s]) => s).join(' ') });
const HEADER = [['No.', 20], ['品', 60], ['名', 75], ['数量', 300], ['単位', 340], ['単価', 380], ['金額', 450], ['税率', 520]];
const item = (y, no, name, qty, unit, price, amount, rate, pageNo) =>
  row(y, [[no, 22], [name, 60], [qty, 305], [unit, 342], [price, 385], [amount, 455], [rate, 522]], pageNo);
const items = (doc) => plain(doc.items).map((it) => [it.name, it.qty, it.unit, it.price, it.rate, it.disc]);

test('numbers as papers print them', () => {
  const cases = [
    ['pdfNum', '¥50,000', 50000], ['pdfNum', '▲10,000', -10000], ['pdfNum', '△500', -500], ['pdfNum', '−1,200', -1200],
    ['pdfNum', '12.5', 12.5], ['pdfNum', '台', null], ['pdfNum', '', null],
    ['xNum', 45000, 45000], ['xNum', '￥1,200円', 1200], ['xNum', '▲3,000', -3000], ['xNum', '10%', 10], ['xNum', '式', 0],
    ['xDateStr', '2026/4/1', '2026-04-01'], ['xDateStr', '令和 2026年04月09日', '2026-04-09'], ['xDateStr', 45000, ''],
    ['xDateStr', '45000', ''], ['xDateStr', '2026/13/1', ''],
    ['xCleanNo', 'Q-202601-007', 'Q-202601-007'], ['xCleanNo', '見積番号 20260115', '20260115'], ['xCleanNo', '123', ''],
  ];
  for (const [fn, v, want] of cases) assert.equal(f(fn)(v), want, `${fn}(${v})`);
  assert.deepEqual(plain(f('textNums')('2台 ▲1,000 x 3.5')), [2, -1000, 3.5]);
  // A date cell read as local midnight, a few seconds short of it, is still that day.
  const D = page.run('Date');
  assert.equal(f('xDateStr')(new D(2023, 2, 14, 23, 59, 52)), '2023-03-15');
});

test('names compare exactly once compacted; containment is only a likeness', () => {
  assert.equal(f('pdfSame')('LED パネル・P2.5', 'LEDパネルP2.5'), true);
  assert.equal(f('pdfSame')('（株）ミナト', '(株)ミナト'), true);
  assert.equal(f('pdfSame')('株式会社ミナト商事', 'ミナト商事'), false);
  assert.equal(f('pdfLike')('株式会社ミナト商事', 'ミナト商事'), true);
  assert.equal(f('pdfLike')('ABC', 'ABCD'), false);
  const cats = [['LEDビジョン', 'LEDスクリーン'], ['カラオケ機器', 'KTV設計・施工'], ['DMX照明', '照明・演出'], ['POSレジ', 'システム'],
    ['監視カメラ', '弱電（通信設備）'], ['分電盤工事', '強電（電気設備）'], ['出張費', 'その他']];
  for (const [name, cat] of cats) assert.equal(f('pdfGuessCat')(name), cat, name);
});

test('tokens group into lines by baseline, with spaces only at real gaps', () => {
  const lines = f('pdfGroupLines')([tok('単価', 380, 101), tok('品', 60, 100), tok('名', 70, 100.5), tok(' ', 0, 50), tok('御見積書', 200, 40)]);
  assert.deepEqual(plain(lines).map((l) => l.text), ['御見積書', '品名 単価']);
});

test('a PDF table read by the header columns', () => {
  const lines = [
    row(40, [['御見積書', 200]]),
    row(60, [['株式会社ミナト商事 御中', 20]]),
    row(75, [['見積番号：Q-202601-007', 380]]),
    row(90, [['2026年1月15日', 400]]),
    row(110, [['件名：店舗LED工事', 20]]),
    row(150, HEADER),
    item(170, '1', 'LEDパネル', '2', '台', '50,000', '100,000', '10%'),
    row(185, [['P3.9 屋内用', 60]]),
    item(200, '2', '設置工事', '1', '式', '30,000', '30,000', '10%'),
    item(215, '3', '値引', '1', '式', '▲5,000', '▲5,000', '10%'),
    item(230, '4', '部材', '3', '個', '0', '0', '10%'),
    row(245, [['備考', 20]]),
    item(260, '5', '飲料', '10', '本', '120', '1,200', '8%'),
    row(280, [['小計', 380], ['126,200', 450]]),
    item(300, '6', '後の行', '1', '式', '999', '999', '10%'),
  ];
  const doc = plain(f('pdfParse')(lines, 'q.pdf'));
  assert.deepEqual([doc.kind, doc.customer, doc.no, doc.date, doc.subject], ['quote', '株式会社ミナト商事', 'Q-202601-007', '2026-01-15', '店舗LED工事']);
  assert.deepEqual(items(doc), [
    ['LEDパネル', 2, '台', 50000, 10, 0], ['設置工事', 1, '式', 30000, 10, 5000], ['飲料', 10, '本', 120, 8, 0],
  ]);
  assert.equal(doc.items[0].spec, 'P3.9 屋内用');
});

test('neighbouring cells handed over as one text are placed by their share of its width', () => {
  // pdf.js joins 「数量 単位」 and 「1 台」 when one font prints them; a blank between words is kept.
  const header = row(150, [['No.', 20], ['品名', 60], ['単価', 380], ['金額', 450], ['税率', 520]]);
  header.tokens.push({ s: '数量 単位', x: 300, y: 150, w: 42, h: 10 });
  header.tokens.sort((a, b) => a.x - b.x);
  header.text = header.tokens.map((t) => t.s).join(' ');
  const line = row(170, [['1', 22], ['LEDパネル', 60], ['48,000', 385], ['96,000', 455], ['10%', 522]]);
  line.tokens.push({ s: '2 台', x: 312, y: 170, w: 16, h: 10 }, { s: 'P3.9', x: 122, y: 170, w: 22, h: 10, sp: true });
  line.tokens.sort((a, b) => a.x - b.x);
  assert.deepEqual(items(f('pdfParse')([header, line], 's.pdf')), [['LEDパネル P3.9', 2, '台', 48000, 10, 0]]);
});

test('later pages keep rows at the height of the first page header and skip its repeats', () => {
  const lines = [
    row(150, HEADER, 1), item(170, '1', 'LEDパネル', '2', '台', '50,000', '100,000', '10%', 1),
    row(60, HEADER, 2), item(150.5, '2', 'スピーカー', '4', '台', '20,000', '80,000', '10%', 2),
    item(170, '3', '電源工事', '1', '式', '15,000', '15,000', '10%', 2),
  ];
  assert.deepEqual(items(f('pdfParse')(lines, 'p.pdf')).map((i) => i[0]), ['LEDパネル', 'スピーカー', '電源工事']);
});

test('without a usable header, lines are read by patterns', () => {
  const cases = [
    ['LEDパネル 2台 50,000 100,000 10%', ['LEDパネル', 2, '台', 50000, 10, 0]],
    ['LEDパネル 2 台 50,000 100,000', ['LEDパネル', 2, '台', 50000, 10, 0]],
    ['3 お茶 5 箱 1,000 5,000 8%', ['お茶', 5, '箱', 1000, 8, 0]],
    ['部材 3 個 0 0', null],
    ['ご検討のほどよろしくお願いいたします', null],
  ];
  for (const [text, want] of cases) {
    const doc = plain(f('pdfParse')([{ y: 10, page: 1, tokens: [], text }], 'x.pdf'));
    assert.deepEqual(doc.items.length ? items(doc)[0] : null, want, text);
  }
});

test('a minus line above every other line refuses the document instead of totalling it upwards', () => {
  const doc = plain(f('pdfParse')([row(150, HEADER), item(170, '1', '値引', '1', '式', '-5,000', '-5,000', '10%'),
    item(185, '2', '工事', '1', '式', '3,000', '3,000', '10%')], 'd.pdf'));
  assert.match(doc.refused, /値引/);
  const big = plain(f('pdfParse')([row(150, HEADER), item(170, '1', '工事', '1', '式', '3,000', '3,000', '10%'),
    item(185, '2', '値引', '1', '式', '-5,000', '-5,000', '10%')], 'd.pdf'));
  assert.match(big.refused, /値引/);
});

test('a sheet with its head above the line table', () => {
  const D = page.run('Date');
  const rows = [
    ['', '', '御請求書', '', '', ''],
    ['株式会社アオバ建設', '御中', '', '', '請求番号', 'B-202503-012'],
    ['件名：', '厨房改修', '', '', '請求日', new D(2025, 2, 31)],
    ['合計金額', 45000, '', '', '', ''],
    ['品名', '仕様', '数量', '単位', '単価', '金額', '税率'],
    ['LEDパネル', 'P2.5', 2, '台', 50000, 100000, 0.1],
    ['', '屋外用', '', '', '', '', ''],
    ['食品', '', 3, '', '', 3000, 0.08],
    ['非課税手数料', '', 1, '式', 500, 500, 0],
    ['出張費', '', 1, '式', 8000, 8000, ''],
    ['値引き', '', 1, '式', '', '▲3,000', ''],
    ['品名', '仕様', '数量', '単位', '単価', '金額', '税率'],
    ['小計', '', '', '', '', 111500, ''],
    ['後の行', '', 1, '式', 1, 1, ''],
  ];
  const doc = plain(f('excelSheetDoc')(rows, '2025請求.xlsx', 'Sheet1'));
  assert.deepEqual([doc.file, doc.kind, doc.customer, doc.no, doc.date, doc.subject],
    ['2025請求.xlsx', 'invoice', '株式会社アオバ建設', 'B-202503-012', '2025-03-31', '厨房改修']);
  assert.deepEqual(items(doc), [
    ['LEDパネル', 2, '台', 50000, 10, 0], ['食品', 3, '式', 1000, 8, 0], ['非課税手数料', 1, '式', 500, 0, 0],
    ['出張費', 1, '式', 8000, 10, 3000],
  ]);
  assert.equal(doc.items[0].spec, 'P2.5 屋外用');
  // An amount in the head is no date, and another sheet name is kept in the file name.
  const noDate = plain(f('excelSheetDoc')([['合計', 45000], ['品名', '数量', '金額'], ['工事', 1, 1000]], 'a.xlsx', '4月'));
  assert.deepEqual([noDate.date, noDate.file, noDate.kind], ['', 'a.xlsx／4月', 'quote']);
  assert.equal(f('excelSheetDoc')([['日付', '摘要'], ['4/1', 'x']], 'b.xlsx', 'Sheet1'), null);
});

/** The dialog's model of two read documents, against a document with one item and one customer. */
function model() {
  page.set('S', {
    company: { noPrefix: { quote: 'Q', invoice: 'B' } }, meta: {},
    items: [{ id: 'it1', code: 'P-002', name: 'LEDパネル' }],
    customers: [{ id: 'c1', code: 'C-001', name: '株式会社ミナト商事' }],
    quotes: [{ id: 'q0', no: 'Q-202601-008' }], invoices: [], payments: [],
  });
  const docs = [
    { file: 'a.pdf', kind: 'quote', customer: 'ミナト商事', no: 'Q-202601-007', date: '2026-01-15', subject: '', src: 'PDF取込',
      items: [{ name: 'LED パネル', spec: '', qty: 2, unit: '台', price: 50000, rate: 10, disc: 0 },
        { name: '設置工事', spec: '', qty: 1, unit: '式', price: 30000, rate: 10, disc: 5000 }] },
    { file: 'b.xlsx', kind: 'invoice', customer: '株式会社ミナト商事', no: 'Q-202601-008', date: '', subject: '改修', src: 'Excel取込',
      items: [{ name: '設置工事', spec: '夜間', qty: 1, unit: '式', price: 20000, rate: 5, disc: 0 }] },
  ];
  page.set('IMPORT', f('importModel')(docs));
  return page.run('IMPORT');
}

test('saving checks invoice dates and odd rates, then adds items, customers and documents once', () => {
  const st = model();
  assert.deepEqual(st.docs.map((d) => [d.suggest, d.rows.map((r) => [r.existing, r.tick])]),
    [['株式会社ミナト商事', [[true, false], [false, true]]], ['', [[false, true]]]]);
  assert.match(f('importProblem')(st.docs)[1], /日付/);
  st.docs[1].date = '2025-03-31';
  assert.match(f('importProblem')(st.docs)[1], /税率/);
  st.docs[1].rows[0].rate = 0;
  st.docs[1].settled = true;
  assert.equal(f('importProblem')(st.docs), null);
  f('importSave')();
  const S = plain(page.run('S'));
  assert.deepEqual(S.items.map((it) => [it.code, it.name, it.spec]), [['P-002', 'LEDパネル', undefined], ['P-003', '設置工事', '']]);
  // Containment was a suggestion only: a new customer, with a free code.
  assert.deepEqual(S.customers.map((c) => [c.code, c.name]), [['C-001', '株式会社ミナト商事'], ['C-002', 'ミナト商事']]);
  const q = S.quotes[1];
  assert.deepEqual([q.no, q.date, q.due, q.subject, q.customerId === S.customers[1].id, q.lines.map((l) => [l.name, l.disc])],
    ['Q-202601-007', '2026-01-15', '2026-02-14', 'LED パネル', true, [['LED パネル', undefined], ['設置工事', 5000]]]);
  const inv = S.invoices[0];
  // A quotation number is no invoice number: the invoice is numbered this month.
  assert.deepEqual([inv.no, inv.date, inv.customerId, inv.lines[0].spec, inv.lines[0].rate, inv.custSnap.name],
    ['B-202604-001', '2025-03-31', 'c1', '夜間', 0, '株式会社ミナト商事']);
  assert.deepEqual(S.payments.map((p) => [p.invoiceId, p.date, p.amount]), [[inv.id, '2025-03-31', 20000]]);
});
