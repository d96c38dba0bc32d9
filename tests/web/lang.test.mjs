// The translation of single texts: dictionaries, ordered rules, dates, toasts, and
// the cache that must stay bounded however many amounts and names pass through it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { loadPage } from './load.mjs';

const page = loadPage({ now: '2026-04-15' });
const tr = (lang, text) => { page.set('LANG', lang); return page.run('trText')(text); };

test('date forms in every language', () => {
  const cases = [
    ['2026年4月1日（水）', { en: 'Apr 1, 2026 (Wed)', zh: '2026/04/01', ko: '2026. 4. 1.', vi: '1/4/2026' }],
    ['2026年12月31日', { en: 'Dec 31, 2026', zh: '2026/12/31', ko: '2026. 12. 31.', vi: '31/12/2026' }],
    ['2025年3月9日（切れ）', { en: 'Mar 9, 2025 (expired)', zh: '2025/03/09（已过期）', ko: '2025. 3. 9. (만료)', vi: '9/3/2025 (hết hạn)' }],
    ['2026年04月', { en: 'Apr 2026', zh: '2026年4月', ko: '2026. 4월', vi: '4/2026' }],
    ['4月', { en: 'Apr', zh: '4月', ko: '4月', vi: '4月' }],
    ['2026/04/15（水）', { en: '2026/04/15 (Wed)', zh: '2026/04/15（周三）' }],
  ];
  for (const [ja, want] of cases) for (const [lang, out] of Object.entries(want)) assert.equal(tr(lang, ja), out, `${lang} ${ja}`);
  assert.equal(page.run('obEnDate')(2026, 4, 5, true), 'Apr 5, 2026 (Sun)');
});

test('dictionary before rules, rules in order, unknown text unchanged', () => {
  assert.equal(tr('en', 'ダッシュボード'), 'Dashboard');
  assert.equal(tr('vi', '式'), 'bộ');
  assert.equal(tr('en', '12,345円'), '12,345 JPY');
  assert.equal(tr('zh', '保証切れ 3件'), '保修到期 3 件');
  assert.equal(tr('en', '請求書を保存しました'), 'Saved: Invoice');
  assert.equal(tr('en', 'ようこそ 白石 さん'), 'Welcome, 白石');
  assert.equal(tr('en', '在庫 数量 5 あり'), '在庫 Qty 5 あり', 'an unanchored rule replaces only its match');
  assert.equal(tr('en', '見たことのない文'), '見たことのない文');
  assert.equal(tr('ja', 'ダッシュボード'), 'ダッシュボード');
  // a replacement text is not re-read as a pattern: "$&" in a name stays as typed
  assert.equal(tr('en', 'A$&B を保存しました'.replace(' ', '')), 'Saved: A$&B');
});

test('a screen adds entries through the registration functions; a later entry wins; Korean keeps Japanese when missing', () => {
  page.run('i18nTexts')({ 'テスト用の語': { zh: '测试词', en: 'test word' } });
  page.run('i18nTexts')({ 'テスト用の語': { en: 'test term' } });
  page.run('i18nRules')('en', [[/^テスト (\d+)号$/, 'Test #$1']]);
  page.run('clearTrCache')();
  assert.equal(tr('en', 'テスト用の語'), 'test term');
  assert.equal(tr('zh', 'テスト用の語'), '测试词');
  assert.equal(tr('ko', 'テスト用の語'), 'テスト用の語');
  assert.equal(tr('en', 'テスト 7号'), 'Test #7');
  page.set('LANG', 'ko');
  assert.equal(page.run('obL')('日本語', '中文', 'English'), '日本語');
  page.set('LANG', 'en');
  assert.equal(page.run('obL')('日本語', '中文', 'English'), 'English');
});

test('toasts use their own entry first, then dictionary and rules', () => {
  page.run('i18nToasts')({ '見積書を保存しました': { en: 'Quotation saved', zh: '报价单已保存' } });
  const toastText = page.run('toastText');
  page.set('LANG', 'en');
  assert.equal(toastText('見積書を保存しました'), 'Quotation saved');
  assert.equal(toastText('得意先を保存しました'), 'Saved: Customers');
  page.set('LANG', 'ja');
  assert.equal(toastText('見積書を保存しました'), '見積書を保存しました');
});

test('the cache stays bounded: amounts without Japanese are not kept, names and amounts in yen only up to the limit', () => {
  page.run('clearTrCache')();
  page.set('LANG', 'en');
  const trText = page.run('trText');
  for (let i = 0; i < 50000; i++) {
    trText('¥' + i.toLocaleString('en'));
    trText(i + '円');
  }
  const size = page.run('TR_CACHE.en.size');
  assert.ok(size > 0 && size <= page.run('TR_CACHE_MAX'), `cache ${size}`);
  assert.equal(trText('49999円'), '49999 JPY');
});
