// The tax accountant screen (税理士連携): the month's figures, the tax summary, the
// automatic account names and a preview of the journal file.

const TAX_PREVIEW_ROWS = 12;

function taxSummaryCard(month, s) {
  const [y, m] = month.split('-');
  const row = (label, net, tax, gross) => `<tr><td>${esc(label)}</td><td class="num">${yen(net)}</td>` +
    `<td class="num">${tax == null ? '—' : yen(tax)}</td><td class="num">${yen(gross)}</td></tr>`;
  return `<div class="card pad"><div class="card-title">消費税集計（${esc(y)}/${esc(m)}）<span class="muted small">請求書ベース</span></div>` +
    '<table class="list-table"><thead><tr><th>区分</th><th>税抜売上</th><th>消費税</th><th>税込</th></tr></thead><tbody>' +
    row('課税売上 10%', s.s10, s.t10, s.s10 + s.t10) + row('課税売上 8%（軽減）', s.s8, s.t8, s.s8 + s.t8) +
    row('非課税・不課税', s.s0, null, s.s0) +
    `</tbody><tfoot><tr class="sum-row"><td>合計</td><td class="num">${yen(s.net)}</td><td class="num">${yen(s.taxTotal)}</td>` +
    `<td class="num strong">${yen(s.tot)}</td></tr></tfoot></table></div>`;
}

function taxAccountsCard() {
  const a = accountOf();
  const pair = (label, value) => `<div class="acc-pair"><span>${esc(label)}</span><span>→</span><span class="strong">${esc(value)}</span></div>`;
  return '<div class="card pad"><div class="card-title">勘定科目（設定で変更できます）</div>' +
    pair('売掛金', a.ar) + pair('普通預金', a.bank) + pair('売上高10%', a.sales10) + pair('売上高8%', a.sales8) +
    pair('仮受消費税', a.tax10 + '／' + a.tax8) +
    `<div style="margin:10px 0">${headBtn('設定を開く', 'goto', 'settings', 'sm', 'i-gear')}</div>` +
    '<p class="muted small">CSVは複式仕訳（同一伝票番号で複数行）です。弥生会計・freee・マネーフォワード等へ取り込む際は、科目名と税区分のマッピングを会計ソフト側で確認してください。</p>' +
    '<div class="strong" style="margin-top:12px">会計ソフト取込用</div><div style="display:flex;flex-wrap:wrap;gap:8px;margin-top:6px">' +
    headBtn('汎用仕訳CSV（税区分付）', 'taxGenericCSV', '', 'sm', 'i-download') +
    headBtn('弥生会計インポート（Shift_JIS）', 'taxYayoiCSV', '', 'sm', 'i-download') + '</div></div>';
}

function taxPreviewCard(rows) {
  const amount = (v) => (v === '' ? '' : yen(v));
  const shown = rows.slice(0, TAX_PREVIEW_ROWS);
  const body = !rows.length
    ? '<div class="list-empty">この月の請求・入金がありません</div>'
    : '<div class="scroll-x wide-only"><table class="list-table"><thead><tr><th>伝票</th><th>日付</th><th>借方科目</th><th>借方金額</th>' +
      '<th>貸方科目</th><th>貸方金額</th><th>摘要</th></tr></thead><tbody>' +
      shown.map((e) => `<tr><td>${esc(e.v)}</td><td>${esc(yenDate(e.date))}</td><td>${esc(e.dr)}</td><td class="num">${amount(e.drAmt)}</td>` +
        `<td>${esc(e.cr)}</td><td class="num">${amount(e.crAmt)}</td><td class="ellip">${esc(e.memo)}</td></tr>`).join('') +
      '</tbody></table></div><div class="narrow-only">' +
      shown.map((e) => `<div class="tax-row-card"><div class="strong">${esc(e.v)}　${esc(yenDate(e.date))}</div>` +
        (e.dr ? `<div>借）${esc(e.dr)}　${yen(e.drAmt)}</div>` : '') + (e.cr ? `<div>貸）${esc(e.cr)}　${yen(e.crAmt)}</div>` : '') +
        `<div class="muted small">${esc(e.memo)}</div></div>`).join('') + '</div>';
  return `<div class="card pad"><div class="card-title">仕訳プレビュー<span class="muted small">${num(rows.length)}行（先頭12行）</span></div>${body}</div>`;
}

function taxBodyHTML() {
  const month = taxMonthSel();
  const recs = taxMonthRecords(month);
  const s = taxStats(month, recs);
  const rows = taxEntries(month, recs);
  return '<div class="stat-grid">' +
    statCard('対象月 請求額', num(s.tot), '円', `${num(s.invoices.length)}件`, '') +
    statCard('消費税（仮受）', num(s.taxTotal), '円', `10% ${num(s.t10)}／8% ${num(s.t8)}`, 'k2') +
    statCard('入金額', num(s.paid), '円', `${num(s.payCount)}件`, 'k3') +
    statCard('仕訳行数', num(rows.length), '行', `税抜売上 ${num(s.net)}円`, 'k4') + '</div>' +
    `<div class="two-cards">${taxSummaryCard(month, s)}${taxAccountsCard()}</div>` + taxPreviewCard(rows);
}

function viewTax() {
  // The month input keeps its value in the filters of the list it redraws.
  const f = (FILTERS.tax = FILTERS.tax || {});
  if (f.month !== undefined) TAX_MONTH = f.month;
  const acts = `<input type="month" class="month-input" data-filter="month" data-list="tax" value="${esc(taxMonthSel())}">` +
    headBtn('仕訳帳CSV', 'taxJournalCSV', '', '', 'i-download') + headBtn('消費税集計CSV', 'taxSummaryCSV', '', '', 'i-download') +
    headBtn('得意先別売上CSV', 'taxCustomerCSV', '', '', 'i-download');
  return pageHead('税理士連携', '月次仕訳・消費税集計（税理士事務所へ提出できます）', acts) +
    `<div id="list-tax">${taxBodyHTML()}</div>`;
}

/** The redraw of the month input: the chosen month, or the current one when emptied. */
function taxListHTML() {
  TAX_MONTH = (FILTERS.tax && FILTERS.tax.month) || '';
  return taxBodyHTML();
}
