// The A4 papers: line rows, table padding and density, parties, signer, bank box,
// conditions and the quotation's remarks page.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { loadPage } from './load.mjs';
import { paperClasses, paperDoc, tableRows, textOf } from './paper-fixture.mjs';

const page = loadPage({ now: '2026-04-15' });
const run = (name) => page.run(name);

const BUILDERS = { quote: 'buildQuoteDoc', invoice: 'buildInvoiceDoc', delivery: 'buildDeliveryDoc' };
const LISTS = { quote: 'quotes', invoice: 'invoices', delivery: 'deliveries' };

/** Paper of the first document of a kind after `change` adjusted document and record. */
function paper(kind, change) {
  const doc = paperDoc();
  const rec = doc[LISTS[kind]][0];
  if (change) change(doc, rec);
  page.set('S', doc);
  return run(BUILDERS[kind])(rec);
}

const nLines = (n) => Array.from({ length: n }, (_, i) => ({ name: 'L' + i, qty: 1, price: 100, rate: 10 }));

test('qtyFmt: whole numbers grouped, up to three decimals, nothing for non-numbers', () => {
  const qtyFmt = run('qtyFmt');
  const cases = [
    [2, '2'], [1.5, '1.5'], [10.752, '10.752'], [1234.5, '1,234.5'], [1234, '1,234'], [0, '0'], ['0', '0'],
    [2.0000000001, '2'], [1.23456, '1.235'], ['3', '3'], ['1,234', '1,234'], ['abc', ''], ['', ''], [null, ''],
    [undefined, ''], [NaN, ''], [-2, '-2'],
  ];
  for (const [v, want] of cases) assert.equal(qtyFmt(v), want, `qtyFmt(${JSON.stringify(v)})`);
});

test('table rows: padding and density per paper', () => {
  const cases = [
    // kind, lines, note, rows (lines, blank), dense
    ['quote', 3, '', { lines: 3, blank: 3 }, false],
    ['quote', 1, '', { lines: 1, blank: 5 }, false],
    ['quote', 9, '', { lines: 9, blank: 1 }, false],
    ['quote', 12, '', { lines: 12, blank: 0 }, true],
    ['quote', 3, '備考あり', { lines: 3, blank: 6 }, false],
    ['quote', 12, '備考あり', { lines: 12, blank: 0 }, true],
    ['quote', 3, '  \n ', { lines: 3, blank: 3 }, false],
    ['invoice', 3, '', { lines: 3, blank: 9 }, false],
    ['invoice', 14, '', { lines: 14, blank: 0 }, false],
    ['delivery', 2, '', { lines: 2, blank: 4 }, false],
    ['delivery', 9, '', { lines: 9, blank: 2 }, false],
    ['delivery', 10, '', { lines: 10, blank: 1 }, true],
  ];
  for (const [kind, n, note, rows, dense] of cases) {
    const html = paper(kind, (d, r) => { r.lines = nLines(n); r.note = note; });
    const label = `${kind} with ${n} lines, note ${JSON.stringify(note)}`;
    assert.deepEqual(tableRows(html), rows, label);
    assert.equal(paperClasses(html)[0].includes('dense'), dense, label);
  }
  assert.equal((run('docTableHTML')(nLines(2)).match(/class="blank"/g) || []).length, 6, 'default of 8 rows');
});

test('line row: spec under the name, discount under the amount, grouping', () => {
  const html = paper('invoice', (d, r) => {
    r.lines = [{ name: '大型LED', spec: 'P2.5 屋内', qty: 1234, unit: '枚', price: 12500, disc: 5000, rate: 10 }];
  });
  assert.ok(html.includes('<tr><td class="c">1</td><td>大型LED<div class="ln-spec">P2.5 屋内</div></td>' +
    '<td class="r">1,234</td><td class="c">枚</td><td class="r">12,500</td>' +
    '<td class="r">15,420,000<div class="ln-disc">値引 -5,000</div></td><td class="c">10%</td></tr>'));
});

