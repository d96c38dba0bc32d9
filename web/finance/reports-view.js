// The reports screen (レポート): lifetime figures, the period block with sales and
// payments per customer and the per-invoice reconciliation, twelve months, categories,
// overdue invoices, gross profit, customers and equipment.

const RECON_SHOWN = 60;

function applyReportPeriod() {
  const from = ($('#rptFrom') || {}).value || '';
  const to = ($('#rptTo') || {}).value || '';
  if (from && to && from > to) {
    toast('開始月は終了月より前にしてください', 'err');
    return;
  }
  Object.assign((FILTERS.reports = FILTERS.reports || {}), { from, to });
  delete (FILTERS.reportCust || {}).shown; // another period starts again from its first rows
  const y = window.scrollY;
  render();
  setTimeout(() => window.scrollTo(0, y), 30);
}

const restCls = (v) => (v > 0 ? 'num red' : 'num green');

/**
 * The period's sales per customer: the first rows of the list with the line for the
 * rest, and the sum row over every customer of the period, not only the drawn ones.
 */
function reportCustomerTable(rows, p) {
  const title = `<h3 class="rpt-sub">得意先別売上（${esc(p.from)} 〜 ${esc(p.to)}）</h3>`;
  if (!rows.length) return title + '<div class="list-empty">この期間の請求はありません</div>';
  let count = 0;
  let total = 0;
  let paid = 0;
  for (const r of rows) {
    count += r.count;
    total += r.total;
    paid += r.paid;
  }
  const drawn = rows.slice(0, listRowLimit('reportCust'));
  const body = drawn.map((r) => `<tr><td>${esc(r.name)}</td><td class="num">${num(r.count)}</td><td class="num">${yen(r.total)}</td>` +
    `<td class="num">${yen(r.paid)}</td><td class="${restCls(r.total - r.paid)}">${yen(Math.max(0, r.total - r.paid))}</td></tr>`).join('');
  return title + '<div class="scroll-x"><table class="list-table"><thead><tr><th>得意先</th><th>件数</th><th>請求額</th><th>入金済</th><th>未入金</th></tr></thead>' +
    `<tbody>${body}</tbody><tfoot><tr class="sum-row"><td>合計</td><td class="num">${num(count)}</td><td class="num">${yen(total)}</td>` +
    `<td class="num">${yen(paid)}</td><td class="num">${yen(Math.max(0, total - paid))}</td></tr></tfoot></table></div>` +
    moreRowsLine('reportCust', rows.length, drawn.length);
}

/** The customer table of the period alone, as "さらに表示" redraws it. */
function reportCustListHTML(figures) {
  const p = reportPeriod();
  return reportCustomerTable(reportCustomerRows(p, figures), p);
}

function reportReconTable(rows) {
  const shown = rows.slice(0, RECON_SHOWN);
  const title = `<h3 class="rpt-sub">入金対賬表（請求書単位・表示 ${num(shown.length)}／全 ${num(rows.length)}件）</h3>`;
  if (!rows.length) return title + '<div class="list-empty">この期間の請求はありません</div>';
  let total = 0;
  let paid = 0;
  for (const r of rows) {
    total += r.total;
    paid += r.paid;
  }
  const body = shown.map((r) => docRow('openInvoice', r.inv.id,
    `<td><div class="strong">${esc(r.inv.no)}</div><div class="muted small">${esc(dsp(r.inv.date))}</div></td><td>${esc(r.name)}</td>` +
    `<td class="num">${yen(r.total)}</td><td class="num">${yen(r.paid)}</td><td class="${r.rest > 0 ? 'num red' : 'num'}">${yen(r.rest)}</td>` +
    `<td>${statusBadge(I_STATUS, invoiceStatus(r.inv, r.paid, r.total))}</td>`)).join('');
  return title + '<div class="scroll-x rpt-recon rpt-lazy"><table class="list-table"><thead><tr><th>請求番号</th><th>得意先</th><th>請求額</th><th>入金済</th><th>残</th><th>状態</th></tr></thead>' +
    `<tbody>${body}</tbody><tfoot><tr class="sum-row"><td colspan="2">合計</td><td class="num">${yen(total)}</td>` +
    `<td class="num">${yen(paid)}</td><td class="num">${yen(Math.max(0, total - paid))}</td><td></td></tr></tfoot></table></div>`;
}

