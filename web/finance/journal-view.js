// The journal screen (仕訳帳): every voucher of the chosen month, or of all months,
// one table row per voucher line. All months of years of work are many thousand
// vouchers, so the table draws its first vouchers with the "show more" line.

/** The journal's month filter as the month input gives it; empty for all months. */
var JRN_MONTH = '';

function setJrMonth(month) {
  JRN_MONTH = String(month || '');
  (FILTERS.journal = FILTERS.journal || {}).month = JRN_MONTH;
  delete FILTERS.journal.shown;
  refreshList('journal');
}

function journalLineCells(l) {
  const dr = parseNum(l.dr);
  const cr = parseNum(l.cr);
  return `<td>${dr ? esc(l.name) : ''}</td><td class="num">${dr ? yen(dr) : ''}</td>` +
    `<td>${cr ? esc(l.name) : ''}</td><td class="num">${cr ? yen(cr) : ''}</td>` +
    `<td><span class="muted small">${esc(l.tax || '対象外')}</span></td>`;
}

function journalActions(v) {
  if (v.source === 'auto') return '<span class="muted small">自動</span>';
  return '<div class="row-acts">' + rowBtn('editJournal', v.id, 'i-edit', '編集') +
    rowBtn('delJournal', v.id, 'i-trash', '削除') + '</div>';
}

/** The table rows of one voucher: the head cells span all its lines. */
function journalVoucherRows(v) {
  const lines = voucherLines(v);
  const shown = lines.length ? lines : [{ name: '', dr: 0, cr: 0, tax: '' }];
  const span = shown.length > 1 ? ` rowspan="${shown.length}"` : '';
  return shown.map((l, i) => '<tr>' + (i === 0
    ? `<td${span}><div class="strong">${esc(v.voucher)}</div><div class="muted small">${esc(v.memo || '')}</div></td>` +
      `<td${span}>${esc(yenDate(v.date))}</td>`
    : '') + journalLineCells(l) + (i === 0 ? `<td${span}>${journalActions(v)}</td>` : '') + '</tr>').join('');
}

function journalTableHTML() {
  const month = (FILTERS.journal && FILTERS.journal.month) || '';
  JRN_MONTH = month;
  // Only the vouchers drawn are built; the others are counted.
  const list = voucherEntries(month);
  if (!list.length) return '<div class="card list-empty">仕訳がありません</div>';
  const ctx = voucherContext();
  const drawn = list.slice(0, listRowLimit('journal')).map((e) => voucherOf(e, ctx));
  const head = ['伝票', '日付', '借方科目', '借方', '貸方科目', '貸方', '税区分', '操作'];
  return '<div class="card list-card scroll-x"><table class="list-table jr-table" style="min-width:680px"><thead><tr>' +
    head.map((h) => `<th>${esc(h)}</th>`).join('') + '</tr></thead><tbody>' +
    drawn.map(journalVoucherRows).join('') + '</tbody></table></div>' +
    moreRowsLine('journal', list.length, drawn.length);
}

function viewJournal() {
  const month = (FILTERS.journal && FILTERS.journal.month) || '';
  const acts = `<input type="month" class="month-input" data-filter="month" data-list="journal" value="${esc(month)}">` +
    headBtn('新規仕訳', 'openJournal', '', 'primary', 'i-plus');
  return pageHead('仕訳帳', '見積・請求・入金から自動起票。手入力の仕訳も登録できます', acts) +
    '<div id="list-journal">' + journalTableHTML() + '</div>';
}