test('addressee: live customer, else the copy on the document, else a placeholder', () => {
  const full = ['〒150-0001', '東京都渋谷区神宮前9-9', 'TEL 03-1111-2222', 'ご担当：鈴木 一郎'];
  const cases = [
    [null, '株式会社みなと商会　御中', full],
    [(d, r) => { d.customers = []; r.custSnap.name = '旧名 株式会社'; }, '旧名 株式会社　御中', full],
    [(d, r) => { d.customers = []; delete r.custSnap; }, '（得意先未設定）　御中', []],
    [(d, r) => { r.customerId = 'c2'; }, '田中 次郎　様', []],
    [(d, r) => { Object.assign(d.customers[0], { honor: '', zip: '', tel: '' }); }, '株式会社みなと商会　御中',
      ['東京都渋谷区神宮前9-9', 'ご担当：鈴木 一郎']],
  ];
  for (const kind of ['quote', 'invoice', 'delivery']) {
    for (const [change, name, subs] of cases) {
      const html = paper(kind, change);
      assert.ok(html.includes(`<div class="to-name">${name}</div>`), `${kind}: ${name}`);
      const sub = /<div class="to-sub">(.*?)<\/div>/.exec(html);
      assert.deepEqual(sub ? sub[1].split('<br>') : [], subs, `${kind}: ${name}`);
    }
  }
});

test('signer: the company staff, else the document person, else no signature and no staff seal', () => {
  const cases = [
    [null, '担当者：佐藤 花子'],
    [(d, r) => { d.company.staff = ' '; r.person = ' 高橋 '; }, '担当者：高橋'],
    [(d, r) => { d.company.staff = ''; r.person = ''; }, null],
  ];
  for (const kind of ['quote', 'invoice', 'delivery']) {
    for (const [change, sign] of cases) {
      const html = paper(kind, change);
      if (sign) assert.ok(html.includes(`<span class="sign-name">${sign}</span>`), `${kind}: ${sign}`);
      else assert.ok(!html.includes('class="sign"') && !html.includes('sign-seal') && !html.includes('担当者：'), `${kind}: no signer`);
    }
  }
});

test('bank box on quotations and invoices, never on delivery notes; a prompt without a bank', () => {
  const prompt = 'お振込先：\n※ 設定画面で振込先をご登録ください。';
  for (const kind of ['quote', 'invoice']) {
    assert.ok(textOf(paper(kind)).includes('お振込先：\nテスト銀行（0001）　本店（001）　普通'), kind);
    assert.ok(textOf(paper(kind, (d) => { d.company.bankName = ''; })).includes(prompt), kind);
    const noCodes = textOf(paper(kind, (d) => { d.company.bankCode = ''; d.company.branchCode = ''; }));
    assert.ok(noCodes.includes('テスト銀行　本店　普通\n口座番号 1234567口座名義：テストシヨウジ（カ'), kind);
  }
  const delivery = textOf(paper('delivery'));
  assert.ok(!delivery.includes('お振込先') && !delivery.includes('口座'));
  assert.ok(delivery.includes('受領印') && delivery.includes('上記の品目を確かに受領いたしました。\n受領日：　　　　年　　月　　日'));
});

test('conditions: split at the first full-width colon after the first character', () => {
  const termsRows = run('termsRows');
  const cases = [
    ['納期：ご契約後 約30日\n\n  支払条件：月末：締め  \r\n自由な一行\n：先頭のコロン', [
      ['納期', 'ご契約後 約30日'], ['支払条件', '月末：締め'], ['条件', '自由な一行'], ['条件', '：先頭のコロン'],
    ]],
    ['', []], [null, []], ['a：b：c：', [['a', 'b：c：']]], ['ab:cd', [['条件', 'ab:cd']]],
  ];
  for (const [terms, rows] of cases) assert.deepEqual(JSON.parse(JSON.stringify(termsRows(terms))), rows, JSON.stringify(terms));
  const withTerms = paper('delivery', (d, r) => { r.terms = '搬入：午前中'; });
  assert.ok(withTerms.includes('<table class="terms"><tbody><tr><th>搬入</th><td>午前中</td></tr></tbody></table>'));
  const defaults = paper('delivery', (d, r) => { r.terms = '\n'; });
  assert.ok(defaults.includes('<tr><th>納品場所</th><td>貴社指定現場</td></tr><tr><th>受領確認</th><td>本書にご署名・押印をお願いいたします。</td></tr>'));
  assert.ok(!paper('invoice', (d, r) => { r.terms = ''; }).includes('class="terms"'));
});

