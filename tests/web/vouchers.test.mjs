// Derived and manual vouchers, ledger, trial balance and the account rename.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { PRESETS, generateDocument } from '../../bench/gen-data.mjs';
import { loadPage, plain } from './load.mjs';

const page = loadPage({ now: '2026-04-15' });
const f = (name) => page.run(name);

const line = (price, rate, qty = 1) => ({ name: 'x', qty, price, rate });
function doc(over) {
  page.set('S', page.run('migrate')(JSON.parse(JSON.stringify({
    company: { rounding: 'floor' }, meta: {}, customers: [{ id: 'c1', name: '港商事' }], invoices: [], payments: [], journal: [],
    ...over,
  }))));
}
const balanced = (v) => v.lines.reduce((s, l) => s + l.dr, 0) === v.lines.reduce((s, l) => s + l.cr, 0);

test('sales vouchers: lines by rate, only the rates the invoice has, always balanced', () => {
  doc({ invoices: [
    { id: 'i1', no: 'B-1', date: '2026-04-02', customerId: 'c1', subject: '工事', lines: [line(10000, 10), line(3333, 8)] },
    { id: 'i2', no: 'B-2', date: '2026-04-01', customerId: 'gone', lines: [] },
    { id: 'i3', no: 'B-3', date: '2026-04-03', lines: [line(500, 0)] },
  ] });
  const v = plain(f('deriveAutoVouchers')());
  assert.deepEqual(v.map((x) => [x.voucher, x.id]), [['S001', 'auto-i-i2'], ['S002', 'auto-i-i1'], ['S003', 'auto-i-i3']]);
  assert.deepEqual(v[0].lines, [{ name: '売掛金', dr: 0, cr: 0, tax: '対象外' }]);
  assert.deepEqual(v[1].lines.map((l) => [l.name, l.dr, l.cr, l.tax]), [
    ['売掛金', 14599, 0, '対象外'], ['売上高', 0, 10000, '課税売上10%'], ['売上高（軽減8%）', 0, 3333, '課税売上8%'],
    ['仮受消費税', 0, 1000, '対象外'], ['仮受消費税（軽減）', 0, 266, '対象外'],
  ]);
  assert.equal(v[1].memo, 'B-1　港商事　工事');
  assert.deepEqual(v[2].lines.map((l) => l.name), ['売掛金', '非課税売上'], 'no zero rows for rates the invoice lacks');
  assert.ok(v.every(balanced));
});

test('payment vouchers: debit by method, fee as expense, a payment without invoice is a sale', () => {
  doc({
    invoices: [{ id: 'i1', no: 'B-1', date: '2026-04-01', customerId: 'c1', lines: [line(10000, 10)] }],
    payments: [
      { id: 'p1', invoiceId: 'i1', date: '2026-04-05', amount: 5000, method: '現金' },
      { id: 'p2', invoiceId: 'i1', date: '2026-04-06', amount: 5340, method: '銀行振込', fee: 660 },
      { id: 'p3', date: '2026-04-07', amount: 11000, method: '銀行振込' },
    ],
  });
  const v = plain(f('deriveAutoVouchers')()).filter((x) => x.voucher.startsWith('P'));
  const rows = (x) => x.lines.map((l) => [l.name, l.dr, l.cr]);
  assert.deepEqual(rows(v[0]), [['現金', 5000, 0], ['売掛金', 0, 5000]]);
  assert.deepEqual(rows(v[1]), [['普通預金', 5340, 0], ['支払手数料', 660, 0], ['売掛金', 0, 6000]]);
  assert.deepEqual(rows(v[2]), [['普通預金', 11000, 0], ['売上高', 0, 10000], ['仮受消費税', 0, 1000]]);
  assert.equal(v[0].memo, '入金　B-1　港商事');
  assert.equal(v[2].memo, '入金　');
  assert.ok(v.every(balanced));
});

test('order on one date: manual, then payments, then sales; ledger runs debit minus credit', () => {
  doc({
    invoices: [{ id: 'i1', no: 'B-1', date: '2026-04-01', lines: [line(1000, 10)] }],
    payments: [{ id: 'p1', invoiceId: 'i1', date: '2026-04-01', amount: 1100, method: '銀行振込' }],
    journal: [{ id: 'j1', date: '2026-04-01', voucher: 'J007', memo: 'm', lines: [{ name: '消耗品費', dr: 300, cr: 0 }, { name: '普通預金', dr: 0, cr: 300 }] }],
  });
  const all = plain(f('allVouchers')());
  assert.deepEqual(all.map((v) => v.voucher), ['J007', 'P001', 'S001']);
  assert.equal(all[0].source, 'manual');
  assert.deepEqual(plain(f('accountLedger')('普通預金')).map((r) => r.bal), [-300, 800]);
  assert.equal(f('nextVoucherNo')(), 'J008');
});

