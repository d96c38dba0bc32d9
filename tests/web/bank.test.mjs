// Bank statements as banks write them: splitting, dates and amounts, the column
// guesses, storing credits without losing real repeats or adding re-imports, and
// matching payers written in half-width kana to open invoices.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { PRESETS, generateDocument } from '../../bench/gen-data.mjs';
import { loadPage } from './load.mjs';

const page = loadPage({ now: '2026-04-15' });
const f = (name) => page.run(name);
const plain = (v) => JSON.parse(JSON.stringify(v));
let saves = 0;
page.run('toast = () => {}; render = () => {};');
page.set('save', () => { saves++; return true; });

test('dates and amounts as statements write them', () => {
  const dates = [
    ['2024/4/5', '2024-04-05'], ['2024年4月5日', '2024-04-05'], ['20240405', '2024-04-05'], ['2024-04-05 10:30', '2024-04-05'],
    ['R6.4.5', '2024-04-05'], ['令和6年4月5日', '2024-04-05'], ['H31.4.30', '2019-04-30'], ['令和元年5月1日', '2019-05-01'],
    ['２０２４／０４／０５', '2024-04-05'], ['24/4/5', ''], ['2024/13/1', ''], ['', ''], ['振込', ''],
  ];
  for (const [v, want] of dates) assert.equal(f('normDate')(v), want, v);
  const amounts = [
    ['12,000', 12000], ['¥12,000', 12000], ['￥１２，０００', 12000], ['12,000円', 12000], [' 30000 ', 30000],
    ['▲3,000', -3000], ['△500', -500], ['-3,000', -3000], ['－３，０００', -3000], ['', 0], ['abc', 0],
  ];
  for (const [v, want] of amounts) assert.equal(f('bankAmount')(v), want, v);
});

test('CSV and TSV split with quotes, a BOM and blank lines', () => {
  const rows = f('parseCSVText')('\uFEFF日付,摘要,金額\r\n2024/4/5,"ﾌﾘｺﾐ ""A"",B",1000\r\n\r\n ,\n2024/4/6,x,"1,200"');
  assert.deepEqual(plain(rows), [['日付', '摘要', '金額'], ['2024/4/5', 'ﾌﾘｺﾐ "A",B', '1000'], ['2024/4/6', 'x', '1,200']]);
  assert.deepEqual(plain(f('parseCSVText')('a\tb,c\t1\n')), [['a', 'b,c', '1']]);
  assert.deepEqual(plain(f('parseCSVText')('')), []);
  const cases = [
    ['a,"x\r\ny",b\r\nc,d', [['a', 'x\r\ny', 'b'], ['c', 'd']]], // line break and CR inside quotes kept
    ['a\rb,c\r\n', [['ab', 'c']]], // a stray CR outside quotes dropped
    ['"",""\n",",x\n""""\n \t, \n', [[',', 'x'], ['"']]], // quotes can make a blank-looking row a real one
    ['a,b"c,d"e,f', [['a', 'bc,de', 'f']]], // quoting in the middle of a cell
    ['x,1\nx,2\ny,"3', [['x', '1'], ['x', '2'], ['y', '3']]], // a quote left open runs to the end
    ['a,"open\r', [['a', 'open\r']]],
  ];
  for (const [text, want] of cases) assert.deepEqual(plain(f('parseCSVText')(text)), want, JSON.stringify(text));
});

