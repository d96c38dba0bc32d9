// Texts of the conversions, payments, receipt form and quotation templates. The
// templates' own names, descriptions, lines and notes are document content and stay
// Japanese. Rows: [ja, zh, en, ko, vi].

i18nRows([
  ['作成する', '创建', 'Create', '작성', 'Tạo'],
  ['の内容で請求書を作成します。請求番号・支払期限は自動で設定され、編集できます。', '的内容创建请求书。请求编号和付款期限将自动设定，之后可以修改。',
    'will be turned into an invoice. The invoice number and due date are set automatically and can be edited.',
    '의 내용으로 청구서를 작성합니다. 청구 번호와 지불 기한은 자동으로 설정되며 편집할 수 있습니다.',
    'sẽ được chuyển thành hóa đơn. Số hóa đơn và hạn thanh toán được đặt tự động và có thể sửa.'],
  ['の明細で納品書を作成します。', '的明细创建交货单。', ': a delivery note will be made from its lines.', '의 명세로 납품서를 작성합니다.', ': sẽ tạo phiếu giao hàng từ các dòng của nó.'],
  ['の明細で請求書を作成します。', '的明细创建请求书。', ': an invoice will be made from its lines.', '의 명세로 청구서를 작성합니다.', ': sẽ tạo hóa đơn từ các dòng của nó.'],
  ['の合計', '的合计', ': total', '의 합계', ': tổng'],
  ['の入金額', '的收款额', ': amount received', '의 입금액', ': số tiền đã thu'],
  ['で領収書を作成します。', '，以此金额创建收据。', '— a receipt will be made for this amount.', '으로 영수증을 작성합니다.', '— sẽ lập biên lai cho số tiền này.'],
  ['）。まだ全額の入金がありません。領収する金額を入力してください。', '）。尚未全额收款，请输入要开具收据的金额。',
    '). It is not paid in full yet: enter the amount received.', '). 아직 전액 입금되지 않았습니다. 영수할 금액을 입력해 주세요.',
    '). Chưa thu đủ: hãy nhập số tiền đã nhận.'],
  ['領収金額（税込）', '收款金额（含税）', 'Amount received (incl. tax)', '영수 금액(세금 포함)', 'Số tiền nhận (gồm thuế)'],
  ['入金日', '收款日', 'Date received', '입금일', 'Ngày nhận'],
  ['入金額', '收款额', 'Amount received', '입금액', 'Số tiền nhận'],
  ['メモ', '备注', 'Memo', '메모', 'Ghi chú'],
  ['領収書も同時に発行する', '同时开具收据', 'Issue a receipt as well', '영수증도 함께 발행', 'Đồng thời lập biên lai'],
  ['入金の取消', '撤销收款', 'Cancel payment', '입금 취소', 'Hủy khoản thu'],
  ['取り消す', '撤销', 'Cancel it', '취소하기', 'Hủy'],
  ['入金を取り消す', '撤销收款', 'Cancel the payment', '입금 취소', 'Hủy khoản thu'],
  ['入金履歴', '收款记录', 'Payments', '입금 이력', 'Lịch sử thu tiền'],
  ['得意先マスタから選択', '从客户主档选择', 'Pick from customers', '거래처 마스터에서 선택', 'Chọn từ danh mục khách hàng'],
  ['（得意先マスタを使わない）', '（不使用客户主档）', '(no customer record)', '(거래처 마스터 사용 안 함)', '(không dùng danh mục khách hàng)'],
  ['敬称', '敬称', 'Honorific', '경칭', 'Kính ngữ'],
  ['備考（帳票に小さく表示）', '备注（小字印在单据上）', 'Note (printed small on the receipt)', '비고(장표에 작게 표시)', 'Ghi chú (in nhỏ trên biên lai)'],
  ['株式会社〇〇 / 店舗名', '〇〇株式会社 / 店铺名', 'Company / shop name', '주식회사 〇〇 / 점포명', 'Tên công ty / cửa hàng'],
  ['〇〇システム導入費として', '作为〇〇系统导入费', 'e.g. for the installation of the system', '〇〇 시스템 도입비로서', 'vd: phí lắp đặt hệ thống'],
  ['入力金額（税込）の税抜額が5万円以上となる場合のみ、領収書に収入印紙の貼付枠が表示されます。',
    '仅当输入金额（含税）的税前金额达5万日元以上时，收据上才会显示印花税票的粘贴框。',
    'The receipt shows a box for the revenue stamp only when the amount before tax is ¥50,000 or more.',
    '입력 금액(세금 포함)의 세전 금액이 5만 엔 이상인 경우에만 영수증에 수입인지 첩부란이 표시됩니다.',
    'Biên lai chỉ có ô dán tem thuế khi số tiền chưa thuế từ ¥50.000 trở lên.'],
  ['発行', '开具', 'Issue', '발행', 'Phát hành'],
  ['定型見積テンプレート', '固定报价模板', 'Quotation templates', '정형 견적 템플릿', 'Mẫu báo giá'],
  ['過去に作成した実績見積の品目・仕様・注意事項をそのまま読み込みます。読み込み後に金額・数量を調整してください。',
    '直接载入以往实际报价的品目、规格和注意事项。载入后请调整金额和数量。',
    'Loads the items, item details and notes of past worked quotations as they are. Adjust prices and quantities afterwards.',
    '과거에 작성한 실적 견적의 품목·사양·주의사항을 그대로 불러옵니다. 불러온 뒤 금액·수량을 조정해 주세요.',
    'Nạp nguyên hạng mục, quy cách và lưu ý của các báo giá thực tế trước đây. Sau đó hãy điều chỉnh giá và số lượng.'],
  ['この雛形で作成', '用此模板创建', 'Use this template', '이 템플릿으로 작성', 'Tạo từ mẫu này'],
  // The templates' names as the drop-downs and the gallery show them.
  ['屋外LED P2.5 設置工事', '户外LED P2.5 安装工程', 'Outdoor LED P2.5 installation', '옥외 LED P2.5 설치 공사', 'Lắp đặt LED ngoài trời P2.5'],
  ['カラオケシステム一式（35㎡・JBL）', '卡拉OK系统全套（35㎡・JBL）', 'Karaoke system set (35 ㎡, JBL)', '노래방 시스템 일체(35㎡·JBL)', 'Trọn bộ hệ thống karaoke (35 ㎡, JBL)'],
]);

