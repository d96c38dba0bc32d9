// Interface languages in the served page: the menu, the language every device
// boots in, dialogs drawn after a switch, papers that stay Japanese, the way back to
// Japanese, and stored values that stay Japanese whatever is shown.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { browserEnv, missingBin, startSignedIn } from './harness.mjs';

const skip = missingBin() || false;
const booted = (page) => page.waitForFunction(() => typeof S !== 'undefined' && S && S.company && document.getElementById('content').childElementCount);

/** The frame's visible texts and translated attributes, to compare before and after. */
const frameTexts = (page) => page.evaluate(() => {
  const out = [];
  for (const id of ['sideNav', 'tabBar', 'menuSheet', 'topbar']) {
    const root = document.getElementById(id);
    const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    for (let n = walker.nextNode(); n; n = walker.nextNode()) if (n.nodeValue.trim()) out.push(n.nodeValue);
    for (const el of root.querySelectorAll('[title]')) out.push('title=' + el.getAttribute('title'));
  }
  return out;
});

async function pick(page, code) {
  await page.click('#langBtn');
  await page.click(`#langPop [data-val="${code}"]`);
}

// Each case boots a device and redraws the whole page per language: minutes on a slow machine.
describe('interface languages', { skip, timeout: 300000 }, () => {
  let env;
  const device = async () => {
    const [d] = await env.devices(1, null);
    await startSignedIn(d.context);
    await d.page.goto(env.host.at('/'));
    await booted(d.page);
    return d;
  };
  before(async () => { env = await browserEnv(); });
  after(async () => { await env?.close(); });

  test('each language from the menu: labels, page language, title, button and toast; another device boots in it', async () => {
    const { page, errors } = await device();
    const cases = [
      ['zh', 'zh-CN', 'ORBELA株式会社 业务管理系统', '中', '控制台', '表示言語：中文（帳票は日本語のまま）'],
      ['en', 'en', 'ORBELA Business Suite', 'EN', 'Dashboard', 'Language: English (documents stay Japanese)'],
      ['vi', 'vi-VN', 'Hệ thống quản lý kinh doanh ORBELA', 'VI', 'Bảng điều khiển', 'Ngôn ngữ: Tiếng Việt (chứng từ giữ tiếng Nhật)'],
      ['ko', 'ko-KR', 'ORBELA 주식회사 업무 관리 시스템', '한', '대시보드', '표시 언어: 한국어(문서는 일본어 유지)'],
    ];
    for (const [code, htmlLang, title, btn, dash, toastText] of cases) {
      await pick(page, code);
      const got = await page.evaluate(() => ({
        lang: document.documentElement.lang, title: document.title, btn: document.getElementById('langBtnTxt').textContent,
        dash: document.querySelector('#sideNav [data-route="dashboard"] span').textContent, stored: S.meta.lang,
        toast: /** @type {any} */ (window).__toastLog.at(-1)?.text,
        popHidden: document.getElementById('langPop').hidden,
      }));
      assert.deepEqual(got, { lang: htmlLang, title, btn, dash, stored: code, toast: toastText, popHidden: true }, code);
    }
    await page.click('#langBtn');
    assert.match(await page.textContent('#langPop [data-val="ko"]'), /^● 한국어$/);
    await page.click('#content');
    assert.equal(await page.evaluate(() => document.getElementById('langPop').hidden), true, 'a click elsewhere closes the menu');

    const second = await device();
    const seen = await second.page.evaluate(() => ({ lang: LANG, html: document.documentElement.lang, dash: document.querySelector('#sideNav [data-route="dashboard"] span').textContent }));
    assert.deepEqual(seen, { lang: 'ko', html: 'ko-KR', dash: '대시보드' });
    assert.deepEqual(errors, []);
    assert.deepEqual(second.errors, []);
    await pick(page, 'ja');
  });

  test('a dialog opened after the switch is translated; the paper of a preview stays Japanese; en back to ja restores every label', async () => {
    const { page, errors } = await device();
    await page.evaluate(() => { location.hash = '#/quotes'; });
    await page.waitForSelector('#list-quotes');
    const jaFrame = await frameTexts(page);
    const jaContent = await page.innerText('#content');
    await pick(page, 'en');
    assert.match(await page.innerText('#content'), /Quote no\./);
    await page.click('#btnUser');
    const dialog = await page.innerText('#modalRoot');
    assert.match(dialog, /Log out/);
    assert.doesNotMatch(dialog, /キャンセル|ログアウト/);
    await page.evaluate(() => closeModal());

    const first = await page.evaluate(() => S.quotes[0].id);
    await page.evaluate((id) => { location.hash = '#/quotes/view/' + id; }, first);
    await page.waitForSelector('#content .paper');
    const paper = await page.innerText('#content .paper');
    assert.match(paper, /御見積書|見積/);
    assert.doesNotMatch(paper, /Quotation|Quote no/);

    await page.evaluate(() => { location.hash = '#/quotes'; });
    await page.waitForSelector('#list-quotes');
    await pick(page, 'ja');
    assert.deepEqual(await frameTexts(page), jaFrame);
    assert.equal(await page.innerText('#content'), jaContent);
    assert.equal(await page.evaluate(() => document.title), 'ORBELA株式会社 業務管理システム');
    assert.deepEqual(errors, []);
  });

  test('saving a document in English stores the Japanese values it was drawn from', async () => {
    const { page, errors } = await device();
    const id = await page.evaluate(() => S.quotes[0].id);
    const before = await page.evaluate((qid) => JSON.stringify(S.quotes.find((q) => q.id === qid).lines.map((l) => [l.unit, l.cat, l.name])), id);
    await pick(page, 'en');
    await page.evaluate((qid) => { location.hash = '#/quotes/edit/' + qid; }, id);
    await page.waitForSelector('#content .ed-save');
    assert.match(await page.innerText('#content'), /Save/);
    await page.click('#content .ed-save');
    await page.waitForFunction((qid) => !location.hash.includes('/edit/'), id);
    const after = await page.evaluate((qid) => ({
      lines: JSON.stringify(S.quotes.find((q) => q.id === qid).lines.map((l) => [l.unit, l.cat, l.name])),
      status: S.quotes.find((q) => q.id === qid).status,
    }), id);
    assert.equal(after.lines, before);
    assert.match(after.lines, /式|台/);
    assert.ok(['draft', 'sent', 'won', 'lost'].includes(after.status), after.status);
    await pick(page, 'ja');
    assert.deepEqual(errors, []);
  });

  test('a translated select still gives the Japanese value', async () => {
    const { page } = await device();
    await pick(page, 'en');
    const got = await page.evaluate(() => {
      const box = document.createElement('div');
      box.innerHTML = '<select name="m"><option>銀行振込</option><option>現金</option></select><select name="u"><option>式</option></select>';
      document.getElementById('content').appendChild(box);
      applyLangScope(box);
      const [m, u] = box.querySelectorAll('select');
      return { label: m.options[0].textContent, method: m.value, unit: u.value, unitLabel: u.options[0].textContent };
    });
    assert.deepEqual(got, { label: 'Bank transfer', method: '銀行振込', unit: '式', unitLabel: 'lot' });
    await pick(page, 'ja');
  });
});
