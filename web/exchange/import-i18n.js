// Texts of the import of old PDF and Excel documents. Rows: [ja, zh, en, ko, vi].

i18nRows([
  ['ファイル取込', '文件导入', 'Import files', '파일 가져오기', 'Nhập tệp'],
  ['PDF・Excelの内容を確認してください。このまま保存すると、このシステムの見積書／請求書として帳票一覧に保存され、チェックした商品は商品マスタにも追加されます。',
    '请确认PDF・Excel的内容。保存后将作为本系统的报价单／请求书保存到单据列表，勾选的商品也会添加到商品主数据。',
    'Check what was read from the PDF and Excel files. Saving stores them as quotations or invoices of this system, and adds the ticked products to the product master.',
    'PDF・Excel 내용을 확인하세요. 저장하면 이 시스템의 견적서／청구서로 서류 목록에 저장되고, 체크한 상품은 상품 마스터에도 추가됩니다.',
    'Hãy kiểm tra nội dung PDF・Excel. Khi lưu, chúng được lưu thành báo giá／hóa đơn của hệ thống này, và sản phẩm đã đánh dấu được thêm vào danh mục sản phẩm.'],
  ['画像（スキャン）PDFのため文字を読み取れませんでした。テキスト形式のPDFかExcelをご利用ください。',
    '这是图像（扫描）PDF，无法读取文字。请使用文本格式的PDF或Excel。',
    'This PDF is a scanned image, so no text could be read. Use a PDF with text, or an Excel file.',
    '이미지(스캔) PDF라서 문자를 읽을 수 없습니다. 텍스트 형식의 PDF나 Excel을 이용해 주세요.',
    'PDF này là ảnh quét nên không đọc được chữ. Hãy dùng PDF dạng văn bản hoặc Excel.'],
  ['明細行を自動判定できませんでした。表の形式によっては読み取れない場合があります。',
    '无法自动识别明细行。根据表格格式，有时无法读取。',
    'No line table was recognised. Some table layouts cannot be read.',
    '명세 행을 자동으로 판정할 수 없습니다. 표 형식에 따라 읽을 수 없는 경우가 있습니다.',
    'Không nhận ra bảng chi tiết. Một số kiểu bảng không đọc được.'],
  ['この帳票は保存できません。', '此单据无法保存。', 'This document cannot be saved.', '이 서류는 저장할 수 없습니다.', 'Không thể lưu chứng từ này.'],
  ['このファイルを保存する', '保存此文件', 'Save this file', '이 파일 저장', 'Lưu tệp này'],
  ['見積書として保存', '保存为报价单', 'Save as quotation', '견적서로 저장', 'Lưu thành báo giá'],
  ['請求書として保存', '保存为请求书', 'Save as invoice', '청구서로 저장', 'Lưu thành hóa đơn'],
  ['保存しない', '不保存', 'Do not save', '저장하지 않음', 'Không lưu'],
  ['件名（任意）', '主题（可选）', 'Subject (optional)', '건명(선택)', 'Tiêu đề (không bắt buộc)'],
  ['登録済みの似た得意先：', '已登记的相似客户：', 'A similar customer on file:', '등록된 비슷한 거래처:', 'Khách hàng tương tự đã có:'],
  ['この得意先にする', '使用此客户', 'Use this customer', '이 거래처로 하기', 'Dùng khách hàng này'],
  ['請求書として保存するとき、日付の日に入金済みとして登録する', '保存为请求书时，按日期登记为已收款',
    'When saved as an invoice, record it as paid on its date', '청구서로 저장할 때 날짜에 입금 완료로 등록', 'Khi lưu thành hóa đơn, ghi nhận đã thanh toán vào ngày của nó'],
  ['商品マスタに追加', '添加到商品主数据', 'Add to the product master', '상품 마스터에 추가', 'Thêm vào danh mục sản phẩm'],
  ['既存', '已有', 'On file', '기존', 'Đã có'],
  ['税率 %', '税率 %', 'Tax %', '세율 %', 'Thuế %'],
  ['前へ', '上一页', 'Previous', '이전', 'Trước'],
  ['次へ', '下一页', 'Next', '다음', 'Tiếp'],
  ['追加する', '添加', 'Add', '추가하기', 'Thêm'],
]);

