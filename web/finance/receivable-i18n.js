// The receivables screen's texts. Rows: [ja, zh, en, ko, vi]. Stored values (methods,
// notes of imported payments) stay Japanese.

i18nRows([
  ['売掛金・入金消込', '应收账款・收款核销', 'Receivables and matching', '외상매출금·입금 매칭', 'Phải thu và đối chiếu'],
  ['未収残高', '未收余额', 'Outstanding', '미수 잔액', 'Còn phải thu'],
  ['期限超過', '逾期', 'Overdue', '기한 초과', 'Quá hạn'],
  ['今月の入金', '本月收款', 'Received this month', '이번 달 입금', 'Đã thu tháng này'],
  ['未消込', '未核销', 'Unmatched', '미매칭', 'Chưa đối chiếu'],
  ['CSV取込分の消込待ち', 'CSV导入待核销', 'Imported credits to match', 'CSV 가져온 분 매칭 대기', 'Khoản nhập CSV chờ đối chiếu'],
  ['すべて消込済み', '全部已核销', 'All matched', '모두 매칭 완료', 'Đã đối chiếu hết'],
  ['未収一覧', '未收列表', 'Open invoices', '미수 목록', 'Hóa đơn chưa thu'],
  ['銀行CSV取込', '银行CSV导入', 'Bank CSV import', '은행 CSV 가져오기', 'Nhập CSV ngân hàng'],
  ['得意先／請求番号', '客户／请求编号', 'Customer / invoice no.', '거래처 / 청구 번호', 'Khách hàng / số hóa đơn'],
  ['発行日／期限', '开具日／期限', 'Issued / due', '발행일 / 기한', 'Ngày lập / hạn'],
  ['未収はありません 🎉', '没有未收款 🎉', 'Nothing outstanding 🎉', '미수가 없습니다 🎉', 'Không còn khoản phải thu 🎉'],
  ['解除', '取消选择', 'Clear', '해제', 'Bỏ chọn'],
  ['一括入金', '批量收款', 'Pay selected', '일괄 입금', 'Thu hàng loạt'],
  ['入金履歴はありません', '没有收款记录', 'No payments yet', '입금 이력이 없습니다', 'Chưa có khoản thu'],
  ['（請求書なし）', '（无请求书）', '(no invoice)', '(청구서 없음)', '(không có hóa đơn)'],
  ['手動', '手动', 'Manual', '수동', 'Thủ công'],
  ['入金', '收款', 'Payment', '입금', 'Thu tiền'],
  ['方法', '方式', 'Method', '방법', 'Phương thức'],
  ['取込元', '来源', 'Source', '출처', 'Nguồn'],
  ['各請求書の残額をそのまま入金消込します（金額は個別変更できません）', '按各请求书的余额直接核销（金额不能单独修改）', 'Each invoice is paid its open rest (amounts cannot be changed one by one)', '각 청구서의 잔액을 그대로 입금 매칭합니다(금액은 개별 변경할 수 없습니다)', 'Mỗi hóa đơn được thu đúng số còn lại (không sửa từng khoản)'],
  ['（使わない）', '（不使用）', '(not used)', '(사용 안 함)', '(không dùng)'],
  ['銀行CSVの取込', '导入银行CSV', 'Import a bank statement', '은행 CSV 가져오기', 'Nhập sao kê ngân hàng'],
  ['日付の列', '日期列', 'Date column', '날짜 열', 'Cột ngày'],
  ['金額の列', '金额列', 'Amount column', '금액 열', 'Cột số tiền'],
  ['摘要の列', '摘要列', 'Description column', '적요 열', 'Cột diễn giải'],
  ['入出金の列（任意）', '收支列（可选）', 'In/out column (optional)', '입출금 열(선택)', 'Cột thu/chi (tùy chọn)'],
  ['プレビュー（先頭8行）', '预览（前8行）', 'Preview (first 8 rows)', '미리보기(처음 8행)', 'Xem trước (8 dòng đầu)'],
  ['この内容で取り込む', '按此内容导入', 'Import these rows', '이 내용으로 가져오기', 'Nhập theo nội dung này'],
  ['要確認', '需确认', 'Check', '확인 필요', 'Cần kiểm tra'],
  ['候補なし', '无候选', 'No match', '후보 없음', 'Không có ứng viên'],
  ['（未選択）', '（未选择）', '(none)', '(미선택)', '(chưa chọn)'],
  ['その他の未収', '其他未收', 'Other open invoices', '기타 미수', 'Hóa đơn chưa thu khác'],
  ['消込', '核销', 'Match', '매칭', 'Đối chiếu'],
  ['未消込の入金', '未核销的收款', 'Unmatched credits', '미매칭 입금', 'Khoản thu chưa đối chiếu'],
  ['未消込の入金はありません', '没有未核销的收款', 'No unmatched credits', '미매칭 입금이 없습니다', 'Không có khoản thu chưa đối chiếu'],
  ['消込先の請求書', '核销对象请求书', 'Invoice to match', '매칭할 청구서', 'Hóa đơn đối chiếu'],
  ['銀行の入出金明細CSV（UTF-8 / Shift_JIS）を取り込むと、金額・得意先名・請求番号で自動照合します。出金行は自動で除外されます。', '导入银行收支明细CSV（UTF-8 / Shift_JIS）后，将按金额、客户名称和请求编号自动对照。支出行会自动排除。', 'Import your bank statement CSV (UTF-8 / Shift_JIS) and credits are matched by amount, customer name and invoice number. Withdrawals are left out.', '은행 입출금 명세 CSV(UTF-8 / Shift_JIS)를 가져오면 금액·거래처명·청구 번호로 자동 대조합니다. 출금 행은 자동으로 제외됩니다.', 'Nhập CSV sao kê ngân hàng (UTF-8 / Shift_JIS) để tự đối chiếu theo số tiền, tên khách hàng và số hóa đơn. Dòng chi được tự loại bỏ.'],
  ['CSVを選択', '选择CSV', 'Choose CSV', 'CSV 선택', 'Chọn CSV'],
  ['対象外', '不适用', 'Ignore', '대상 외', 'Bỏ qua'],
]);