function reportBlockHTML(figures, customers) {
  const p = reportPeriod();
  const names = customers || customerNames();
  const f = FILTERS.reports || {};
  const toolbar = '<div class="toolbar rpt-period"><span>期間</span>' +
    `<input type="month" id="rptFrom" class="month-input" value="${esc(f.from || p.from)}"><span>〜</span>` +
    `<input type="month" id="rptTo" class="month-input" value="${esc(f.to || p.to)}">` +
    headBtn('集計する', 'applyReportPeriod', '', 'primary') + headBtn('得意先集計CSV', 'exportCSV', 'reportCust', '', 'i-download') +
    headBtn('入金対賬CSV', 'exportCSV', 'reportRecon', '', 'i-download') + '</div>';
  return '<div class="card pad"><div class="card-title">期間別 得意先売上・入金対賬' +
    '<span class="muted small">請求書の発行日で集計（入金は請求書ごとの入金済合計）</span></div>' + toolbar +
    '<div id="list-reportCust">' + reportCustomerTable(reportCustomerRows(p, figures, names), p) + '</div>' +
    reportReconTable(reportReconRows(p, figures, names)) + '</div>';
}

/** A bar of a share of the scale (at least 1 % when drawn). */
function bar(value, scale, cls) {
  if (!(value > 0)) return '';
  return `<div class="bar ${cls || ''}" style="width:${Math.max(1, Math.min(100, (value / scale) * 100)).toFixed(1)}%"></div>`;
}

function reportMonthsCard(months) {
  const scale = Math.max(1, ...months.map((m) => Math.max(m.inv, m.paid)));
  const amount = (v) => (RPT_WAN ? fmtU(v) + '円' : yen(v));
  const rows = months.map((m) => `<tr class="${m.inv || m.paid ? '' : 'rpt-empty-month'}"><td>${esc(m.m.replace('-', '/'))}</td>` +
    `<td class="rpt-bars">${bar(m.inv, scale, 'bar-inv')}${bar(m.paid, scale, 'bar-paid')}</td>` +
    `<td class="num">${amount(m.inv)}</td><td class="num">${amount(m.paid)}</td>` +
    `<td class="${m.inv - m.paid > 0 ? 'num red' : 'num green'}">${amount(m.inv - m.paid)}</td></tr>`).join('');
  return '<div class="card pad rpt-lazy"><div class="card-title">月別売上・入金（過去12ヶ月）<span class="muted small">請求額は請求書の発行日ベース、入金額は入金日ベース</span></div>' +
    '<div class="scroll-x"><table class="list-table"><thead><tr><th>年月</th><th>推移</th><th>請求計</th><th>入金計</th><th>差引</th></tr></thead>' +
    `<tbody>${rows}</tbody></table></div><div class="rpt-narrow-note muted small">※ 請求・入金のない月は省略しています</div></div>`;
}

function reportStatCards(figures, overdueCount) {
  let invTotal = 0;
  for (const f of figures.values()) invTotal += f.total;
  let paidTotal = 0;
  for (const p of coll('payments')) if (p) paidTotal += parseNum(p.amount);
  let open = 0;
  for (const f of figures.values()) open += Math.max(0, f.total - f.paid);
  const unit = RPT_WAN ? '' : '円';
  const w = quoteWinRate();
  return '<div class="stat-grid">' +
    statCard('累計請求額', fmtU(invTotal), unit, `${num(figures.size)}件`, '') +
    statCard('累計入金額', fmtU(paidTotal), unit, `${num(coll('payments').length)}件`, 'k2') +
    statCard('未入金残高', fmtU(open), unit, `期限超過 ${num(overdueCount)}件`, 'k3') +
    statCard('見積 成約率', String(w.rate), '%', `受注 ${w.won} / 決定 ${w.decided}`, 'k4') + '</div>';
}

function viewReports() {
  const figures = invoiceFigures();
  const names = customerNames(); // read once for every table of the screen
  const lines = lineFigures(itemLookup());
  const overdue = overdueInvoices(figures);
  const acts = headBtn(RPT_WAN ? '万円 表示' : '円 表示', 'toggleWan', '', '') +
    headBtn('月次対賬CSV', 'taxCustomerCSV', '', '', 'i-download') + headBtn('請求CSV', 'exportCSV', 'invoices', '', 'i-download');
  return pageHead('レポート', '売上・入金・設備の集計', acts) +
    reportStatCards(figures, overdue.length) + reportBlockHTML(figures, names) + reportMonthsCard(reportMonths(figures)) +
    `<div class="two-cards rpt-lazy">${reportCategoryCard(lines.cats)}${reportOverdueCard(overdue, names)}</div>` +
    `<div class="two-cards rpt-lazy">${reportProfitCard(lines.profit)}${reportCustomersCard(custSales(figures, names))}</div>` +
    `<div class="two-cards rpt-lazy">${reportEquipmentCards(equipmentFigures(), names)}</div>`;
}
