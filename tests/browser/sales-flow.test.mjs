// The sales flow in the served page: quotation → invoice → delivery note → payments →
// receipt with what each step stores and shows; a conversion that asks for the
// customer; receipts for invoices not fully paid; overpayment; the receipt form with
// its stamp hint; templates into a draft and as a new quotation.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { browserEnv, missingBin, startSignedIn } from './harness.mjs';

const skip = missingBin() || false;

const lines = [
  { id: 'ln_a', itemId: '', name: '照明器具', spec: 'LED 40W', cat: '照明', qty: 4, unit: '台', price: 20000, rate: 10 },
  { id: 'ln_b', itemId: '', name: '取付工事', spec: '', cat: '工事', qty: 1, unit: '式', price: 20000, rate: 10, disc: 0 },
];
const fixture = () => ({
  customers: [
    { id: 'c1', code: 'C-001', name: 'みなと商会', honor: '御中' },
    { id: 'c2', code: 'C-002', name: '田中 次郎', honor: '様' },
  ],
  quotes: [
    { id: 'q1', no: 'Q-202605-001', date: '2026-05-01', due: '2026-05-31', customerId: 'c1', subject: '店舗照明', person: '白石', status: 'sent', lines, terms: '納期：別途', note: '見積の備考' },
    { id: 'q2', no: 'Q-202605-002', date: '2026-05-02', due: '2026-06-01', customerId: '', subject: '', person: '', status: 'draft', lines: [lines[1]], terms: '', note: '' },
  ],
  invoices: [], deliveries: [], receipts: [], payments: [],
});

