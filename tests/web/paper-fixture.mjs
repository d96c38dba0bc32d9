// A small data document for the paper tests (node and browser): one company, two
// customers, documents of every kind. Fresh copies, so tests may change them.

export const XSS = '<img src=x onerror=alert(1)>';

/** The lines of the worked totals example: 10 %, 8 % with a discount, 0 %. */
export const WORKED_LINES = [
  { id: 'l1', name: 'LED照明', spec: 'LD-10', qty: 3, unit: '台', price: 1980, rate: 10 },
  { id: 'l2', name: '飲料セット', spec: '', qty: 2, unit: '箱', price: 1234, rate: 8, disc: 100 },
  { id: 'l3', name: '申請代行', spec: '', qty: 1, unit: '式', price: 5000, rate: 0 },
];

/** The frozen snapshot of the worked example under "floor". */
export const WORKED_SNAPSHOT = {
  subs: { 10: 5940, 8: 2368, 0: 5000 },
  tax: { 10: 594, 8: 189, 0: 0 },
  subtotal: 13308, taxTotal: 783, total: 14091, rounding: 'floor', snapshotAt: '2026-04-01T00:00:00.000Z',
};

function company() {
  return {
    name: 'テスト商事株式会社', enName: 'TEST TRADING CO., LTD.', zip: '100-0001', address: '東京都千代田区千代田9-9',
    rep: '山田 太郎', staff: '佐藤 花子', tel: '03-0000-0001', mobile: '090-0000-0001', email: 'info@test.example',
    regNo: 'T1234567890123', seal: true, rounding: 'floor', logo: '', sealImg: '', staffSealImg: '',
    bankName: 'テスト銀行', bankCode: '0001', bankBranch: '本店', branchCode: '001', bankType: '普通',
    bankAccount: '1234567', bankHolder: 'テストシヨウジ（カ',
    markCfg: { logo: { x: 0, y: 0, size: 0 }, seal: { x: 0, y: 0, size: 15 }, staff: { x: 0, y: 0, size: 8 } },
    rcCfg: { logo: { x: 0, y: 0, size: 0 }, seal: { x: 0, y: 0, size: 0 }, staff: { x: 0, y: 0, size: 0 } },
    sealCfg: { size: 8, dx: 0, dy: 0 },
  };
}

function lines(n) {
  return Array.from({ length: n }, (_, i) => ({
    id: 'ln' + i, name: '品目' + (i + 1), spec: i % 3 ? '' : '型番 ' + i, qty: 1, unit: '式', price: 1000 + i, rate: 10,
  }));
}

export function paperDoc() {
  const customers = [
    { id: 'c1', code: 'C-001', name: '株式会社みなと商会', honor: '御中', person: '鈴木 一郎', tel: '03-1111-2222',
      zip: '150-0001', address: '東京都渋谷区神宮前9-9' },
    { id: 'c2', code: 'C-002', name: '田中 次郎', honor: '様', person: '', tel: '', zip: '', address: '' },
  ];
  const base = { customerId: 'c1', person: '', terms: '', note: '', custSnap: { ...customers[0] } };
  return {
    company: company(),
    customers,
    quotes: [
      { ...base, id: 'q1', no: 'Q-202604-001', date: '2026-04-01', due: '2026-05-01', status: 'sent',
        subject: '店舗照明改修', lines: structuredClone(WORKED_LINES),
        terms: '納期：ご契約後 約30日\n支払条件：請求書発行後30日以内', note: '現地調査の結果により数量が変わる場合があります。\n二行目の備考' },
      { ...base, id: 'q2', no: 'Q-202604-002', date: '2026-04-02', due: '2026-05-02', status: 'draft',
        subject: '短い見積', lines: lines(3) },
    ],
    invoices: [
      { ...base, id: 'i1', no: 'B-202604-001', date: '2026-04-01', due: '2026-04-30', status: 'unpaid',
        subject: '店舗照明改修', lines: structuredClone(WORKED_LINES), terms: '支払期限：2026年4月30日' },
      { ...base, id: 'i60', no: 'B-202604-060', date: '2026-04-03', due: '2026-05-03', status: 'unpaid',
        subject: '六十行の請求', lines: lines(60), note: '長い明細の請求書です。' },
    ],
    deliveries: [
      { ...base, id: 'd1', no: 'N-202604-001', date: '2026-04-01', due: '2026-04-05', status: 'prep',
        subject: '照明器具の納品', lines: structuredClone(WORKED_LINES) },
    ],
    receipts: [
      { id: 'r1', no: 'R-202604-001', date: '2026-04-10', payer: '株式会社みなと商会', honor: '御中', amount: 140800,
        method: '銀行振込', forWhat: '照明工事代金として', note: '', customerId: 'c1' },
      { id: 'r2', no: 'R-202604-002', date: '2026-04-11', payer: '', honor: '', amount: '54,999',
        method: '', forWhat: '', note: '', customerId: 'c2' },
    ],
    payments: [],
    items: [],
  };
}

/** The visible text of paper HTML: blocks and cells apart, <br> as line breaks, entities decoded. */
export function textOf(html) {
  return String(html)
    .replace(/<br>/g, '\n')
    .replace(/<\/?(?:div|p|h1|table|thead|tbody|tr|th|td)\b[^>]*>/g, ' ')
    .replace(/<[^>]*>/g, '')
    .replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"').replace(/&#39;/g, "'").replace(/&amp;/g, '&')
    .replace(/[ \t]+/g, ' ')
    .replace(/ ?\n ?/g, '\n');
}

/** The label/value rows of the first totals box, in order. */
export function totalRows(html) {
  const box = /<table class="total-box">([\s\S]*?)<\/table>/.exec(html);
  if (!box) return null;
  return [...box[1].matchAll(/<tr[^>]*><th>(.*?)<\/th><td>(.*?)<\/td><\/tr>/g)].map((m) => [m[1], m[2]]);
}

/** Body rows of the first line table: { lines, blank }. */
export function tableRows(html) {
  const body = /<table class="doc-table">[\s\S]*?<tbody>([\s\S]*?)<\/tbody>/.exec(html)[1];
  const rows = body.match(/<tr[^>]*>/g) || [];
  const blank = rows.filter((r) => r.includes('blank')).length;
  return { lines: rows.length - blank, blank };
}

/** The papers of built HTML (their opening tags' class lists). */
export function paperClasses(html) {
  return [...String(html).matchAll(/<div class="(paper(?: [^"]*)?)"/g)].map((m) => m[1]);
}