i18nRuleRows([
  [/^（入金済 ¥([\d,]+)　／　残額$/, '（已收款 ¥$1　／　余额', '(received ¥$1 / open', '(입금 완료 ¥$1 / 잔액', '(đã thu ¥$1 / còn lại'],
  [/^請求額 ¥([\d,]+)　／　入金済 ¥([\d,]+)　／　残額$/, '请求额 ¥$1　／　已收款 ¥$2　／　余额', 'Billed ¥$1 / received ¥$2 / open', '청구액 ¥$1 / 입금 완료 ¥$2 / 잔액', 'Hóa đơn ¥$1 / đã thu ¥$2 / còn lại'],
  [/^入金合計 ¥([\d,]+)$/, '收款合计 ¥$1', 'Total received ¥$1', '입금 합계 ¥$1', 'Tổng đã thu ¥$1'],
  [/^過入金 ¥([\d,]+)$/, '多收款 ¥$1', 'Overpaid ¥$1', '과입금 ¥$1', 'Thu thừa ¥$1'],
  [/^／　過入金 ¥([\d,]+)$/, '／　多收款 ¥$1', '/ overpaid ¥$1', '/ 과입금 ¥$1', '/ thu thừa ¥$1'],
  [/^この入金記録（¥([\d,]+)）を取り消します。請求書の入金状態も戻ります。$/, '将撤销这笔收款（¥$1），请求书的收款状态也会恢复。',
    'This payment (¥$1) will be cancelled; the invoice\'s payment state goes back accordingly.', '이 입금 기록(¥$1)을 취소합니다. 청구서의 입금 상태도 되돌아갑니다.',
    'Khoản thu này (¥$1) sẽ bị hủy; trạng thái thanh toán của hóa đơn cũng trở lại.'],
  [/^収入印紙の貼付枠が表示されます（税抜 ¥([\d,]+)）$/, '将显示印花税票粘贴框（税前 ¥$1）', 'The stamp box will be printed (¥$1 before tax)', '수입인지 첩부란이 표시됩니다(세전 ¥$1)', 'Sẽ in ô dán tem thuế (chưa thuế ¥$1)'],
  [/^収入印紙の貼付枠は表示されません（税抜 ¥([\d,]+)）$/, '不显示印花税票粘贴框（税前 ¥$1）', 'No stamp box is printed (¥$1 before tax)', '수입인지 첩부란은 표시되지 않습니다(세전 ¥$1)', 'Không in ô dán tem thuế (chưa thuế ¥$1)'],
  [/^(.+)（(\d+)項目）$/, (n, c) => trText(n) + '（' + c + ' 项）', (n, c) => trText(n) + ' (' + c + ' lines)', (n, c) => trText(n) + '(' + c + '항목)', (n, c) => trText(n) + ' (' + c + ' dòng)'],
  [/^明細 (\d+) 項目　税込合計$/, '明细 $1 项　含税合计', '$1 lines · total incl. tax', '명세 $1항목 · 세금 포함 합계', '$1 dòng · tổng gồm thuế'],
  [/^／　注意事項 (\d+) 件$/, '／　注意事项 $1 条', '/ $1 notes', '/ 주의사항 $1건', '/ $1 lưu ý'],
]);

