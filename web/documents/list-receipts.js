// The receipt list: search, table with the revenue-stamp badge.

const RECEIPT_COLS = [['領収番号／発行日', '17%'], ['宛名', '26%'], ['金額', '14%'],
  ['支払方法', '11%'], ['但し書き', '16%'], ['操作', '16%']];

/** The receipts the list shows with its current search, newest first. */
function filteredReceipts() {
  const { q } = listFilter('receipts');
  const hits = coll('receipts').filter((r) => r && matchQ([r.no, r.payer, r.forWhat, r.method].join(' '), q));
  return byDateDesc(hits);
}

function receiptRow(r) {
  const amount = parseNum(r.amount);
  const stamp = receiptTax(amount).net >= STAMP_NET_FROM;
  return docRow('openReceipt', r.id,
    noDateCell(r.no, r.date) +
    '<td><span class="strong">' + esc(r.payer || '') + '</span> <span class="muted small">' + esc(r.honor || '') + '</span></td>' +
    '<td class="num strong">' + yen(amount) + '</td>' +
    '<td>' + esc(r.method || '') + '</td>' +
    '<td>' + esc(r.forWhat || '') + (stamp ? ' <span class="badge b-red">印紙</span>' : '') + '</td>' +
    '<td class="row-acts">' + previewBtn('receipt', r.id) + rowBtn('editReceipt', r.id, 'i-edit', '編集') +
    rowBtn('delReceipt', r.id, 'i-trash', '削除') + '</td>');
}

function receiptListHTML() {
  const list = filteredReceipts();
  return summedListTable('receipts', RECEIPT_COLS, list, receiptRow, (r) => parseNum(r.amount),
    '領収書がありません。「新規領収書」から作成してください。');
}

function viewReceipts() {
  const head = pageHead('領収書', '発行・控え管理（税抜5万円以上は収入印紙の確認を）',
    headBtn('新規領収書', 'newReceipt', '', 'primary', 'i-plus') +
    headBtn('CSV', 'exportCSV', 'receipts', '', 'i-download'));
  const note = '<p class="list-note">※ 領収書は金額（税込）が5万円以上となりる場合に収入印紙の貼付が必要です（現金領収・領収書）。' +
    '振込の場合は銀行の振込明細が領収書代わりになるため、二重発行に注意してください。</p>';
  return listScreen(head, 'receipts', '領収番号・宛名・但し書きで検索', null, receiptListHTML(), note);
}