test('rows read straight from the text read as their cells do', () => {
  // Awkward cells: escaped and stray quotes, CRs, blanks around dates and amounts, short rows.
  const text = [
    '取引日,摘要,お支払金額,お預り金額,区分',
    '2026/04/01,ﾌﾘｺﾐ ｶ)ﾐﾅﾄ,,"33,000",入金',
    '2026/4/2," ﾌﾘｺﾐ ""ｿﾗ"" ",,1200,入金',
    ' 2026/04/03 , x ,,\u3000500\u3000,入金',
    '2026-04-04,y,,"1,2"3,入金',
    'R8.4.5,ﾃﾞﾝｷ,5000,,出金',
    '2026/04/06,z\ry,,700,入金',
    '2026/04/06,z,,700,振込手数料',
    '2026/04/07,"a\nb",,１，０００,',
    '2026/04/08',
    '2026/13/08,w,,100,入金',
    '2026/4/9x,w,,100,入金',
    '2026/4/1２,w,,100,入金',
    '2026/04/14,ﾌﾘｺﾐ "ｱ",,1"00",入金',
    '2026/04/10,,,▲300,入金',
    '2026/04/11,,,12345678901234567,入金',
    '20260412,v,,",800",入金',
    '2026/04/13,"u",,"900"x,入金',
  ].join('\r\n');
  f('bankLoadText')(text, 'x.csv');
  const maps = [
    { date: 0, amount: 3, desc: 1, io: 4 }, { date: 0, amount: 3, desc: 1, io: -1 },
    { date: 1, amount: 2, desc: 0, io: -1 }, { date: 3, amount: 0, desc: 4, io: 1 }, { date: 0, amount: 7, desc: -1, io: -1 },
  ];
  for (const map of maps) {
    page.set('RECV.map', map);
    const rd = f('bankStmtReader')();
    for (let i = 0; i < f('bankRowCount')(); i++) {
      const cells = f('bankRowCells')(i);
      assert.deepEqual(plain(rd.read(i)), plain(f('bankRowRead')(cells)), `${JSON.stringify(map)} row ${i}`);
      assert.equal(rd.amount(i), f('bankRowAmount')(cells), `${JSON.stringify(map)} row ${i}`);
    }
  }
  f('bankReset')();
  const dates = ['2026/4/15', '2026/11/5', '2026.12.1', '2026-1-31', '2026/1//1', '2026//1/1', '2026/123/1', '2026/1/123', '202/01/01', 'R8/01/01', '2026/0/1', '2026/1/32'];
  for (const d of dates) assert.equal(f('rangeDate')(d, 0, d.length), f('normDate')(d), d);
});

test('column guesses never take a withdrawal or a date column as the amount', () => {
  const cases = [
    ['取引日,摘要,お支払金額,お預り金額,残高', { date: 0, amount: 3, desc: 1, io: -1 }],
    ['日付,入出金区分,金額,振込依頼人名', { date: 0, amount: 2, desc: 3, io: 1 }],
    ['日付,摘要,入金額', { date: 0, amount: 2, desc: 1, io: -1 }],
    ['入金日,出金額,入金額,依頼人', { date: 0, amount: 2, desc: 3, io: -1 }],
    ['2024/04/05,30000,ﾌﾘｺﾐ', { date: 0, amount: 1, desc: -1, io: -1 }],
  ];
  for (const [head, want] of cases) assert.deepEqual(plain(f('bankGuessMap')(head.split(','))), want, head);
});

/** Loads a statement as the screen does and commits it. */
function commit(text) {
  page.run('RECV.tab = "bank"');
  f('bankLoadText')(text, 'x.csv');
  return plain(f('bankCommit')());
}

test('commit: real repeats kept, withdrawals and unreadable rows counted, re-import adds nothing', () => {
  page.set('S', { customers: [], invoices: [], payments: [], bank: [] });
  const text = [
    '取引日,摘要,お支払金額,お預り金額,残高',
    '2026/04/01,ﾌﾘｺﾐ ｶ)ﾐﾅﾄ,,33000,133000',
    '2026/04/01,ﾌﾘｺﾐ ｶ)ﾐﾅﾄ,,33000,166000', // the same credit twice that day
    '2026/04/02,ﾃﾞﾝｷﾘﾖｳ,5000,,161000',
    '04-03,ﾌﾘｺﾐ ﾕ)ｱｵﾊﾞ,,1000,162000', // date unreadable
    '2026/04/04,ﾌﾘｺﾐ X,,0,162000',
  ].join('\n');
  assert.deepEqual(commit(text), { added: 2, dup: 0, out: 1, bad: 2 });
  assert.deepEqual(commit(text), { added: 0, dup: 2, out: 1, bad: 2 });
  // A later statement holding a third such credit adds exactly that one.
  assert.deepEqual(commit(text + '\n2026/04/01,ﾌﾘｺﾐ ｶ)ﾐﾅﾄ,,33000,199000'), { added: 1, dup: 2, out: 1, bad: 2 });
  const bank = plain(f('bankOf')());
  assert.equal(bank.length, 3);
  assert.deepEqual(bank.map((b) => [b.date, b.amount, b.status]), Array(3).fill(['2026-04-01', 33000, 'pending']));
  assert.equal(f('bankRowCount')(), 0);
  // An 入出金 column and a signed amount column both mark debits.
  assert.deepEqual(commit('日付,入出金区分,金額,振込依頼人名\nR8.4.6,振込手数料,440,\n2026/4/6,入金,"12,000",ﾌﾘｺﾐ ｿﾗ\n2026/4/7,入金,▲800,x'), { added: 1, dup: 0, out: 2, bad: 0 });
});

