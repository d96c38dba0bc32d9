// The sales flow's messages in the other languages: the specific forms win over the
// shell's general "…を作成しました" rules.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { loadPage } from './load.mjs';

const page = loadPage({ now: '2026-04-15' });

test('conversion, payment and template messages in English and Chinese', () => {
  const cases = [
    ['en', '請求書 B-202604-001 を作成しました（見積を「受注」に更新しました）', 'Invoice B-202604-001 created (quote marked as Won)'],
    ['en', '納品書 N-202604-002 を作成しました', 'Delivery note N-202604-002 created'],
    ['zh', '領収書 R-202604-003 を作成しました', '已创建收据 R-202604-003'],
    ['en', '入金と領収書を登録しました（領収書番号 R-202604-004）', 'Payment and receipt recorded (receipt R-202604-004)'],
    ['en', '定型明細「屋外LED P2.5 設置工事」を追加しました', 'Template lines “屋外LED P2.5 設置工事” added'],
    ['en', '入金を登録しました', 'Payment recorded'],
    ['ko', '過入金 ¥8,000', '과입금 ¥8,000'],
  ];
  for (const [lang, ja, want] of cases) {
    page.set('LANG', lang);
    assert.equal(page.run('toastText')(ja), want, ja);
  }
  page.set('LANG', 'ja');
});
