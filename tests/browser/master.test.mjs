// Customers and items in the served page: a customer added from the editor's "＋新規",
// the duplicate warning, the refusal to delete a customer in use, an item with a new
// category and unit picked into a line at the customer's remembered price, favourites
// on top, and typed markup shown as text.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { browserEnv, missingBin, startSignedIn } from './harness.mjs';

const skip = missingBin() || false;
const XSS = '<img src=x onerror=alert(1)>';

/** The newest toast, also when it has faded already: its text and its kind. */
const lastToast = (page) => page.evaluate(() => {
  const t = /** @type {any} */ (window).__toastLog.at(-1);
  return t ? { text: t.text, warn: t.kind === 'warn', err: t.kind === 'err' } : null;
});

/** The host's stored document. */
const stored = (page) => page.evaluate(async () => (await fetch('/api/load', { cache: 'no-store' })).json());

async function goRoute(page, hash, selector) {
  await page.evaluate((h) => { location.hash = h; }, hash);
  await page.waitForSelector(selector);
}

/** Fills the open dialog's named fields and submits it. */
async function submitForm(page, fields) {
  for (const [name, value] of Object.entries(fields)) {
    const sel = `#mForm [name="${name}"]`;
    if (await page.$eval(sel, (el) => el.tagName === 'SELECT')) await page.selectOption(sel, value);
    else await page.fill(sel, value);
  }
  await page.click('#mForm button[type=submit]');
}