test('voucher numbers: next after the largest digits, S1000 for the thousandth invoice', () => {
  for (const [vouchers, want] of [[[], 'J001'], [['J009', 'X', 'J010'], 'J011'], [['J1-2'], 'J013'], [['J999'], 'J1000']]) {
    doc({ journal: vouchers.map((voucher, i) => ({ id: 'j' + i, date: '2026-04-01', voucher, lines: [] })) });
    assert.equal(f('nextVoucherNo')(), want, vouchers.join());
  }
  assert.equal(f('voucherNo')('S', 1000), 'S1000');
});

test('renaming an account carries the name into vouchers and the automatic accounts', () => {
  doc({
    invoices: [{ id: 'i1', no: 'B-1', date: '2026-04-01', lines: [line(1000, 10)] }],
    journal: [{ id: 'j1', date: '2026-04-01', voucher: 'J001', lines: [{ name: '売上高', dr: 0, cr: 5 }, { name: '現金', dr: 5, cr: 0 }] }],
  });
  f('renameAccount')('売上高', '売上');
  assert.equal(page.run('S.company.accounts.sales10'), '売上');
  assert.equal(page.run('S.journal[0].lines[0].name'), '売上');
  assert.ok(plain(f('deriveAutoVouchers')())[0].lines.some((l) => l.name === '売上'));
});

test('ten years of data: every voucher balances, and so does the trial balance', () => {
  const d = generateDocument({ seed: 3, today: new Date(2026, 3, 15, 12), counts: PRESETS['ten-years'] });
  page.set('S', page.run('migrate')(d));
  const all = f('allVouchers')();
  let worst = 0;
  for (const v of all) {
    let dr = 0;
    let cr = 0;
    for (const l of v.lines) {
      dr += f('parseNum')(l.dr);
      cr += f('parseNum')(l.cr);
    }
    worst = Math.max(worst, Math.abs(dr - cr));
  }
  assert.equal(worst, 0);
  const tb = plain(f('trialBalance')(all));
  assert.equal(tb.reduce((s, e) => s + e.dr, 0), tb.reduce((s, e) => s + e.cr, 0));
  sameAsBook(all, 100);
});

/**
 * The ledger screen's account list and newest rows, found without merging the book,
 * are the trial balance's names and the tail of accountLedger.
 */
function sameAsBook(all, count) {
  const sources = f('bookSources')();
  const ctx = f('voucherContext')();
  const accounts = plain(f('bookAccounts')(sources, ctx));
  const tb = plain(f('trialBalance')(all));
  assert.deepEqual(accounts.map((a) => [a.name, a.dr, a.cr]), tb.map((a) => [a.name, a.dr, a.cr]));
  for (const a of accounts) {
    const want = plain(f('accountLedger')(a.name, all));
    assert.equal(a.rows, want.length, a.name);
    assert.deepEqual(plain(f('ledgerTail')(a.name, a.bal, sources, ctx, count)), want.slice(-count), a.name);
  }
}

test('ledger tail and account order where dates and numbers tie', () => {
  // 1,000 invoices of one date: S1000 sorts between S100 and S101.
  const invoices = Array.from({ length: 1000 }, (_, i) => ({ id: 'i' + i, no: 'B-' + i, date: '2026-04-03', lines: i === 7 ? [line(1000, 8)] : [] }));
  invoices.push({ id: 'late', no: 'B-late', date: '2026-04-09', lines: [line(500, 0)] });
  doc({
    invoices,
    payments: [
      { id: 'p1', invoiceId: 'i1', date: '2026-04-03', amount: 700, method: '銀行振込' },
      { id: 'p2', invoiceId: 'i2', date: '2026-04-02', amount: 300, method: '現金' },
    ],
    journal: [
      // Stored after a later voucher, dated before it; one numbered like a payment, on its date.
      { id: 'j1', date: '2026-04-05', voucher: 'J001', lines: [{ name: '普通預金', dr: 0, cr: 50 }, { name: '雑費', dr: 50, cr: 0 }] },
      { id: 'j2', date: '2026-04-03', voucher: 'P001', lines: [{ name: '普通預金', dr: 10, cr: 0 }, { name: '普通預金', dr: 0, cr: 4 }, { name: '資本金', dr: 0, cr: 6 }] },
      { id: 'j3', date: '2026-04-01', voucher: 'J002', lines: [{ name: '消耗品費', dr: 20, cr: 0 }, { name: '現金', dr: 0, cr: 20 }] },
    ],
  });
  const all = f('allVouchers')();
  for (const count of [1, 3, 100, 2000]) sameAsBook(all, count);
  assert.deepEqual(plain(f('bookAccounts')(f('bookSources')(), f('voucherContext')())).slice(0, 3).map((a) => a.name), ['消耗品費', '現金', '売掛金']);
});