test('quotation with remarks: a second paper with the note, addressee, total and company; no footer there', () => {
  const html = paper('quote');
  const papers = html.split('<div class="paper ').slice(1);
  assert.equal(papers.length, 2);
  const [first, notes] = papers.map(textOf);
  assert.ok(first.includes('※ 注意事項・備考は次頁をご参照ください。'));
  assert.ok(first.includes('見積番号 Q-202604-001') && first.includes('有効期限 2026年5月1日'));
  assert.match(papers[0], /<div class="paper-foot">Q-202604-001<\/div>/);
  assert.doesNotMatch(papers[1], /paper-foot/);
  for (const want of ['注意事項・備考', '見積番号：Q-202604-001　／　発行日：2026年4月1日\n件名：店舗照明改修',
    '宛先：株式会社みなと商会　御中', '合計金額：¥14,091 円（税込）',
    '現地調査の結果により数量が変わる場合があります。\n二行目の備考', 'テスト商事株式会社', '代表取締役　山田 太郎', 'TEL 03-0000-0001']) {
    assert.ok(notes.includes(want), want);
  }
  const plainQuote = paper('quote', (d, r) => { r.note = ' '; });
  assert.equal(paperClasses(plainQuote).length, 1);
  assert.ok(!plainQuote.includes('次頁'));
});

test('long subjects are marked on quotations and delivery notes, not on invoices', () => {
  const long = 'あ'.repeat(27);
  const cases = [['quote', long, true], ['quote', 'あ'.repeat(26), false], ['delivery', long, true], ['invoice', long, false]];
  for (const [kind, subject, marked] of cases) {
    const html = paper(kind, (d, r) => { r.subject = subject; });
    assert.equal(html.includes('<div class="top-area long-subject">'), marked, `${kind} ${subject.length}`);
  }
});

test('titles and meta rows of the three A4 papers', () => {
  const cases = [
    ['quote', '御見積書', [['見積番号', 'Q-202604-001'], ['発行日', '2026年4月1日'], ['有効期限', '2026年5月1日']]],
    ['delivery', '納 品 書', [['納品番号', 'N-202604-001'], ['発行日', '2026年4月1日'], ['納品日', '2026年4月5日']]],
  ];
  for (const [kind, title, meta] of cases) {
    const html = paper(kind);
    assert.ok(html.includes(`<h1 class="paper-title">${title}</h1>`));
    const rows = [...html.matchAll(/<table class="meta"><tbody>(.*?)<\/tbody>/g)][0][1];
    assert.deepEqual([...rows.matchAll(/<th>(.*?)<\/th><td>(.*?)<\/td>/g)].map((m) => [m[1], m[2]]), meta);
  }
  assert.ok(paper('delivery', (d, r) => { r.due = ''; }).includes('<tr><th>納品日</th><td>2026年4月1日</td></tr>'));
});

test('a representative stored with the title prints the title once, on every paper that names the representative', () => {
  const titled = (d) => { d.company.rep = '代表取締役　山田 太郎'; };
  const quote = textOf(paper('quote', titled));
  const invoice = textOf(paper('invoice', titled));
  for (const t of [quote, invoice]) {
    assert.ok(t.includes('代表取締役：山田 太郎'), t);
    assert.ok(!t.includes('代表取締役：代表取締役') && !t.includes('代表取締役　代表取締役'));
  }
  assert.ok(quote.includes('代表取締役　山田 太郎'), 'the remarks page');
});