const day = '2026-04-01';
const invoice = (id, customerId, total, date = day) => ({ id, no: 'B-2026-' + id, date, customerId, lines: [{ qty: 1, price: total, rate: 0 }] });

function matchDoc() {
  page.set('S', {
    customers: [
      { id: 'c1', name: '株式会社ミナト商事', kana: 'ミナトショウジ' },
      { id: 'c2', name: 'アオバ建設有限会社' },
      { id: 'c3', name: 'ソラ食堂' },
    ],
    invoices: [invoice('i1', 'c1', 33000), invoice('i2', 'c2', 100000), invoice('i3', 'c3', 50000), invoice('i4', 'c3', 50000), invoice('i5', 'c2', 70000, '2025-01-10')],
    payments: [],
    bank: [],
  });
}

test('scores and automatic choices', () => {
  matchDoc();
  const row = (desc, amount, date = '2026-04-10') => ({ id: 'b', date, amount, desc, status: 'pending' });
  const cases = [
    // description, amount, best invoice, its score, automatic
    ['ﾌﾘｺﾐ ｶ)ﾐﾅﾄｼﾖｳｼﾞ', 33000, 'i1', 18 + 32 + 12, 'i1'], // reading, half-width, small kana folded
    ['B-2026-i2', 100000, 'i2', 60 + 32 + 12, 'i2'], // number only
    ['ｱｵﾊﾞ建設(ﾕ', 100000, 'i2', 28 + 32 + 12, 'i2'], // name without its company form
    ['ﾌﾘｺﾐ ｱｵﾊﾞ建設', 99340, 'i2', 28 + 32 + 12, 'i2'], // short by a 660 yen fee: as paid in full
    ['ﾌﾘｺﾐ ｱｵﾊﾞ建設', 99000, 'i2', 28 + 8 + 12, null], // within 3 %: a candidate only
    ['ｿﾗ食堂', 50000, 'i3', 28 + 32 + 12, null], // two equal invoices: no choice
    ['ﾌﾘｺﾐ ﾀﾞﾚｶ', 33000, 'i1', 32 + 12, null], // amount alone is not enough
  ];
  for (const [desc, amount, best, score, auto] of cases) {
    const cands = f('bankCands')(row(desc, amount));
    assert.equal(cands[0].inv.id, best, desc);
    assert.equal(cands[0].score, score, desc);
    const a = f('bankAuto')(row(desc, amount));
    assert.equal(a ? a.id : null, auto, desc);
  }
  // The candidates found through the lookups are those a full scan scores above 0.
  for (const [desc, amount] of cases.concat([['', 70000], ['x', 1]])) {
    const r = row(desc, amount);
    const idx = f('recvIndex')();
    const all = idx.forScoring().map((e) => [e.inv.id, f('bankScore')(e, f('foldNo')(desc), f('foldName')(desc), amount, f('dayNumber')(r.date))]).filter(([, sc]) => sc > 0);
    const full = all.sort((a, b) => b[1] - a[1]);
    assert.deepEqual(plain(f('bankCands')(r, idx).map((c) => [c.inv.id, c.score])), plain(full), desc);
    // The automatic choice scores only the invoices named in the description.
    const sure = full[0] && full[0][1] >= 60 && !(full[1] && full[0][1] - full[1][1] < 12) ? full[0][0] : null;
    const a = f('bankAuto')(r, idx);
    assert.equal(a ? a.id : null, sure, desc);
  }
  // An old invoice loses points: more than 180 days.
  const old = f('bankCands')(row('ｱｵﾊﾞ建設', 70000)).find((c) => c.inv.id === 'i5');
  assert.equal(old.score, 28 + 32 - 12);
});

