// Translation coverage: every route drawn with the sample data in each language,
// reporting the Japanese texts left outside papers and outside what users typed
// (stored values such as names and subjects stay as they were written).
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { browserEnv, missingBin, showRoute, startSignedIn } from './harness.mjs';

const skip = missingBin() || false;

/**
 * In the page: the Japanese texts of the content area and the frame that are neither
 * papers nor stored values. Japanese is told from a translation by its kana, by kanji
 * with no Latin or Hangul letters beside them (not in Chinese, which has no kana), and
 * in Chinese by being a Japanese source text the English dictionary knows.
 */
function leftJapanese(lang) {
  const JA = /[\u3040-\u30ff\u3400-\u9fff]/;
  const KANA = /[\u3040-\u30fa\u30fc-\u30ff]/; // the middle dot ・ is Chinese too
  const OTHER = /[A-Za-z\u00c0-\u024f\u1e00-\u1eff\uac00-\ud7af]/;
  const isJapanese = (t) => KANA.test(t) || (lang === 'zh' ? I18N.en.has(t) && I18N.zh.get(t) !== t : JA.test(t) && !OTHER.test(t));
  const stored = new Set();
  (function collect(v) {
    if (typeof v === 'string') { if (v.length < 400 && JA.test(v)) stored.add(v.trim()); } else if (v && typeof v === 'object') for (const k in v) collect(v[k]);
  })(S);
  const storedList = [...stored].sort((x, y) => y.length - x.length);
  const isUserData = (t) => {
    if (stored.has(t)) return true;
    let rest = t;
    for (const s of storedList) if (rest.includes(s)) rest = rest.split(s).join('');
    return !isJapanese(rest.trim());
  };
  const out = new Set();
  const look = (t) => { const x = t.trim(); if (x && isJapanese(x) && !isUserData(x)) out.add(x); };
  for (const root of [document.getElementById('content'), document.getElementById('sideNav'), document.getElementById('topbar'), document.getElementById('tabBar')]) {
    const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT, {
      acceptNode: (n) => (n.parentElement.closest('.paper, .r80, script, style, textarea, #langPop') ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_ACCEPT),
    });
    for (let n = walker.nextNode(); n; n = walker.nextNode()) look(n.nodeValue);
    for (const el of root.querySelectorAll('[title],[placeholder]')) {
      if (el.closest('.paper, .r80')) continue;
      look(el.getAttribute('title') || '');
      look(el.getAttribute('placeholder') || '');
    }
  }
  return [...out];
}

describe('translation coverage', { skip, timeout: 300000 }, () => {
  let env;
  before(async () => { env = await browserEnv(); });
  after(async () => { await env?.close(); });

  test('every route in every language leaves no Japanese outside papers and user data', async () => {
    const [{ context, page, errors }] = await env.devices(1, null);
    await startSignedIn(context);
    await page.goto(env.host.at('/'));
    await page.waitForFunction(() => typeof S !== 'undefined' && S && S.company);
    const routes = await page.evaluate(() => {
      const first = (list) => (S[list] && S[list][0] ? S[list][0].id : 'none');
      const out = MENU_DEFS.map((m) => '#/' + m.route);
      for (const [list] of Object.entries(LIST_VIEW_ROUTES)) out.push(`#/${list}/view/${first(list)}`);
      for (const [list] of Object.entries(LIST_EDIT_ROUTES)) out.push(`#/${list}/edit/${first(list)}`);
      return out;
    });
    const report = {};
    for (const lang of ['zh', 'en', 'ko', 'vi']) {
      await page.evaluate((l) => setLang(l), lang);
      for (const hash of routes) {
        await showRoute(page, hash);
        for (const t of await page.evaluate(leftJapanese, lang)) (report[t] = report[t] || new Set()).add(`${lang} ${hash}`);
      }
    }
    await page.evaluate(() => { EDIT = null; setLang('ja'); });
    const lines = Object.entries(report).map(([t, where]) => `${JSON.stringify(t)}  ← ${[...where].slice(0, 3).join(', ')}${where.size > 3 ? ' …' : ''}`);
    assert.deepEqual(lines, [], `${lines.length} texts left in Japanese:\n${lines.join('\n')}`);
    assert.deepEqual(errors, []);
  });
});
