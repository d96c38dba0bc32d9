// The delivery-note list: search, status filter, table with the delivery date.

const DELIVERY_COLS = [['納品番号／納品日', '17%'], ['得意先／件名', '37%'], ['合計金額', '15%'],
  ['状態', '10%'], ['操作', '21%']];

/** The delivery notes the list shows with its current search and status, by issue date. */
function filteredDeliveries() {
  const { q, status } = listFilter('deliveries');
  const names = customerNames();
  const hits = coll('deliveries').filter((r) => r &&
    (status === 'all' || r.status === status) &&
    matchQ([r.no, r.subject, names.get(r.customerId) || ''].join(' '), q));
  return byDateDesc(hits);
}

function deliveryRow(r, names) {
  return docRow('openDelivery', r.id,
    noDateCell(r.no, r.due || r.date) +
    custSubjectCell(names.get(r.customerId) || '', r.subject) +
    '<td class="num strong">' + yen(docTotals(r).total) + '</td>' +
    '<td>' + statusBadge(D_STATUS, r.status) + '</td>' +
    '<td class="row-acts">' + previewBtn('delivery', r.id) + rowBtn('dupDelivery', r.id, 'i-copy', '複製') +
    rowBtn('editDelivery', r.id, 'i-edit', '編集') + rowBtn('delDelivery', r.id, 'i-trash', '削除') + '</td>');
}

function deliveryListHTML() {
  const list = filteredDeliveries();
  const names = customerNames();
  return summedListTable('deliveries', DELIVERY_COLS, list, (r) => deliveryRow(r, names), (r) => docTotals(r).total,
    '納品書がありません。「新規納品書」から作成してください。');
}

function viewDeliveries() {
  const head = pageHead('納品書', '納品・受領確認（納品書は現物の引き渡しに使用）',
    headBtn('一括PDF', 'exportListPDF', 'deliveries', '', 'i-download') +
    headBtn('新規納品書', 'newDelivery', '', 'primary', 'i-plus') +
    headBtn('CSV', 'exportCSV', 'deliveries', '', 'i-download'));
  const note = '<p class="list-note">※ 納品書は「商品の引き渡しを証明する書類」です。金額は参考表示で、請求は請求書で行います。<br>' +
    '※ 請求書の画面から「納品書を作成」すると、明細をそのまま引き継げます。</p>';
  return listScreen(head, 'deliveries', '納品番号・得意先・件名で検索', statusOptions(D_STATUS), deliveryListHTML(), note);
}