i18nRuleRows([
  [/^(\d+(?:\.\d+)?)%（要確認）$/, '$1%（需确认）', '$1% (check)', '$1%(확인 필요)', '$1% (cần kiểm tra)'],
  [/^(\d+) \/ (\d+) ページ$/, '第 $1 / $2 页', 'Page $1 of $2', '$1 / $2 페이지', 'Trang $1 / $2'],
  [/^合計 ([\d,]+) 件を読み取りました。チェックした商品は「商品マスタ」へ追加されます。$/,
    '共读取 $1 条。勾选的商品将添加到「商品主数据」。', '$1 lines read in all. Ticked products are added to the product master.',
    '총 $1건을 읽었습니다. 체크한 상품은 「상품 마스터」에 추가됩니다.', 'Đã đọc tổng cộng $1 dòng. Sản phẩm đã đánh dấu được thêm vào danh mục sản phẩm.'],
  [/^値引き「(.*)」を割り当てる明細がありません$/, '折扣「$1」没有可分配的明细', 'The discount "$1" has no line above it to belong to',
    '할인 「$1」을 배정할 명세가 없습니다', 'Khoản giảm giá "$1" không có dòng nào để gắn vào'],
  [/^ファイルを読み取っています（(\d+)件）$/, '正在读取文件（$1 个）', 'Reading $1 files', '파일을 읽는 중입니다($1개)', 'Đang đọc $1 tệp'],
  [/^読み取れませんでした：(.+)$/, '无法读取：$1', 'Could not read: $1', '읽을 수 없습니다: $1', 'Không đọc được: $1'],
  [/^ファイルが大きすぎます（上限 (\d+)MB）：(.+)$/, '文件过大（上限 $1MB）：$2', 'File too large (limit $1 MB): $2', '파일이 너무 큽니다(상한 $1MB): $2', 'Tệp quá lớn (giới hạn $1 MB): $2'],
  [/^ページが多すぎます（上限 (\d+)ページ）：(.+)$/, '页数过多（上限 $1 页）：$2', 'Too many pages (limit $1): $2', '페이지가 너무 많습니다(상한 $1페이지): $2', 'Quá nhiều trang (giới hạn $1): $2'],
  [/^行が多すぎます（上限 (\d+)行）：(.+)$/, '行数过多（上限 $1 行）：$2', 'Too many rows (limit $1): $2', '행이 너무 많습니다(상한 $1행): $2', 'Quá nhiều dòng (giới hạn $1): $2'],
  [/^一度に取り込めるのは(\d+)ファイルまでです$/, '一次最多可导入 $1 个文件', 'At most $1 files can be imported at once', '한 번에 $1개 파일까지 가져올 수 있습니다', 'Mỗi lần chỉ nhập tối đa $1 tệp'],
  [/^PDFの解析に失敗しました：(.+)$/, 'PDF解析失败：$1', 'Reading the files failed: $1', 'PDF 해석에 실패했습니다: $1', 'Đọc tệp thất bại: $1'],
  [/^請求書の日付を入力してください（古い請求書が今月分にならないように）：(.+)$/, '请输入请求书的日期（以免旧请求书算入本月）：$1',
    'Enter the invoice date, so that an old invoice does not count as this month\'s: $1', '청구서 날짜를 입력하세요(오래된 청구서가 이번 달 분이 되지 않도록): $1',
    'Hãy nhập ngày hóa đơn (để hóa đơn cũ không tính vào tháng này): $1'],
  [/^税率を10%・8%・0%から選んでください：(.+)$/, '请从10%・8%・0%中选择税率：$1', 'Choose a tax rate of 10 %, 8 % or 0 %: $1',
    '세율을 10%・8%・0% 중에서 선택하세요: $1', 'Hãy chọn thuế suất 10%, 8% hoặc 0%: $1'],
]);

// Ahead of the shared "…を保存しました" rule, which would leave the counted words in Japanese.
{
  const re = /^商品マスタ ([\d,]+)件／帳票 ([\d,]+)件を保存しました$/;
  const repl = { zh: '已保存商品主数据 $1 条／单据 $2 份', en: 'Saved $1 products and $2 documents', ko: '상품 마스터 $1건／서류 $2건을 저장했습니다',
    vi: 'Đã lưu $1 sản phẩm và $2 chứng từ' };
  for (const [lang, text] of Object.entries(repl)) I18N_RULES[/** @type {'en'} */ (lang)].unshift([re, text]);
}

i18nToasts({
  'PDFエンジンを読み込めませんでした': { zh: '无法加载PDF引擎', en: 'The PDF reader could not be loaded', ko: 'PDF 엔진을 불러올 수 없습니다', vi: 'Không tải được trình đọc PDF' },
  '取り込めるファイル（PDF・Excel・CSV）がありません': { zh: '没有可导入的文件（PDF・Excel・CSV）', en: 'No file to import (PDF, Excel or CSV)', ko: '가져올 수 있는 파일(PDF・Excel・CSV)이 없습니다', vi: 'Không có tệp để nhập (PDF, Excel, CSV)' },
});