i18nToastRows([
  ['入金額を入力してください', '请输入收款额', 'Enter the amount received', '입금액을 입력해 주세요', 'Hãy nhập số tiền đã nhận'],
  ['金額を入力してください', '请输入金额', 'Enter the amount', '금액을 입력해 주세요', 'Hãy nhập số tiền'],
  ['宛名を入力してください', '请输入抬头', 'Enter the payer\'s name', '수신인을 입력해 주세요', 'Hãy nhập tên người nhận'],
  ['入金を登録しました', '已登记收款', 'Payment recorded', '입금을 등록했습니다', 'Đã ghi nhận khoản thu'],
  ['取り消しました', '已撤销', 'Cancelled', '취소했습니다', 'Đã hủy'],
  ['領収書を発行しました', '已开具收据', 'Receipt issued', '영수증을 발행했습니다', 'Đã phát hành biên lai'],
  ['領収書を更新しました', '已更新收据', 'Receipt updated', '영수증을 업데이트했습니다', 'Đã cập nhật biên lai'],
]);

const SALES_KINDS_I18N = { 請求書: ['请求书', 'Invoice', '청구서', 'Hóa đơn'], 納品書: ['交货单', 'Delivery note', '납품서', 'Phiếu giao hàng'], 領収書: ['收据', 'Receipt', '영수증', 'Biên lai'] };
/** A kind's name in the language at index k of zh, en, ko, vi. */
const salesKind = (k) => (/** @type {string} */ kind) => (SALES_KINDS_I18N[kind] || [kind, kind, kind, kind])[k];

/**
 * Rules that must come before the shell's general ones ("…を作成しました" and the
 * like would otherwise take these messages first), in the order given.
 */
function salesRulesFirst(rows) {
  ['zh', 'en', 'ko', 'vi'].forEach((lang, i) => {
    I18N_RULES[lang].unshift(...rows.filter((row) => row[i + 1] != null).map((row) => [row[0], row[i + 1]]));
  });
}

salesRulesFirst([
  [/^請求書 (\S+) を作成しました（見積を「受注」に更新しました）$/, '已创建请求书 $1（报价已更新为「接单」）', 'Invoice $1 created (quote marked as Won)',
    '청구서 $1을(를) 작성했습니다(견적을 「수주」로 변경했습니다)', 'Đã tạo hóa đơn $1 (báo giá chuyển sang Đã trúng)'],
  [/^(請求書|納品書|領収書) (\S+) を作成しました$/, (kind, no) => '已创建' + salesKind(0)(kind) + ' ' + no,
    (kind, no) => salesKind(1)(kind) + ' ' + no + ' created', (kind, no) => salesKind(2)(kind) + ' ' + no + '을(를) 작성했습니다',
    (kind, no) => 'Đã tạo ' + salesKind(3)(kind).toLowerCase() + ' ' + no],
  [/^入金と領収書を登録しました（領収書番号 (\S+)）$/, '已登记收款和收据（收据编号 $1）', 'Payment and receipt recorded (receipt $1)', '입금과 영수증을 등록했습니다(영수증 번호 $1)', 'Đã ghi nhận khoản thu và biên lai (biên lai $1)'],
  [/^定型明細「(.+)」を追加しました$/, '已添加固定明细「$1」', 'Template lines “$1” added', '정형 명세 「$1」을(를) 추가했습니다', 'Đã thêm dòng mẫu “$1”'],
  [/^注意事項を挿入しました（(.+)）$/, '已插入注意事项（$1）', 'Notes inserted ($1)', '주의사항을 삽입했습니다($1)', 'Đã chèn lưu ý ($1)'],
  [/^雛形から見積書を作成しました（(.+)）$/, '已从模板创建报价单（$1）', 'Quotation created from the template ($1)', '템플릿으로 견적서를 작성했습니다($1)', 'Đã tạo báo giá từ mẫu ($1)'],
]);
