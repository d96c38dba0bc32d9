// The not-found page of the document screens and editors.

/** Translations of the not-found messages (a language without its own takes English). */
const MISSING_TEXTS = {
  '見積書が見つかりません': { zh: '未找到报价单', en: 'Quote not found', ko: '견적서를 찾을 수 없습니다', vi: 'Không tìm thấy báo giá' },
  '請求書が見つかりません': { zh: '未找到请求书', en: 'Invoice not found', ko: '청구서를 찾을 수 없습니다', vi: 'Không tìm thấy hóa đơn' },
  '納品書が見つかりません': { zh: '未找到交货单', en: 'Delivery note not found', ko: '납품서를 찾을 수 없습니다', vi: 'Không tìm thấy phiếu giao hàng' },
  '領収書が見つかりません': { zh: '未找到收据', en: 'Receipt not found', ko: '영수증을 찾을 수 없습니다', vi: 'Không tìm thấy biên lai' },
  '得意先が見つかりません': { zh: '未找到客户', en: 'Customer not found', ko: '거래처를 찾을 수 없습니다', vi: 'Không tìm thấy khách hàng' },
  'ユーザーが見つかりません': { zh: '未找到用户', en: 'User not found', ko: '사용자를 찾을 수 없습니다', vi: 'Không tìm thấy người dùng' },
  '帳票が見つかりません': { zh: '找不到单据', en: 'Document not found', ko: '문서를 찾을 수 없습니다', vi: 'Không tìm thấy chứng từ' },
};

/** A not-found message in the interface language; messages outside the table stay as given. */
function missingText(message) {
  const lang = LANG || 'ja';
  const m = String(message == null ? '' : message);
  if (lang === 'ja' || !Object.prototype.hasOwnProperty.call(MISSING_TEXTS, m)) return m;
  const t = MISSING_TEXTS[/** @type {'帳票が見つかりません'} */ (m)];
  return /** @type {Record<string, string>} */ (t)[lang] || t.en;
}

/** Not-found page: the message and the way back to the dashboard. */
function viewMissing(message) {
  return `<div class="card missing"><p>${esc(missingText(message))}</p>` +
    '<button type="button" class="btn" data-act="goto" data-val="dashboard">ダッシュボードへ戻る</button></div>';
}
