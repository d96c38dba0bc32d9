// The invoice list: search, payment-state filter, table with the unpaid rest and ageing.

const INVOICE_COLS = [['請求番号／発行日', '16%'], ['得意先／件名', '26%'], ['請求額', '13%'],
  ['未入金', '13%'], ['状態', '11%'], ['操作', '21%']];

/**
 * The invoices the list shows with its current search and derived payment state,
 * newest first, each with its paid sum.
 * @returns {{inv: any, paid: number}[]}
 */
function filteredInvoiceRows() {
  const { q, status } = listFilter('invoices');
  const names = customerNames();
  const paidMap = paidByInvoice();
  const hits = [];
  for (const inv of coll('invoices')) {
    if (!inv || (q && !matchQ([inv.no, inv.subject, names.get(inv.customerId) || ''].join(' '), q))) continue;
    const paid = paidMap.get(inv.id) || 0;
    if (status !== 'all' && invoiceStatus(inv, paid) !== status) continue;
    hits.push({ inv, paid, date: inv.date });
  }
  return byDateDesc(hits);
}

/** The invoices the list shows with its current search and payment state, newest first. */
function filteredInvoices() {
  return filteredInvoiceRows().map((h) => h.inv);
}

/**
 * The unpaid rest: red while open, with "支払期限超過" once the due date has passed;
 * money paid beyond the total shows as overpaid.
 */
function restCell(rest, due, todayIso, over) {
  const overdue = rest > 0 && !!due && String(due) < todayIso;
  return '<td class="num ' + (rest > 0 ? 'red' : 'muted') + '"><div class="strong">' + yen(rest) + '</div>' +
    (overdue ? '<div class="small">支払期限超過</div>' : '') +
    (over > 0 ? '<div class="small">過入金 ' + yen(over) + '</div>' : '') + '</td>';
}

/** Payment state and, under it, the ageing badge while a rest is open. */
function invoiceBadges(inv, paid) {
  const age = agingInfo(inv, paid);
  return statusBadge(I_STATUS, invoiceStatus(inv, paid)) +
    (age ? '<div><span class="badge ' + age.cls + '">' + esc(age.label) + '</span></div>' : '');
}

function invoiceRow(inv, paid, name, todayIso) {
  const total = docTotals(inv).total;
  const rest = invoiceRest(inv, paid);
  return docRow('openInvoice', inv.id,
    noDateCell(inv.no, inv.date) +
    custSubjectCell(name, inv.subject) +
    '<td class="num strong">' + yen(total) + '</td>' +
    restCell(rest, inv.due, todayIso, paid - total) +
    '<td>' + invoiceBadges(inv, paid) + '</td>' +
    '<td class="row-acts">' +
    (rest > 0 ? '<button type="button" class="btn sm" data-act="addPayment" data-id="' + esc(inv.id) + '">入金登録</button>' : '') +
    previewBtn('invoice', inv.id) + rowBtn('dupInvoice', inv.id, 'i-copy', '複製') +
    rowBtn('editInvoice', inv.id, 'i-edit', '編集') + rowBtn('delInvoice', inv.id, 'i-trash', '削除') + '</td>');
}

function invoiceListHTML() {
  const names = customerNames();
  const todayIso = today();
  const hits = filteredInvoiceRows();
  const drawn = hits.slice(0, listRowLimit('invoices'));
  const rows = drawn.map((h) => invoiceRow(h.inv, h.paid, names.get(h.inv.customerId) || '', todayIso));
  return listTable(INVOICE_COLS, rows, '',
    '請求書がありません。「新規請求書」または見積書からの変換で作成できます。',
    moreRowsLine('invoices', hits.length, drawn.length));
}

function viewInvoices() {
  const head = pageHead('請求書', '請求・入金管理',
    headBtn('一括PDF', 'exportListPDF', 'invoices', '', 'i-download') +
    headBtn('新規請求書', 'newInvoice', '', 'primary', 'i-plus') +
    headBtn('CSV', 'exportCSV', 'invoices', '', 'i-download'));
  return listScreen(head, 'invoices', '請求番号・得意先・件名で検索', statusOptions(I_STATUS), invoiceListHTML(), '');
}
