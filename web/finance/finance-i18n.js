// The bookkeeping screens' texts. Account names are translated on screen only; the
// chart and the vouchers keep the Japanese names. Rows: [ja, zh, en, ko, vi].

i18nRows([
  ['見積・請求・入金から自動起票。手入力の仕訳も登録できます', '根据报价、请求、收款自动生成凭证，也可手工录入分录', 'Entries are posted automatically from invoices and payments; you can also add your own', '견적·청구·입금에서 자동 기표. 수동 분개도 등록할 수 있습니다', 'Tự động ghi sổ từ hóa đơn và thu tiền; cũng có thể nhập bút toán thủ công'],
  ['新規仕訳', '新建分录', 'New entry', '신규 분개', 'Bút toán mới'],
  ['仕訳を編集', '编辑分录', 'Edit entry', '분개 편집', 'Sửa bút toán'],
  ['伝票', '凭证', 'Voucher', '전표', 'Chứng từ'],
  ['借方科目', '借方科目', 'Debit account', '차변 계정', 'TK Nợ'],
  ['貸方科目', '贷方科目', 'Credit account', '대변 계정', 'TK Có'],
  ['借方', '借方', 'Debit', '차변', 'Nợ'],
  ['貸方', '贷方', 'Credit', '대변', 'Có'],
  ['借', '借', 'Dr', '차', 'Nợ'],
  ['貸', '贷', 'Cr', '대', 'Có'],
  ['税区分', '税务类别', 'Tax category', '세금 구분', 'Loại thuế'],
  ['自動', '自动', 'Auto', '자동', 'Tự động'],
  ['仕訳がありません', '没有分录', 'No entries', '분개가 없습니다', 'Chưa có bút toán'],
  ['科目ごとの借方・貸方と残高を表示', '按科目显示借方、贷方和余额', 'Debits, credits and balance per account', '계정별 차변·대변과 잔액 표시', 'Nợ, Có và số dư theo tài khoản'],
  ['摘要', '摘要', 'Description', '적요', 'Diễn giải'],
  ['残高', '余额', 'Balance', '잔액', 'Số dư'],
  ['この科目の残高はありません', '该科目没有余额', 'No entries for this account', '이 계정의 잔액이 없습니다', 'Tài khoản này chưa có phát sinh'],
  ['科目設定', '科目设置', 'Chart of accounts', '계정 설정', 'Hệ thống tài khoản'],
  ['勘定科目の追加・改名・削除ができます。仕訳帳・総勘定元帳・自動仕訳にそのまま反映されます', '可添加、重命名、删除会计科目，并直接反映到日记账、总账和自动分录', 'Add, rename or delete accounts; the journal, ledger and automatic entries follow at once', '계정 과목을 추가·변경·삭제할 수 있습니다. 분개장·총계정원장·자동 분개에 바로 반영됩니다', 'Thêm, đổi tên, xóa tài khoản; sổ nhật ký, sổ cái và bút toán tự động cập nhật ngay'],
  ['科目を追加', '添加科目', 'Add account', '계정 추가', 'Thêm tài khoản'],
  ['科目コード', '科目代码', 'Code', '계정 코드', 'Mã TK'],
  ['科目名', '科目名称', 'Account', '계정명', 'Tên tài khoản'],
  ['科目', '科目', 'Account', '계정', 'Tài khoản'],
  ['区分', '类别', 'Type', '구분', 'Loại'],
  ['貸借', '借贷', 'Dr/Cr', '차대', 'Nợ/Có'],
  ['借方計', '借方合计', 'Total debit', '차변 합계', 'Tổng Nợ'],
  ['貸方計', '贷方合计', 'Total credit', '대변 합계', 'Tổng Có'],
  ['借方金額', '借方金额', 'Debit amount', '차변 금액', 'Số tiền Nợ'],
  ['貸方金額', '贷方金额', 'Credit amount', '대변 금액', 'Số tiền Có'],
  ['明細を追加', '添加明细', 'Add line', '명세 추가', 'Thêm dòng'],
  ['取引内容', '交易内容', 'What the entry is for', '거래 내용', 'Nội dung giao dịch'],
  ['科目名を変更すると、その科目を使っている仕訳・自動仕訳の科目名も同時に更新されます。弥生会計などの会計ソフトへCSVを取り込む場合は、先方の科目名と合わせておくと取り込みがスムーズです。', '修改科目名称后，使用该科目的分录和自动分录也会同时更新。将CSV导入弥生会计等会计软件时，事先与对方的科目名称保持一致可顺利导入。', 'Renaming an account also renames it in the entries and automatic entries that use it. When importing CSV into accounting software such as Yayoi, match its account names for a smooth import.', '계정명을 변경하면 그 계정을 사용하는 분개·자동 분개의 계정명도 함께 변경됩니다. 야요이 회계 등 회계 소프트웨어에 CSV를 가져올 때는 상대측 계정명과 맞춰 두면 원활합니다.', 'Khi đổi tên tài khoản, tên trong các bút toán và bút toán tự động dùng nó cũng được cập nhật. Khi nhập CSV vào phần mềm kế toán như Yayoi, nên đặt tên khớp với tài khoản bên đó.'],
  ['勘定科目を追加', '添加会计科目', 'Add account', '계정 과목 추가', 'Thêm tài khoản'],
  ['勘定科目の編集', '编辑会计科目', 'Edit account', '계정 과목 편집', 'Sửa tài khoản'],
  ['貸借（通常の残高側）', '借贷（通常余额方向）', 'Normal balance', '차대(통상 잔액 측)', 'Số dư thông thường'],
  ['科目コードは会計ソフト側の並び順に使われます（例：111 現金／411 売上高）。', '科目代码用于会计软件中的排列顺序（例：111 现金／411 销售额）。', 'The code orders the accounts in accounting software (e.g. 111 Cash / 411 Sales).', '계정 코드는 회계 소프트웨어의 정렬 순서에 사용됩니다(예: 111 현금 / 411 매출액).', 'Mã dùng để sắp xếp trong phần mềm kế toán (vd: 111 Tiền mặt / 411 Doanh thu).'],
  ['資産', '资产', 'Assets', '자산', 'Tài sản'],
  ['負債', '负债', 'Liabilities', '부채', 'Nợ phải trả'],
  ['資本', '资本', 'Equity', '자본', 'Vốn'],
  ['収益', '收益', 'Revenue', '수익', 'Doanh thu'],
  ['費用', '费用', 'Expenses', '비용', 'Chi phí'],
  ['対象外', '不适用', 'Not taxable', '대상 외', 'Không chịu thuế'],
  ['課税売上10%', '应税销售10%', 'Taxable sales 10%', '과세 매출 10%', 'Doanh thu chịu thuế 10%'],
  ['課税売上8%', '应税销售8%', 'Taxable sales 8%', '과세 매출 8%', 'Doanh thu chịu thuế 8%'],
  ['非課税売上', '免税销售', 'Tax-exempt sales', '비과세 매출', 'Doanh thu miễn thuế'],
  ['仕訳を削除', '删除分录', 'Delete entry', '분개 삭제', 'Xóa bút toán'],
  ['この仕訳を削除しますか？', '要删除此分录吗？', 'Delete this entry?', '이 분개를 삭제하시겠습니까?', 'Xóa bút toán này?'],
  ['勘定科目の削除', '删除会计科目', 'Delete account', '계정 과목 삭제', 'Xóa tài khoản'],
  ['この科目を使った仕訳が残っています（仕訳側の科目名はそのまま残ります）', '仍有使用该科目的分录（分录中的科目名称保持不变）', 'Entries still use this account (they keep its name)', '이 계정을 사용한 분개가 남아 있습니다(분개 측 계정명은 그대로 남습니다)', 'Vẫn còn bút toán dùng tài khoản này (tên trong bút toán giữ nguyên)'],
  ['普通預金', '普通存款', 'Bank deposits', '보통예금', 'Tiền gửi ngân hàng'],
  ['売掛金', '应收账款', 'Accounts receivable', '외상매출금', 'Phải thu khách hàng'],
  ['立替金', '垫付款', 'Advances paid', '입체금', 'Tiền ứng trước'],
  ['備品', '设备', 'Equipment', '비품', 'Thiết bị'],
  ['買掛金', '应付账款', 'Accounts payable', '외상매입금', 'Phải trả người bán'],
  ['未払金', '未付款', 'Other payables', '미지급금', 'Phải trả khác'],
  ['預り金', '代收款', 'Deposits received', '예수금', 'Tiền nhận giữ hộ'],
  ['資本金', '资本金', 'Capital', '자본금', 'Vốn góp'],
  ['売上高', '销售额', 'Sales', '매출액', 'Doanh thu bán hàng'],
  ['売上高（軽減8%）', '销售额（减轻8%）', 'Sales (reduced 8%)', '매출액(경감 8%)', 'Doanh thu (giảm 8%)'],
  ['仮受消費税', '暂收消费税', 'Consumption tax received', '가수소비세', 'Thuế tiêu dùng tạm thu'],
  ['仮受消費税（軽減）', '暂收消费税（减轻）', 'Consumption tax received (reduced)', '가수소비세(경감)', 'Thuế tiêu dùng tạm thu (giảm)'],
  ['仕入高', '进货额', 'Purchases', '매입액', 'Mua hàng'],
  ['外注費', '外包费', 'Subcontracting', '외주비', 'Chi phí thuê ngoài'],
  ['労務費', '劳务费', 'Labour', '노무비', 'Chi phí nhân công'],
  ['通信費', '通信费', 'Communication', '통신비', 'Chi phí liên lạc'],
  ['消耗品費', '消耗品费', 'Supplies', '소모품비', 'Vật tư tiêu hao'],
  ['旅費交通費', '差旅交通费', 'Travel', '여비교통비', 'Đi lại'],
  ['広告宣伝費', '广告宣传费', 'Advertising', '광고선전비', 'Quảng cáo'],
  ['接待交際費', '招待交际费', 'Entertainment', '접대교제비', 'Tiếp khách'],
  ['雑費', '杂费', 'Sundry expenses', '잡비', 'Chi phí khác'],
  ['仮払消費税', '暂付消费税', 'Consumption tax paid', '가지급소비세', 'Thuế tiêu dùng tạm nộp'],
  ['支払手数料', '支付手续费', 'Bank charges', '지급수수료', 'Phí ngân hàng'],
]);