/** The import's summary: counts of the parts present, each in the language's words. */
function recvImportedText(words) {
  return (_m, added, dup, out, bad) => words[0].replace('$1', added) +
    [[dup, 1], [out, 2], [bad, 3]].filter(([n]) => n).map(([n, k]) => words[k].replace('$1', n)).join('');
}

i18nRuleRows([
  [/^選択 ([\d,]+)件　残額合計 (¥[\d,-]+)$/, '已选 $1 件　余额合计 $2', '$1 selected  open $2', '선택 $1건　잔액 합계 $2', 'Đã chọn $1  còn lại $2'],
  [/^対象 ([\d,]+)件　／　残額合計 (¥[\d,-]+)$/, '对象 $1 件　／　余额合计 $2', '$1 invoices  /  open $2', '대상 $1건　/　잔액 합계 $2', '$1 hóa đơn  /  còn lại $2'],
  [/^([\d,]+)件　合計 (¥[\d,-]+)$/, '$1 件　合计 $2', '$1  total $2', '$1건　합계 $2', '$1  tổng $2'],
  [/^一括入金の登録（([\d,]+)件）$/, '登记批量收款（$1 件）', 'Record $1 payments', '일괄 입금 등록($1건)', 'Ghi thu hàng loạt ($1)'],
  [/^([\d,]+)行$/, '$1 行', '$1 rows', '$1행', '$1 dòng'],
  [/^列(\d+)$/, '列$1', 'Column $1', '열$1', 'Cột $1'],
  [/^(.*)　残(¥[\d,-]+)$/, '$1　余$2', '$1  open $2', '$1　잔$2', '$1  còn $2'],
  [/^金額が読めない行が多くあります（([\d,]+)／([\d,]+)行）。金額の列を確認してください$/, '多数行无法读取金额（$1／$2 行）。请确认金额列', 'Many rows have no readable amount ($1 of $2). Check the amount column', '금액을 읽을 수 없는 행이 많습니다($1/$2행). 금액 열을 확인하세요', 'Nhiều dòng không đọc được số tiền ($1/$2). Hãy kiểm tra cột số tiền'],
  [/^([\d,]+)行を読み込みました。列の対応を確認してください$/, '已读取 $1 行。请确认列的对应关系', '$1 rows read. Check the columns', '$1행을 읽었습니다. 열 대응을 확인하세요', 'Đã đọc $1 dòng. Hãy kiểm tra các cột'],
  [/^(\d+)件を取り込みました(?:（重複 (\d+)件を除く）)?(?:（出金 (\d+)件を除外）)?(?:（読めない行 (\d+)件）)?$/,
    recvImportedText(['已导入 $1 件', '（不含重复 $1 件）', '（已排除支出 $1 件）', '（无法读取 $1 行）']),
    recvImportedText(['$1 imported', ' ($1 duplicates skipped)', ' ($1 withdrawals left out)', ' ($1 rows unreadable)']),
    recvImportedText(['$1건을 가져왔습니다', '(중복 $1건 제외)', '(출금 $1건 제외)', '(읽을 수 없는 행 $1건)']),
    recvImportedText(['Đã nhập $1', ' (bỏ $1 trùng)', ' (loại $1 dòng chi)', ' ($1 dòng không đọc được)'])],
  [/^(\d+)件を自動消込しました$/, '已自动核销 $1 件', '$1 matched automatically', '$1건을 자동 매칭했습니다', 'Đã tự đối chiếu $1'],
  [/^(\d+)件の入金を登録しました$/, '已登记 $1 笔收款', '$1 payments recorded', '입금 $1건을 등록했습니다', 'Đã ghi $1 khoản thu'],
]);

i18nToasts({
  'CSVにデータがありません': { zh: 'CSV中没有数据', en: 'The CSV has no data', ko: 'CSV에 데이터가 없습니다', vi: 'CSV không có dữ liệu' },
  'この請求書は既に入金済みです': { zh: '该请求书已收款', en: 'This invoice is already paid', ko: '이 청구서는 이미 입금되었습니다', vi: 'Hóa đơn này đã được thanh toán' },
  '消込先の請求書を選んでください': { zh: '请选择核销对象请求书', en: 'Choose the invoice to match', ko: '매칭할 청구서를 선택하세요', vi: 'Hãy chọn hóa đơn để đối chiếu' },
  '入金を消込しました': { zh: '已核销收款', en: 'Payment matched', ko: '입금을 매칭했습니다', vi: 'Đã đối chiếu khoản thu' },
  '対象外にしました': { zh: '已设为不适用', en: 'Ignored', ko: '대상 외로 했습니다', vi: 'Đã bỏ qua' },
  '対象を選択してください': { zh: '请选择对象', en: 'Select invoices first', ko: '대상을 선택하세요', vi: 'Hãy chọn hóa đơn' },
});