describe('customers and items', { skip, timeout: 240000 }, () => {
  let env;
  let page;
  let errors;
  before(async () => {
    env = await browserEnv();
    let context;
    [{ page, errors, context }] = await env.devices(1, null);
    await startSignedIn(context);
    page.on('dialog', (dlg) => { errors.push(`dialog: ${dlg.message()}`); dlg.dismiss().catch(() => {}); });
    await page.goto(env.host.at('/'), { waitUntil: 'load' });
    await page.waitForFunction(() => S && S.company);
    // Two more customers: one only on a delivery note, one on nothing.
    await page.evaluate(() => {
      S.customers.push({ id: 'cd', code: 'C-004', name: '納品だけ商店', honor: '様', tel: '03-1234-5678' });
      S.customers.push({ id: 'cz', code: 'C-005', name: 'ゼット食堂', honor: '御中' });
      const d = JSON.parse(JSON.stringify(S.deliveries[0]));
      Object.assign(d, { id: 'dcd', no: 'N-209901-001', customerId: 'cd', custSnap: { id: 'cd', name: '納品だけ商店', honor: '様' } });
      S.deliveries.push(d);
      save();
    });
  });
  after(async () => { await env?.close(); });

  test('"＋新規" in the editor adds a customer the editor then lists, unselected, and it can be picked', async () => {
    await goRoute(page, '#/quote-edit/new', '.editor');
    const before = await page.inputValue('[data-eh=customerId]');
    await page.click('.ed-cust [data-act=newCustomer]');
    await page.waitForSelector('#mForm [name=name]');
    assert.equal(await page.inputValue('#mForm [name=code]'), 'C-006');
    assert.equal(await page.inputValue('#mForm [name=honor]'), '御中');
    assert.equal(await page.inputValue('#mForm [name=person]'), '', 'the contact hint is a placeholder, not a value');
    await submitForm(page, { name: '' });
    assert.deepEqual(await lastToast(page), { text: '得意先名を入力してください', warn: false, err: true });
    await submitForm(page, { name: '  新宿ダイニング  ', person: '佐藤', honor: '様' });
    await page.waitForSelector('#mForm', { state: 'detached' });
    assert.deepEqual(await lastToast(page), { text: '得意先を登録しました', warn: false, err: false });
    const created = (await stored(page)).customers.find((c) => c.name === '新宿ダイニング');
    assert.ok(created && /^c_/.test(created.id));
    assert.deepEqual([created.code, created.honor, created.person, created.created], ['C-006', '様', '佐藤', await page.evaluate(() => today())]);
    await page.waitForSelector('.editor');
    assert.equal(await page.inputValue('[data-eh=customerId]'), before, 'the draft keeps its customer');
    assert.ok(await page.$(`[data-eh=customerId] option[value="${created.id}"]`));
    await page.selectOption('[data-eh=customerId]', created.id);
    assert.equal(await page.evaluate(() => EDIT.data.customerId), created.id);
    await page.click('[data-act=cancelEdit]');
  });

  test('a possible duplicate (same telephone digits or name) warns and is saved all the same', async () => {
    await goRoute(page, '#/customers', '#list-customers');
    for (const [fields, other] of [[{ name: '別名商店', tel: '0312345678' }, '納品だけ商店'], [{ name: 'ゼット食堂', tel: '' }, 'ゼット食堂']]) {
      await page.click('.page-head [data-act=newCustomer]');
      await page.waitForSelector('#mForm [name=name]');
      await submitForm(page, fields);
      await page.waitForSelector('#mForm', { state: 'detached' });
      assert.deepEqual(await lastToast(page), {
        text: `得意先を登録しました（同電話番号／同名の「${other}」が既にあります。重複の可能性を確認してください）`, warn: true, err: false,
      });
    }
    const names = (await stored(page)).customers.map((c) => c.name);
    assert.equal(names.filter((n) => n === 'ゼット食堂').length, 2);
    assert.ok(names.includes('別名商店'));
  });

  test('a customer on quotations, invoices or equipment is not deleted; one only on a delivery note is, and its note still prints it', async () => {
    await goRoute(page, '#/customers', '#list-customers');
    await page.click('#list-customers [data-act=delCustomer][data-id=c3]');
    assert.deepEqual(await lastToast(page), { text: 'この得意先は見積・請求・設備で使用中のため削除できません', warn: false, err: true });
    assert.equal(await page.$('#mConfirm'), null);
    assert.ok((await stored(page)).customers.some((c) => c.id === 'c3'));

    await page.click('#list-customers [data-act=delCustomer][data-id=cd]');
    assert.match(await page.textContent('.modal-body'), /「納品だけ商店」を削除します。/);
    await page.click('#mConfirm');
    assert.equal((await lastToast(page)).text, '削除しました');
    assert.ok(!(await stored(page)).customers.some((c) => c.id === 'cd'));
    await goRoute(page, '#/deliveries/view/dcd', '.paper');
    assert.match(await page.innerText('.paper'), /納品だけ商店　様/);
  });

  test('an item with a new category and unit, picked into a line at the customer\'s remembered price', async () => {
    await goRoute(page, '#/items', '#list-items');
    await page.click('.page-head [data-act=newItem]');
    await page.waitForSelector('#mForm [name=name]');
    assert.equal(await page.inputValue('#mForm [name=code]'), 'P-' + String(await page.evaluate(() => S.items.length + 1)).padStart(3, '0'));
    await page.selectOption('#mForm select[name=cat]', '__new__');
    assert.equal(await page.evaluate(() => document.activeElement.name), 'catNew', 'the typing field opens with the cursor in it');
    await page.fill('#mForm [name=catNew]', ' 防犯設備 ');
    await page.selectOption('#mForm select[name=unit]', '__new__');
    await page.fill('#mForm [name=unitNew]', '巻');
    await submitForm(page, { name: '防犯フィルム', price: '¥180,000', stock: '5', minStock: '2' });
    await page.waitForSelector('#mForm', { state: 'detached' });
    assert.deepEqual(await lastToast(page), { text: '商品を登録しました', warn: false, err: false });
    let doc = await stored(page);
    const item = doc.items.find((it) => it.name === '防犯フィルム');
    assert.deepEqual([item.cat, item.unit, item.price, item.rate, item.stock, item.minStock, item.cost], ['防犯設備', '巻', 180000, 10, 5, 2, 0]);
    assert.equal(doc.cats.item.at(-1), '防犯設備');
    assert.equal(doc.cats.unit.at(-1), '巻');
    const move = doc.stockMoves.find((m) => m.itemId === item.id);
    assert.deepEqual([move.type, move.qty, move.before, move.after, move.note], ['adj', 5, 0, 5, '商品編集で在庫数を変更']);

    // Stock 5 -> 3 in the form: an adjustment of -2; the row shows it red at the safety stock of 3.
    await page.click(`#list-items tr[data-id="${item.id}"] td`);
    await submitForm(page, { stock: '3', minStock: '3' });
    await page.waitForSelector('#mForm', { state: 'detached' });
    doc = await stored(page);
    const moves = doc.stockMoves.filter((m) => m.itemId === item.id);
    assert.deepEqual([moves.length, moves[1].qty, moves[1].before, moves[1].after], [2, -2, 5, 3]);
    assert.match(await page.textContent(`#list-items tr[data-id="${item.id}"] .red`), /在庫 3 巻／安全 3/);

    // The customer's remembered price, then the picker on a quote for that customer.
    await page.evaluate((id) => { itemOf(id).prices = { c1: 150000 }; save(); }, item.id);
    await page.evaluate(() => { ACTIONS.newQuote('c1'); });
    await page.waitForSelector('.editor');
    await page.click('.ed-tools [data-act=openItemPicker]');
    await page.selectOption('[data-pk=cat]', '防犯設備');
    await page.waitForFunction(() => document.querySelectorAll('#pickerList tbody tr').length === 1);
    // The text, not innerText: rows off screen are laid out only when scrolled to.
    const row = await page.textContent('#pickerList tbody tr');
    assert.match(row, /¥150,000\s*実績単価/);
    await page.click('#pickerList [data-act=pickItemToEditor]');
    assert.equal((await lastToast(page)).text, '「防犯フィルム」を明細に追加しました');
    const line = await page.evaluate(() => EDIT.data.lines.at(-1));
    assert.deepEqual([line.itemId, line.price, line.unit, line.cat, line.qty], [item.id, 150000, '巻', '防犯設備', 1]);
    await page.click('[data-act=cancelEdit]');

    // Deleted, the item leaves its lines alone.
    await goRoute(page, '#/items', '#list-items');
    await page.click(`#list-items [data-act=delItem][data-id="${item.id}"]`);
    assert.match(await page.textContent('.modal-body'), /既存の見積・請求の明細はそのまま残ります。/);
    await page.click('#mConfirm');
    assert.ok(!(await stored(page)).items.some((it) => it.id === item.id));

    // An item on a quotation goes all the same; the quotation prints as before.
    const used = await page.evaluate(() => S.quotes.find((q) => q.id === 'q1').lines.find((l) => itemOf(l.itemId)).itemId);
    await goRoute(page, '#/quotes/view/q1', '.paper');
    const paper = await page.innerText('.paper');
    await goRoute(page, '#/items', '#list-items');
    await page.click(`#list-items [data-act=delItem][data-id="${used}"]`);
    await page.click('#mConfirm');
    assert.equal(await page.evaluate((id) => itemOf(id), used), null);
    await goRoute(page, '#/quotes/view/q1', '.paper');
    assert.equal(await page.innerText('.paper'), paper);
  });

  test('starring moves a customer to the top; typed markup stays text on the list, page, editor and paper', async () => {
    await page.evaluate((x) => {
      const c = custOf('cz');
      Object.assign(c, { name: 'ゼット' + x, person: x, address: x, note: x, tel: '03-0000-0000' });
      save();
    }, XSS);
    await goRoute(page, '#/customers', '#list-customers');
    const first = () => page.$eval('#list-customers tbody tr', (r) => r.getAttribute('data-id'));
    assert.notEqual(await first(), 'cz');
    await page.click('#list-customers [data-act=toggleStarCustomer][data-id=cz]');
    assert.equal((await lastToast(page)).text, `「ゼット${XSS}」をお気に入りに追加しました`);
    assert.equal(await first(), 'cz');
    assert.equal(await page.getAttribute('#list-customers [data-act=toggleStarCustomer][data-id=cz]', 'title'), 'お気に入り解除');
    assert.ok((await page.textContent('#list-customers tbody tr')).includes(XSS));

    await page.click('#list-customers tr[data-id=cz] td:nth-child(3)');
    await page.waitForSelector('.cp-card');
    assert.equal(await page.textContent('.page-head h1'), 'ゼット' + XSS);
    assert.match(await page.textContent('.page-head .sub'), /C-005　御中　★ お気に入り/);
    assert.ok((await page.textContent('#content')).includes(XSS));
    await page.evaluate(() => ACTIONS.newInvoice('cz'));
    await page.waitForSelector('.editor');
    await page.fill('#edLines [data-ln="0"][data-key="name"]', '点検');
    await page.fill('#edLines [data-ln="0"][data-key="price"]', '1000');
    await page.click('.page-head [data-act=saveDoc][data-val=view]');
    await page.waitForSelector('.paper');
    assert.ok((await page.innerText('.paper')).includes('ゼット' + XSS));
    assert.equal(await page.$('img[src=x]'), null);
    assert.deepEqual(errors, []);
  });
});