describe('conversions, payments, receipts and templates', { skip, timeout: 240000 }, () => {
  let env;
  let page;
  let errors;
  before(async () => {
    env = await browserEnv();
    let context;
    [{ page, errors, context }] = await env.devices(1, null);
    await startSignedIn(context);
    await page.goto(env.host.at('/'), { waitUntil: 'load' });
    await page.waitForFunction(() => S && S.company);
    await page.evaluate((d) => {
      Object.assign(S, d);
      S.company.dueDays = 30;
      save();
      const show = toast;
      window.__toasts = [];
      toast = (msg, type) => { window.__toasts.push(msg); show(msg, type); };
      // A stand-in for the stock hook: records what it is given and when.
      window.__stock = [];
      window.stockApplyDoc = (doc, kind) => window.__stock.push([doc.no, kind, S[kind === 'invoice' ? 'invoices' : 'deliveries'].includes(doc)]);
    }, fixture());
  });
  after(async () => { await env?.close(); });

  const toasts = () => page.evaluate(() => window.__toasts.splice(0));
  const stored = () => page.evaluate(async () => (await fetch('/api/load', { cache: 'no-store' })).json());
  /** Goes to a route and waits for what shows it drawn. */
  const open = async (hash, shown) => {
    await page.evaluate((h) => { location.hash = h; }, hash);
    await page.waitForSelector(shown, { state: 'attached' });
  };
  /** A document page, drawn: its head carries the record's id. */
  const openDoc = (list, id) => open(`#/${list}/view/${id}`, `.page-head [data-id="${id}"]`);
  const clickAct = (act) => page.click(`.page-head [data-act=${act}]`);
  const confirm = () => page.click('#mConfirm');
  /** The id of the document page that opens, once it is drawn. */
  const newIdAt = async (list) => {
    await page.waitForFunction((l) => location.hash.startsWith(`#/${l}/view/`), list);
    const id = await page.evaluate(() => location.hash.split('/').pop());
    await page.waitForSelector(`.page-head [data-id="${id}"]`, { state: 'attached' });
    return id;
  };
  const sub = () => page.innerText('.page-head');
  const today = () => page.evaluate(() => today());

  test('quotation → invoice → delivery note → payment in two parts → receipt', async () => {
    await openDoc('quotes', 'q1');
    await clickAct('quoteToInvoice');
    assert.match(await page.innerText('.modal'), /見積書 Q-202605-001 の内容で請求書を作成します。/);
    await confirm();
    const invId = await newIdAt('invoices');
    let doc = await stored();
    const inv = doc.invoices.find((i) => i.id === invId);
    const t = await today();
    const due = await page.evaluate((d) => addDays(d, 30), t);
    assert.deepEqual(
      [inv.customerId, inv.subject, inv.person, inv.status, inv.date, inv.due, inv.note, inv.fromQuote, inv.custSnap.name, 'totals' in inv],
      ['c1', '店舗照明', '白石', 'unpaid', t, due, '', 'q1', 'みなと商会', false]);
    assert.deepEqual(inv.lines, lines, 'lines copied, ids included');
    assert.equal(inv.terms, `支払期限：${await page.evaluate((d) => djp(d), due)}\n振込手数料は貴社負担でお願いいたします。`);
    const q1 = doc.quotes.find((q) => q.id === 'q1');
    assert.equal(q1.status, 'won');
    assert.ok(q1.updatedAt);
    assert.deepEqual(await toasts(), [`請求書 ${inv.no} を作成しました（見積を「受注」に更新しました）`]);

    // A second conversion of the won quote makes another invoice and leaves the quote's stamp.
    await openDoc('quotes', 'q1');
    await clickAct('quoteToInvoice');
    await confirm();
    const inv2Id = await newIdAt('invoices');
    doc = await stored();
    assert.notEqual(inv2Id, invId);
    assert.equal(doc.quotes.find((q) => q.id === 'q1').updatedAt, q1.updatedAt);
    await toasts();

    await openDoc('invoices', invId);
    await clickAct('deliveryFromInvoice');
    await confirm();
    const dId = await newIdAt('deliveries');
    doc = await stored();
    const d = doc.deliveries.find((x) => x.id === dId);
    assert.deepEqual([d.status, d.date, d.due, d.fromInvoice, d.person, d.note, d.customerId], ['prep', t, t, invId, '白石', '', 'c1']);
    assert.equal(d.terms, '納品場所：貴社指定現場\n受領確認：本書にご署名・押印をお願いいたします。');
    assert.deepEqual(d.lines, lines);
    assert.deepEqual(await toasts(), [`納品書 ${d.no} を作成しました`]);
    // The stock hook saw each new document before it joined its collection.
    assert.deepEqual(await page.evaluate(() => window.__stock), [[inv.no, 'invoice', false], [doc.invoices[1].no, 'invoice', false], [d.no, 'delivery', false]]);

    // Partial payment without a receipt: 110,000 due, 50,000 paid.
    await openDoc('invoices', invId);
    await clickAct('addPayment');
    assert.equal(await page.inputValue('#mForm [name=amount]'), '110,000');
    await page.fill('#mForm [name=amount]', '0');
    await page.click('#mForm [type=submit]');
    assert.deepEqual(await toasts(), ['入金額を入力してください']);
    await page.fill('#mForm [name=amount]', '50,000');
    await page.selectOption('#mForm [name=method]', '銀行振込');
    await page.uncheck('#mForm [name=withReceipt]');
    await page.click('#mForm [type=submit]');
    await page.waitForSelector('.modal', { state: 'detached' });
    assert.deepEqual(await toasts(), ['入金を登録しました']);
    assert.match(await sub(), /一部入金[\s\S]*未入金 ¥60,000/);

    // The rest, with the receipt the form issues by default.
    await clickAct('addPayment');
    assert.match(await page.innerText('.modal'), /請求額 ¥110,000　／　入金済 ¥50,000　／　残額 ¥60,000/);
    assert.equal(await page.inputValue('#mForm [name=amount]'), '60,000');
    await page.click('#mForm [type=submit]');
    await page.waitForSelector('.modal', { state: 'detached' });
    doc = await stored();
    const pays = doc.payments.filter((p) => p.invoiceId === invId);
    assert.deepEqual(pays.map((p) => [p.amount, p.method, p.customerId, !!p.receiptId]), [[50000, '銀行振込', 'c1', false], [60000, '現金', 'c1', true]]);
    const r1 = doc.receipts.find((r) => r.id === pays[1].receiptId);
    assert.deepEqual([r1.amount, r1.payer, r1.honor, r1.forWhat, r1.method, r1.customerId], [60000, 'みなと商会', '御中', '店舗照明 代金として', '現金', 'c1']);
    assert.deepEqual(await toasts(), [`入金と領収書を登録しました（領収書番号 ${r1.no}）`]);
    assert.match(await sub(), /入金済[\s\S]*未入金 ¥0/);
    assert.equal(await page.$('.page-head [data-act=addPayment]'), null, 'nothing left to pay');
    assert.match(await page.innerText('.doc-stage'), /入金済：¥110,000　／　残額：¥0/);
    assert.match(await page.innerText('.pay-card'), /入金合計 ¥110,000/);

    // A receipt from the paid invoice is for what was paid.
    await clickAct('invoiceToReceipt');
    assert.match(await page.innerText('.modal'), /請求書 .* の合計 ¥110,000 で領収書を作成します。/);
    await confirm();
    const rId = await newIdAt('receipts');
    doc = await stored();
    const r2 = doc.receipts.find((r) => r.id === rId);
    assert.deepEqual([r2.amount, r2.method, r2.forWhat, r2.note, r2.fromInvoice, r2.payer],
      [110000, '銀行振込', '店舗照明 分として', `請求書 ${inv.no} より作成`, invId, 'みなと商会']);
    const paper = await page.innerText('.doc-stage');
    assert.match(paper, /金110,000円/);
    assert.match(paper, /収入印紙/);
    assert.deepEqual(errors, []);
  });

  test('a quotation without customer asks for one; a receipt for an unpaid invoice asks its amount; overpayment is kept', async () => {
    await toasts();
    await openDoc('quotes', 'q2');
    await clickAct('quoteToInvoice');
    await page.click('#mForm [type=submit]');
    assert.deepEqual(await toasts(), ['得意先を選択してください']);
    await page.selectOption('#mForm [name=customerId]', 'c2');
    await page.click('#mForm [type=submit]');
    const invId = await newIdAt('invoices');
    let doc = await stored();
    const inv = doc.invoices.find((i) => i.id === invId);
    assert.deepEqual([inv.customerId, inv.custSnap.name], ['c2', '田中 次郎']);
    assert.equal(doc.quotes.find((q) => q.id === 'q2').customerId, 'c2');
    await toasts();

    // Nothing paid yet: the amount is asked, the open rest proposed; 0 and less are refused.
    await clickAct('invoiceToReceipt');
    assert.equal(await page.inputValue('#mForm [name=amount]'), '22,000');
    await page.fill('#mForm [name=amount]', '-5000');
    await page.click('#mForm [type=submit]');
    assert.deepEqual(await toasts(), ['金額を入力してください']);
    await page.fill('#mForm [name=amount]', '5,000');
    await page.click('#mForm [type=submit]');
    const rId = await newIdAt('receipts');
    doc = await stored();
    const r = doc.receipts.find((x) => x.id === rId);
    assert.deepEqual([r.amount, r.forWhat, r.honor], [5000, '諸費用として', '様']);
    assert.equal(doc.payments.filter((p) => p.invoiceId === invId).length, 0, 'no payment recorded');

    // More than the rest is recorded in full and shown as overpaid.
    await openDoc('invoices', invId);
    await clickAct('addPayment');
    await page.fill('#mForm [name=amount]', '30,000');
    await page.click('#mForm [type=submit]');
    await page.waitForSelector('.modal', { state: 'detached' });
    doc = await stored();
    assert.deepEqual(doc.payments.filter((p) => p.invoiceId === invId).map((p) => p.amount), [30000]);
    const rc = doc.receipts.find((x) => x.id === doc.payments.find((p) => p.invoiceId === invId).receiptId);
    assert.equal(rc.forWhat, 'ご請求分 代金として');
    assert.match(await sub(), /入金済[\s\S]*未入金 ¥0[\s\S]*過入金 ¥8,000/);
    assert.match(await page.innerText('.pay-card'), /過入金 ¥8,000/);

    // Taking the payment back: the invoice is unpaid again.
    await page.click('.pay-card [data-act=delPayment]');
    await confirm();
    await page.waitForFunction(() => !document.querySelector('.pay-card'));
    assert.equal((await stored()).payments.filter((p) => p.invoiceId === invId).length, 0);
    assert.match(await sub(), /未入金[\s\S]*未入金 ¥22,000/);
    assert.deepEqual(errors, []);
  });

  test('receipt form: customer fills the payer, positive amounts only, the stamp hint follows the paper', async () => {
    await toasts();
    await open('#/receipts', '#list-receipts');
    await page.click('.page-head [data-act=newReceipt]');
    assert.equal(await page.inputValue('#mForm [name=honor]'), '御中');
    await page.selectOption('#mForm [name=customerId]', 'c2');
    assert.deepEqual([await page.inputValue('#mForm [name=payer]'), await page.inputValue('#mForm [name=honor]')], ['田中 次郎', '様']);
    await page.fill('#mForm [name=amount]', '-55000');
    await page.click('#mForm [type=submit]');
    assert.deepEqual(await toasts(), ['金額を入力してください']);
    // 55,000 with tax is 50,000 without: the paper prints the stamp box, and the hint says so.
    await page.fill('#mForm [name=amount]', '55000');
    assert.match(await page.innerText('#rcStampLine'), /収入印紙の貼付枠が表示されます（税抜 ¥50,000）/);
    await page.fill('#mForm [name=payer]', '<b>田中</b>');
    await page.click('#mForm [type=submit]');
    const rId = await newIdAt('receipts');
    assert.deepEqual(await toasts(), ['領収書を発行しました']);
    assert.match(await page.innerText('.doc-stage'), /<b>田中<\/b>　様[\s\S]*収入印紙/);

    await page.click('.page-head [data-act=editReceipt]');
    assert.match(await page.innerText('.modal-head'), /領収書の編集　R-/);
    await page.fill('#mForm [name=amount]', '54,999');
    assert.match(await page.innerText('#rcStampLine'), /表示されません/);
    await page.click('#mForm [type=submit]');
    await page.waitForSelector('.modal', { state: 'detached' });
    assert.deepEqual(await toasts(), ['領収書を更新しました']);
    const r = (await stored()).receipts.find((x) => x.id === rId);
    assert.deepEqual([r.amount, r.customerId, r.honor], [54999, 'c2', '様']);
    await page.evaluate(() => render());
    assert.match(await page.innerText('.doc-stage'), /収入印紙は不要/);
    assert.deepEqual(errors, []);
  });

  test('a receipt issued while the user already opened the next form: the page stays with that form', async () => {
    await toasts();
    await open('#/receipts', '#list-receipts');
    await page.click('.page-head [data-act=newReceipt]');
    await page.selectOption('#mForm [name=customerId]', 'c1');
    await page.fill('#mForm [name=amount]', '3300');
    // The save, then a click on "new" that a busy page handles before the step that follows the save.
    const seen = await page.evaluate(async () => {
      /** @type {HTMLFormElement} */ (document.getElementById('mForm')).requestSubmit();
      ACTIONS.newReceipt('c2');
      await new Promise((done) => setTimeout(done, RECEIPT_VIEW_DELAY_MS));
      return { hash: location.hash, dialog: document.querySelector('#modalRoot .modal-head h3')?.textContent };
    });
    assert.deepEqual(seen, { hash: '#/receipts', dialog: '新規領収書' });
    assert.deepEqual(await toasts(), ['領収書を発行しました']);
    await page.click('#mForm [data-act=closeModal]');
    assert.deepEqual(errors, []);
  });

  test('templates: lines and note into a draft, and a new quotation from the gallery', async () => {
    await toasts();
    await open('#/quote-edit/new', '.editor');
    // A line with a price but no name yet stays; the blank line goes.
    await page.fill('#edLines [data-ln="0"][data-key="price"]', '1000');
    await page.click('.ed-tools [data-act=addLine]');
    await page.selectOption('.ed-tools [data-ep=tpl]', 'led');
    assert.equal(await page.inputValue('.ed-tools [data-ep=tpl]'), '', 'back at its prompt');
    assert.equal(await page.$$eval('#edLines tr[data-row]', (r) => r.length), 7);
    const totals = await page.innerText('#edTotals');
    assert.match(totals, /¥9,038,964/, 'the template\'s ¥9,037,864 and the kept line of ¥1,100');
    await page.selectOption('[data-ep=note]', 'ktv');
    const note = await page.inputValue('#edNote');
    const tplNote = await page.evaluate(() => tplById('ktv').note);
    assert.equal(note, tplNote);
    assert.deepEqual(await toasts(), ['定型明細「屋外LED P2.5 設置工事」を追加しました', '注意事項を挿入しました（カラオケシステム一式（35㎡・JBL））']);
    await page.evaluate(() => { EDIT = null; });

    await open('#/quotes', '#list-quotes');
    await page.click('.page-head [data-act=openTplList]');
    const gallery = await page.innerText('.modal');
    assert.match(gallery, /明細 6 項目　税込合計 ¥9,037,864　／　注意事項 9 件/);
    assert.match(gallery, /明細 11 項目　税込合計 ¥1,820,500　／　注意事項 9 件/);
    await page.click('.modal [data-act=useTpl][data-id=ktv]');
    await page.waitForFunction(() => location.hash.startsWith('#/quote-edit/q_'));
    const qId = await page.evaluate(() => location.hash.split('/').pop());
    const q = (await stored()).quotes.find((x) => x.id === qId);
    const t = await today();
    assert.deepEqual([q.customerId, q.status, q.date, q.due, q.lines.length, q.lines[0].cat, q.lines[0].itemId],
      ['', 'draft', t, await page.evaluate((d) => addDays(d, 14), t), 11, 'カラオケ音響', '']);
    assert.match(q.terms, /有効期限：見積日より14日/);
    assert.deepEqual(await toasts(), [`雛形から見積書を作成しました（${q.no}）`]);
    assert.match(await page.innerText('#edTotals'), /¥1,820,500/);
    await page.click('.page-head [data-act=saveDoc][data-val=view]');
    assert.deepEqual(await toasts(), ['得意先を選択してください']);
    assert.deepEqual(errors, []);
  });
});