i18nRuleRows([
  [/^借方 (¥[\d,-]+) ／ 貸方 (¥[\d,-]+)　✓ 一致$/, '借方 $1 ／ 贷方 $2　✓ 一致', 'Debit $1 / credit $2  ✓ balanced', '차변 $1 / 대변 $2　✓ 일치', 'Nợ $1 / Có $2  ✓ cân'],
  [/^借方 (¥[\d,-]+) ／ 貸方 (¥[\d,-]+)　差額 (¥[\d,-]+)$/, '借方 $1 ／ 贷方 $2　差额 $3', 'Debit $1 / credit $2  difference $3', '차변 $1 / 대변 $2　차액 $3', 'Nợ $1 / Có $2  chênh lệch $3'],
  [/^借方と貸方の合計が一致しません（差額 (¥[\d,-]+)）$/, '借方与贷方合计不一致（差额 $1）', 'Debits and credits do not balance (difference $1)', '차변과 대변 합계가 일치하지 않습니다(차액 $1)', 'Tổng Nợ và Có không khớp (chênh lệch $1)'],
  [/^直近 ([\d,]+)件を表示（全 ([\d,]+)件）$/, '显示最近 $1 条（共 $2 条）', 'Latest $1 shown (of $2)', '최근 $1건 표시(전체 $2건)', 'Hiển thị $1 mục gần nhất (trong $2)'],
  [/^「(.+)」を科目一覧から削除します。$/, '将从科目列表中删除「$1」。', 'Remove "$1" from the chart of accounts.', '「$1」을(를) 계정 목록에서 삭제합니다.', 'Xóa "$1" khỏi hệ thống tài khoản.'],
]);

