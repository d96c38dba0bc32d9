// Receipts, A5 and 80 mm: amount in kanji, the tax split at 10 %, the revenue-stamp
// box from a tax-exclusive 50,000 yen, and the fallbacks for payer and texts.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { loadPage } from './load.mjs';
import { paperDoc, textOf } from './paper-fixture.mjs';

const page = loadPage({ now: '2026-04-15' });
const run = (name) => page.run(name);

function receiptPapers(change) {
  const doc = paperDoc();
  const rc = doc.receipts[0];
  if (change) change(doc, rc);
  page.set('S', doc);
  return { a5: run('buildReceiptDoc')(rc), r80: run('buildReceipt80Doc')(rc) };
}

const STAMP_A5 = '※ 金額5万円（税抜）を超えるため収入印紙の貼付が必要です。／振込入金の場合は金融機関の振込明細を領収書としてご利用ください。';
const NO_STAMP_A5 = '※ 5万円（税抜）以下：収入印紙は不要です。';
const STAMP_80 = '※ 5万円（税抜）を超えるため収入印紙の貼付が必要です。';
const NO_STAMP_80 = '※ 5万円（税抜）以下のため収入印紙は不要です。';

test('amount, kanji, tax split and the revenue-stamp box on both papers', () => {
  const cases = [
    // amount as stored, amount line, kanji, net, tax, stamp
    [140800, '140,800', '金 十四万八百円也', '¥128,000', '¥12,800', true],
    [55000, '55,000', '金 五万五千円也', '¥50,000', '¥5,000', true],
    [54999, '54,999', '金 五万四千九百九十九円也', '¥49,999', '¥5,000', false],
    ['¥1,100,000', '1,100,000', '金 百一十万円也', '¥1,000,000', '¥100,000', true],
    [10000, '10,000', '金 一万円也', '¥9,091', '¥909', false],
  ];
  for (const [amount, shown, kanji, net, tax, stamp] of cases) {
    const { a5, r80 } = receiptPapers((d, rc) => { rc.amount = amount; });
    const t5 = textOf(a5);
    const t80 = textOf(r80);
    const split = `10％（税抜 ${net}　消費税 ${tax}）`;
    assert.ok(t5.includes(`金${shown}円`), `${amount}: A5 amount`);
    assert.ok(t80.includes(`金${shown}円`), `${amount}: 80 mm amount`);
    for (const t of [t5, t80]) {
      assert.ok(t.includes(kanji), `${amount}: kanji`);
      assert.ok(t.includes(split), `${amount}: tax split`);
    }
    assert.ok(t5.includes('消費税率 ' + split));
    assert.equal(a5.includes('<div class="stamp-box">収入印紙</div>'), stamp, `${amount}: A5 stamp box`);
    assert.equal(r80.includes('<div class="stamp-box">収入印紙</div>'), stamp, `${amount}: 80 mm stamp box`);
    assert.equal(t5.includes(STAMP_A5), stamp);
    assert.equal(t5.includes(NO_STAMP_A5), !stamp);
    assert.equal(t80.includes(STAMP_80), stamp);
    assert.equal(t80.includes(NO_STAMP_80), !stamp);
    assert.ok(t80.includes('※ 振込入金の場合は振込明細を領収書としてご利用ください。'));
  }
});

test('payer, honorific, purpose and method: stored values, then the customer, then defaults', () => {
  const cases = [
    [(d, rc) => rc, '株式会社みなと商会　御中', '照明工事代金として', '銀行振込'],
    [(d, rc) => Object.assign(rc, { payer: '', honor: '', customerId: 'c2', forWhat: ' ', method: '' }), '田中 次郎　様', '諸費用として', '現金'],
    [(d, rc) => Object.assign(rc, { payer: '山田商店', honor: '', customerId: 'gone' }), '山田商店　御中', null, null],
    [(d, rc) => Object.assign(rc, { payer: '', honor: 'ご担当者様', customerId: '' }), '　ご担当者様', null, null],
  ];
  for (const [change, to, forWhat, method] of cases) {
    const { a5, r80 } = receiptPapers(change);
    assert.ok(a5.includes(`<div class="rc-to">${to}</div>`), to);
    assert.ok(r80.includes(`<div class="r80-to">${to}</div>`), to);
    if (forWhat) {
      assert.ok(textOf(a5).includes(`但し書き${forWhat}`));
      assert.ok(textOf(a5).includes(`支払方法：${method}`));
      assert.ok(r80.includes(`<tr><th>但し書き</th><td>${forWhat}</td></tr><tr><th>支払方法</th><td>${method}</td></tr>`));
    }
  }
});

test('the receipt sender: no e-mail, no bank; staff line with its seal; company seal only when printed', () => {
  const { a5, r80 } = receiptPapers((d, rc) => { rc.note = '分割の1回目'; });
  for (const html of [a5, r80]) {
    const t = textOf(html);
    for (const want of ['テスト商事株式会社', '住所：〒100-0001　東京都千代田区千代田9-9', '代表取締役：山田 太郎',
      '電話番号：03-0000-0001', '登録番号：T1234567890123', '担当者：佐藤 花子', '携帯：090-0000-0001', '分割の1回目']) {
      assert.ok(t.includes(want), want);
    }
    assert.ok(!t.includes('メール') && !t.includes('info@test.example') && !t.includes('お振込先'));
    assert.match(html, /staff-seal/);
    assert.match(html, /class="(rc|r80)-seal"/);
  }
  const bare = receiptPapers((d) => { d.company.seal = false; d.company.staff = ''; });
  for (const html of [bare.a5, bare.r80]) {
    assert.doesNotMatch(html, /-seal"/);
    assert.ok(!textOf(html).includes('担当者：'));
  }
});

test('A5 placement from rcCfg: seals by margins and sized only above 0; the 80 mm slip takes none', () => {
  const { a5, r80 } = receiptPapers((d) => {
    d.company.rcCfg = { logo: { x: 3, y: -2, size: 20 }, seal: { x: 99, y: -5, size: 0 }, staff: { x: '1.5', y: 'x', size: 12 } };
  });
  assert.match(a5, /class="rc-logo" src="[^"]*" alt="" style="position:relative;left:3mm;top:-2mm;width:20mm;height:auto;max-width:none;max-height:none;"/);
  assert.match(a5, /class="rc-seal" src="[^"]*" alt="" style="margin-left:50mm;margin-top:-5mm;"/);
  assert.match(a5, /class="rc-staff-seal" src="[^"]*" alt="" style="margin-left:1.5mm;margin-top:0mm;width:12mm;height:12mm;"/);
  assert.doesNotMatch(r80, /style="[^"]+"/);
});
