// The quotation list: search, status filter, table with validity and totals.

const QUOTE_COLS = [['見積番号／発行日', '17%'], ['得意先／件名', '30%'], ['金額（税込）', '14%'],
  ['状態', '11%'], ['有効期限', '11%'], ['操作', '17%']];

/** The quotations the list shows with its current search and status, newest first. */
function filteredQuotes() {
  const { q, status } = listFilter('quotes');
  const names = customerNames();
  const hits = coll('quotes').filter((r) => r &&
    (status === 'all' || r.status === status) &&
    matchQ([r.no, r.subject, r.person, names.get(r.customerId) || ''].join(' '), q));
  return byDateDesc(hits);
}

/** The validity cell: red with "期限切れ" once the date has passed, whatever the status. */
function validityCell(due, todayIso) {
  const expired = !!due && String(due) < todayIso;
  return '<td' + (expired ? ' class="red"' : '') + '>' + esc(dsp(due)) +
    (expired ? '<div class="small">期限切れ</div>' : '') + '</td>';
}

function quoteRow(r, names, todayIso) {
  const t = docTotals(r);
  return docRow('openQuote', r.id,
    noDateCell(r.no, r.date) +
    custSubjectCell(names.get(r.customerId) || '', r.subject) +
    '<td class="num"><div class="strong">' + yen(t.total) + '</div><div class="muted">税抜 ' + yen(t.subtotal) + '</div></td>' +
    '<td>' + statusBadge(Q_STATUS, r.status) + '</td>' +
    validityCell(r.due, todayIso) +
    '<td class="row-acts">' + previewBtn('quote', r.id) + rowBtn('editQuote', r.id, 'i-edit', '編集') +
    rowBtn('dupQuote', r.id, 'i-copy', '複製') + rowBtn('delQuote', r.id, 'i-trash', '削除') + '</td>');
}

function quoteListHTML() {
  const list = filteredQuotes();
  const names = customerNames();
  const todayIso = today();
  return summedListTable('quotes', QUOTE_COLS, list, (r) => quoteRow(r, names, todayIso), (r) => docTotals(r).total,
    '該当する見積書がありません。<br>「新規見積書」から作成してください。');
}

function viewQuotes() {
  const head = pageHead('見積書', '作成・提出・受注管理',
    headBtn('定型テンプレート', 'openTplList', '', '', 'i-folder') +
    headBtn('一括PDF', 'exportListPDF', 'quotes', '', 'i-download') +
    headBtn('新規見積書', 'newQuote', '', 'primary', 'i-plus') +
    headBtn('CSV', 'exportCSV', 'quotes', '', 'i-download'));
  return listScreen(head, 'quotes', '見積番号・得意先・件名で検索', statusOptions(Q_STATUS), quoteListHTML(), '');
}