test('a drawing reuses the last lookups only while what they were built from is unchanged', () => {
  matchDoc();
  // Rows found by number, name, reading, date alone and rest alone.
  const rows = [['ﾌﾘｺﾐ ｶ)ﾐﾅﾄｼﾖｳｼﾞ', 33000], ['B-2026-i2', 100000], ['ﾌﾘｺﾐ ﾐﾅﾄﾍﾞﾂｹﾝ', 33000], ['B-9999', 42000], ['ｿﾗ食堂', 50000],
    ['ﾀﾞﾚｶ', 1, '2025-09-10'], ['ﾀﾞﾚｶ', 42000, '2020-01-01']]
    .map(([desc, amount, date]) => ({ id: 'b', date: date || '2026-04-10', amount, desc, status: 'pending' }));
  const ranked = () => {
    const idx = f('recvIndex')();
    return plain(rows.map((r) => f('bankCands')(r, idx).map((c) => [c.inv.id, c.score])));
  };
  // Edits made in place, as the screens make them, between two drawings.
  const edits = [
    ['nothing', ''],
    ['invoice number', "S.invoices[3].no = 'B-9999'"],
    ['customer renamed', "S.customers[0].kana = 'ミナトベツケン'"],
    ['invoice date', "S.invoices[0].date = '2025-09-01'"],
    ['part payment', "S.payments.push({ id: 'p9', invoiceId: 'i2', amount: 58000, date: '2026-04-01' })"],
    ['invoice paid', "S.payments.push({ id: 'p8', invoiceId: 'i3', amount: 50000, date: '2026-04-01' })"],
    ['new invoice', "S.invoices.push(" + JSON.stringify(invoice('i6', 'c2', 42000)) + ')'],
  ];
  for (const [what, code] of edits) {
    ranked(); // remembers the lookups of the document before the edit
    if (code) page.run(code);
    const reused = ranked();
    page.run('RECV_SCORING = null');
    assert.deepEqual(reused, ranked(), what);
  }
});

test('applying: fee short settles, overpayment booked in full, automatic matching saves once', () => {
  matchDoc();
  const bank = [
    { id: 'k1', date: '2026-04-10', amount: 32340, desc: 'ﾌﾘｺﾐ ｶ)ﾐﾅﾄｼﾖｳｼﾞ', status: 'pending', invoiceId: '', paymentId: '' },
    { id: 'k2', date: '2026-04-10', amount: 105000, desc: 'B-2026-i2', status: 'pending', invoiceId: '', paymentId: '' },
    { id: 'k3', date: '2026-04-10', amount: 50000, desc: 'ｿﾗ食堂', status: 'pending', invoiceId: '', paymentId: '' },
  ];
  page.run('S.bank = ' + JSON.stringify(bank));
  saves = 0;
  assert.equal(f('bankAutoAll')(), 2);
  assert.equal(saves, 1);
  const pays = plain(page.run('S.payments'));
  assert.deepEqual(pays.map((p) => [p.invoiceId, p.amount, p.fee || 0, p.bankId, p.method]), [['i1', 32340, 660, 'k1', '銀行振込'], ['i2', 105000, 0, 'k2', '銀行振込']]);
  assert.equal(pays[0].note, 'ﾌﾘｺﾐ ｶ)ﾐﾅﾄｼﾖｳｼﾞ（CSV取込）');
  const inv = (id) => page.run(`S.invoices.find((i) => i.id === '${id}')`);
  assert.equal(f('invoiceStatus')(inv('i1')), 'paid');
  assert.equal(f('invoiceRest')(inv('i1')), 0);
  assert.equal(f('invoiceOverpaid')(inv('i2')), 5000);
  assert.deepEqual(plain(page.run('S.bank')).map((b) => b.status), ['matched', 'matched', 'pending']);
  // By hand the undecided row goes to the invoice chosen; a paid invoice refuses.
  assert.equal(f('recvApplyOne')('k3', 'i2'), false);
  assert.equal(f('recvApplyOne')('k3', 'i4'), true);
  assert.equal(f('recvApplyOne')('k3', 'i3'), false); // no longer pending
  assert.deepEqual(plain(page.run('S.bank[2]')), Object.assign({}, bank[2], { status: 'matched', invoiceId: 'i4', paymentId: page.run('S.payments[2].id') }));
});

test('on ten years of data the automatic choice of every pending row is the one full scoring gives', () => {
  page.set('S', page.run('migrate')(generateDocument({ seed: 2, today: new Date(2026, 3, 15, 12), counts: PRESETS['ten-years'] })));
  const idx = f('recvIndex')();
  let sure = 0;
  for (const r of f('recvPending')()) {
    const full = f('bankAutoOf')(f('bankCands')(r, idx));
    const a = f('bankAuto')(r, idx);
    assert.equal(a && a.id, full && full.id, r.desc);
    if (a) sure++;
  }
  assert.ok(sure > 0, 'some rows are matched automatically');
});