i18nToasts({
  '日付を入力してください': { zh: '请输入日期', en: 'Enter a date', ko: '날짜를 입력하세요', vi: 'Hãy nhập ngày' },
  '明細を2行以上入力してください': { zh: '请输入至少2行明细', en: 'Enter at least two lines', ko: '명세를 2행 이상 입력하세요', vi: 'Hãy nhập ít nhất 2 dòng' },
  '科目名を入力してください': { zh: '请输入科目名称', en: 'Enter the account name', ko: '계정명을 입력하세요', vi: 'Hãy nhập tên tài khoản' },
  '同じ科目名が既にあります': { zh: '已有相同的科目名称', en: 'An account with this name already exists', ko: '같은 계정명이 이미 있습니다', vi: 'Đã có tài khoản cùng tên' },
  '科目を追加しました': { zh: '已添加科目', en: 'Account added', ko: '계정을 추가했습니다', vi: 'Đã thêm tài khoản' },
  '科目を更新しました': { zh: '已更新科目', en: 'Account updated', ko: '계정을 갱신했습니다', vi: 'Đã cập nhật tài khoản' },
});

// The tax accountant screen.
i18nRows([
  ['税理士連携', '税务师协作', 'Tax accountant', '세무사 연계', 'Gửi kế toán thuế'],
  ['月次仕訳・消費税集計（税理士事務所へ提出できます）', '月度分录・消费税汇总（可提交给税务师事务所）', 'Monthly journal and consumption-tax summary for your tax accountant', '월별 분개·소비세 집계(세무사 사무소에 제출 가능)', 'Bút toán tháng và tổng hợp thuế tiêu dùng để gửi kế toán thuế'],
  ['仕訳帳CSV', '日记账CSV', 'Journal CSV', '분개장 CSV', 'CSV sổ nhật ký'],
  ['消費税集計CSV', '消费税汇总CSV', 'Tax summary CSV', '소비세 집계 CSV', 'CSV tổng hợp thuế'],
  ['得意先別売上CSV', '按客户销售CSV', 'Sales by customer CSV', '거래처별 매출 CSV', 'CSV doanh thu theo khách hàng'],
  ['対象月 請求額', '本月请求额', 'Invoiced this month', '대상 월 청구액', 'Hóa đơn trong tháng'],
  ['消費税（仮受）', '消费税（暂收）', 'Consumption tax (received)', '소비세(가수)', 'Thuế tiêu dùng (tạm thu)'],
  ['入金額', '收款额', 'Received', '입금액', 'Đã thu'],
  ['仕訳行数', '分录行数', 'Journal rows', '분개 행 수', 'Số dòng bút toán'],
  ['請求書ベース', '基于请求书', 'From invoices', '청구서 기준', 'Theo hóa đơn'],
  ['税抜売上', '税前销售', 'Net sales', '세전 매출', 'Doanh thu chưa thuế'],
  ['税込', '含税', 'Incl. tax', '세금 포함', 'Gồm thuế'],
  ['課税売上 10%', '应税销售 10%', 'Taxable sales 10%', '과세 매출 10%', 'Doanh thu chịu thuế 10%'],
  ['課税売上 8%（軽減）', '应税销售 8%（减轻）', 'Taxable sales 8% (reduced)', '과세 매출 8%(경감)', 'Doanh thu chịu thuế 8% (giảm)'],
  ['非課税・不課税', '免税・不征税', 'Exempt / not taxable', '비과세·불과세', 'Miễn thuế / không chịu thuế'],
  ['勘定科目（設定で変更できます）', '会计科目（可在设置中更改）', 'Accounts (change them in Settings)', '계정 과목(설정에서 변경 가능)', 'Tài khoản (đổi trong Cài đặt)'],
  ['売上高10%', '销售额10%', 'Sales 10%', '매출액 10%', 'Doanh thu 10%'],
  ['売上高8%', '销售额8%', 'Sales 8%', '매출액 8%', 'Doanh thu 8%'],
  ['設定を開く', '打开设置', 'Open settings', '설정 열기', 'Mở cài đặt'],
  ['CSVは複式仕訳（同一伝票番号で複数行）です。弥生会計・freee・マネーフォワード等へ取り込む際は、科目名と税区分のマッピングを会計ソフト側で確認してください。', 'CSV为复式分录（同一凭证号多行）。导入弥生会计、freee、Money Forward等时，请在会计软件中确认科目名称和税务类别的对应关系。', 'The CSV is double-entry (several rows per voucher number). When importing into Yayoi, freee, Money Forward and the like, check how account names and tax categories map in that software.', 'CSV는 복식 분개(같은 전표 번호로 여러 행)입니다. 야요이 회계·freee·머니포워드 등에 가져올 때는 계정명과 세금 구분의 매핑을 회계 소프트웨어에서 확인하세요.', 'CSV là bút toán kép (nhiều dòng cùng số chứng từ). Khi nhập vào Yayoi, freee, Money Forward…, hãy kiểm tra cách ánh xạ tên tài khoản và loại thuế trong phần mềm đó.'],
  ['仕訳プレビュー', '分录预览', 'Journal preview', '분개 미리보기', 'Xem trước bút toán'],
  ['会計ソフト取込用', '会计软件导入用', 'For import into accounting software', '회계 소프트웨어 가져오기용', 'Để nhập vào phần mềm kế toán'],
  ['汎用仕訳CSV（税区分付）', '通用分录CSV（含税务类别）', 'Generic journal CSV (with tax categories)', '범용 분개 CSV(세금 구분 포함)', 'CSV bút toán chung (có loại thuế)'],
  ['弥生会計インポート（Shift_JIS）', '弥生会计导入（Shift_JIS）', 'Yayoi Kaikei import (Shift_JIS)', '야요이 회계 가져오기(Shift_JIS)', 'Nhập vào Yayoi Kaikei (Shift_JIS)'],
  ['この月の請求・入金がありません', '本月没有请求和收款', 'No invoices or payments this month', '이 달의 청구·입금이 없습니다', 'Không có hóa đơn hay khoản thu trong tháng này'],
]);

