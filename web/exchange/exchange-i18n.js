// Texts of the CSV exports, the merge of another device's data and the data
// diagnosis. Rows: [ja, zh, en, ko, vi].

i18nRows([
  ['統合の取り消し', '撤销合并', 'Undo merge', '통합 취소', 'Hoàn tác hợp nhất'],
  ['統合前に戻す', '恢复到合并前', 'Restore the data from before', '통합 전으로 되돌리기', 'Khôi phục về trước khi hợp nhất'],
  ['データ診断', '数据诊断', 'Data check', '데이터 진단', 'Kiểm tra dữ liệu'],
  ['整合性チェック：問題なし', '一致性检查：没有问题', 'Consistency check: no problems', '정합성 검사: 문제 없음', 'Kiểm tra nhất quán: không có vấn đề'],
]);

i18nRuleRows([
  [/^統合前（(.+)）のデータに戻します。統合で追加されたデータは削除されます。$/, '将恢复到合并前（$1）的数据。合并时添加的数据将被删除。', 'The data from before the merge ($1) comes back. Records added by the merge are removed.', '통합 전($1) 데이터로 되돌립니다. 통합으로 추가된 데이터는 삭제됩니다.', 'Dữ liệu trước khi hợp nhất ($1) sẽ được khôi phục. Bản ghi thêm khi hợp nhất sẽ bị xóa.'],
  [/^保存 ([\d,]+)KB　／　最終更新 (.+)$/, '已保存 $1KB　／　最后更新 $2', 'Stored $1 KB / last change $2', '저장 $1KB　／　최종 갱신 $2', 'Đã lưu $1 KB / cập nhật lần cuối $2'],
  [/^入金 ([\d,]+)　／　未消込 ([\d,]+)　／　納品 ([\d,]+)$/, '收款 $1　／　未核销 $2　／　交货 $3', 'Payments $1 / unmatched $2 / deliveries $3', '입금 $1　／　미대사 $2　／　납품 $3', 'Thu tiền $1 / chưa đối chiếu $2 / giao hàng $3'],
  [/^・重複ID ([\d,]+)件$/, '・重复ID $1 条', '• Repeated ids: $1', '・중복 ID $1건', '• ID trùng: $1'],
  [/^・請求書が見つからない入金 ([\d,]+)件$/, '・找不到请求书的收款 $1 条', '• Payments without their invoice: $1', '・청구서를 찾을 수 없는 입금 $1건', '• Khoản thu không có hóa đơn: $1'],
  [/^・得意先が見つからない請求書 ([\d,]+)件$/, '・找不到客户的请求书 $1 条', '• Invoices without their customer: $1', '・거래처를 찾을 수 없는 청구서 $1건', '• Hóa đơn không có khách hàng: $1'],
  [/^統合しました：追加 ([\d,]+)件／重複 ([\d,]+)件は端末側を優先$/, '已合并：新增 $1 条／重复 $2 条以本设备为准', 'Merged: $1 added / $2 duplicates kept as on this device', '통합했습니다: 추가 $1건 / 중복 $2건은 이 단말 우선', 'Đã hợp nhất: thêm $1 / $2 trùng giữ theo thiết bị này'],
  [/^Shift_JISで書けない文字があります：(.+)（(.+)）$/, '有无法用Shift_JIS写出的字符：$1（$2）', 'Some characters cannot be written in Shift_JIS: $1 ($2)', 'Shift_JIS로 쓸 수 없는 문자가 있습니다: $1 ($2)', 'Có ký tự không ghi được bằng Shift_JIS: $1 ($2)'],
  [/^Shift_JISで書けない文字があります：([^（]+)$/, '有无法用Shift_JIS写出的字符：$1', 'Some characters cannot be written in Shift_JIS: $1', 'Shift_JIS로 쓸 수 없는 문자가 있습니다: $1', 'Có ký tự không ghi được bằng Shift_JIS: $1'],
  [/^番号が重複している書類があります：(.+)$/, '有编号重复的单据：$1', 'Documents with a number already in use: $1', '번호가 중복된 서류가 있습니다: $1', 'Có chứng từ trùng số: $1'],
]);

i18nToasts({
  'CSVを書き出しました（Excelで開けます）': { zh: '已导出CSV（可用Excel打开）', en: 'CSV exported (open in Excel)', ko: 'CSV를 내보냈습니다(Excel에서 열 수 있습니다)', vi: 'Đã xuất CSV (mở được bằng Excel)' },
  'バックアップJSONの形式ではありません': { zh: '不是备份JSON的格式', en: 'This is not a backup JSON file', ko: '백업 JSON 형식이 아닙니다', vi: 'Không phải tệp JSON sao lưu' },
  'JSONを読み込めませんでした': { zh: '无法读取JSON', en: 'Could not read the JSON file', ko: 'JSON을 읽을 수 없습니다', vi: 'Không đọc được tệp JSON' },
  '統合前のデータを保存できないため、統合を中止しました': { zh: '无法保存合并前的数据，已中止合并', en: 'The data could not be copied first, so nothing was merged', ko: '통합 전 데이터를 저장할 수 없어 통합을 중지했습니다', vi: 'Không lưu được bản sao trước khi hợp nhất nên đã dừng' },
  '取り消せるデータがありません': { zh: '没有可撤销的数据', en: 'Nothing to undo', ko: '취소할 데이터가 없습니다', vi: 'Không có gì để hoàn tác' },
  '統合前に戻しました': { zh: '已恢复到合并前', en: 'Restored the data from before the merge', ko: '통합 전으로 되돌렸습니다', vi: 'Đã khôi phục về trước khi hợp nhất' },
  '復元に失敗しました': { zh: '恢复失败', en: 'Restore failed', ko: '복원에 실패했습니다', vi: 'Khôi phục thất bại' },
});