i18nRuleRows([
  [/^消費税集計（(\d{4})\/(\d{2})）$/, '消费税汇总（$1/$2）', 'Consumption tax ($1/$2)', '소비세 집계($1/$2)', 'Tổng hợp thuế ($2/$1)'],
  [/^([\d,]+)行（先頭12行）$/, '$1 行（前12行）', '$1 rows (first 12)', '$1행(처음 12행)', '$1 dòng (12 dòng đầu)'],
  [/^10% ([\d,-]+)／8% ([\d,-]+)$/, null, '10% $1 / 8% $2', null, null],
  [/^税抜売上 ([\d,-]+)円$/, '税前销售 $1 日元', 'Net sales ¥$1', '세전 매출 $1엔', 'Doanh thu chưa thuế ¥$1'],
]);

/** An account name as the dictionary has it in the current language. */
function trAccount(name) {
  return (I18N[LANG] && I18N[LANG].get(name)) || name;
}

// Texts made of the derived vouchers' parts: the payment memo, the narrow preview cards.
i18nRows([['行', '行', 'rows', '행', 'dòng']]);
i18nRuleRows([
  [/^入金　(.*)$/, '收款　$1', 'Payment  $1', '입금　$1', 'Thu tiền  $1'],
  [/^借）(.+)　(¥[\d,-]+)$/, (a, m) => `借）${trAccount(a)}　${m}`, (a, m) => `Dr) ${trAccount(a)}  ${m}`, (a, m) => `차) ${trAccount(a)}　${m}`, (a, m) => `Nợ) ${trAccount(a)}  ${m}`],
  [/^貸）(.+)　(¥[\d,-]+)$/, (a, m) => `贷）${trAccount(a)}　${m}`, (a, m) => `Cr) ${trAccount(a)}  ${m}`, (a, m) => `대) ${trAccount(a)}　${m}`, (a, m) => `Có) ${trAccount(a)}  ${m}`],
]);
