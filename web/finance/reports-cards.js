// The side-by-side cards of the reports screen. Their tables show the first rows
// only: years of data would make tables of thousands of rows on one screen.

const REPORT_CARD_ROWS = 30;

function reportCategoryCard(cats) {
  const scale = Math.max(1, ...cats.map((c) => c.amount));
  const body = cats.length
    ? cats.map((c) => `<div class="rpt-cat"><div class="rpt-cat-head"><span>${esc(c.cat)}</span><span class="num">${yen(c.amount)}</span></div>` +
      `<div class="rpt-track">${bar(c.amount, scale, 'bar-inv')}</div></div>`).join('')
    : '<div class="list-empty">請求データがありません</div>';
  return `<div class="card pad"><div class="card-title">カテゴリ別売上<span class="muted small">請求書明細ベース（税抜）</span></div>${body}</div>`;
}

function reportOverdueCard(overdue, customers) {
  const names = customers || customerNames();
  const body = overdue.length
    ? '<div class="scroll-x"><table class="list-table"><thead><tr><th>請求番号</th><th>得意先</th><th>残額</th><th>経過</th></tr></thead><tbody>' +
      overdue.slice(0, REPORT_CARD_ROWS).map((o) => docRow('openInvoice', o.inv.id, `<td>${esc(o.inv.no)}</td><td>${esc(names.get(o.inv.customerId) || '')}</td>` +
        `<td class="num">${yen(Math.max(0, o.rest))}</td><td class="num red">${num(o.days)}日</td>`)).join('') + '</tbody></table></div>' +
      // Years of unpaid invoices would make a table of thousands of rows.
      (overdue.length > REPORT_CARD_ROWS ? `<div class="list-more"><span>先頭 ${num(REPORT_CARD_ROWS)}件を表示（全 ${num(overdue.length)}件）</span></div>` : '')
    : '<div class="list-empty">期限超過なし</div>';
  return `<div class="card pad"><div class="card-title">期限超過の請求書<span class="badge b-red">${num(overdue.length)}件</span></div>${body}</div>`;
}

function reportProfitCard(g) {
  const note = g.missing
    ? `原価未入力の明細が ${num(g.missing)} 行あります（商品マスタの「原価」を入力すると精度が上がります）`
    : 'すべての明細に原価が設定されています';
  return '<div class="card pad"><div class="card-title">粗利（原価入力分）<span class="muted small">請求書明細ベース</span></div>' +
    `<div class="rpt-kv"><span>税抜売上</span><span class="num">${yen(g.sales)}</span></div>` +
    `<div class="rpt-kv"><span>原価</span><span class="num">${yen(g.cost)}</span></div>` +
    `<div class="rpt-kv"><span>粗利</span><span class="${g.gross >= 0 ? 'num green' : 'num red'}">${yen(g.gross)}</span></div>` +
    `<div class="rpt-kv"><span>粗利率</span><span class="num">${g.rate}%</span></div>` +
    `<div class="rpt-track">${bar(Math.max(0, Math.min(100, g.rate)), 100, 'bar-paid')}</div>` +
    `<p class="muted small">${esc(note)}</p></div>`;
}

function reportCustomersCard(rows) {
  const body = rows.length
    ? '<div class="scroll-x"><table class="list-table"><thead><tr><th>得意先</th><th class="wide-only-cell">件数</th><th>請求額</th><th>未入金</th></tr></thead><tbody>' +
      rows.slice(0, REPORT_CARD_ROWS).map((r) => `<tr><td>${esc(r.name)}</td><td class="num wide-only-cell">${num(r.count)}</td>` +
        `<td class="num">${yen(r.total)}</td><td class="${r.total - r.paid > 0 ? 'num red' : 'num'}">${yen(Math.max(0, r.total - r.paid))}</td></tr>`).join('') +
      '</tbody></table></div>' + (rows.length > REPORT_CARD_ROWS ? `<div class="list-more"><span>上位 ${num(REPORT_CARD_ROWS)}件を表示（全 ${num(rows.length)}件）</span></div>` : '')
    : '<div class="list-empty">請求データがありません</div>';
  return `<div class="card pad"><div class="card-title">得意先別売上（全期）<span class="muted small">請求額・入金・残高</span></div>${body}</div>`;
}

function reportEquipmentCards(eq, customers) {
  const names = customers || customerNames();
  const cats = eq.perCat.length
    ? eq.perCat.map(([cat, n]) => `<div class="rpt-kv"><span>${esc(cat)}</span><span class="num">${num(n)} 台</span></div>`).join('')
    : '<div class="list-empty">設備データがありません</div>';
  const expired = eq.expired.length
    ? '<div class="scroll-x"><table class="list-table"><thead><tr><th>設備</th><th>得意先</th><th>保証満了</th></tr></thead><tbody>' +
      eq.expired.slice(0, REPORT_CARD_ROWS).map((x) => `<tr class="row-link" data-act="openEquip" data-id="${esc(x.e.id)}">` +
        `<td><div class="strong">${esc(x.e.name)}</div><div class="muted small">${esc(x.e.code || '')}</div></td>` +
        `<td>${esc(names.get(x.e.customerId) || '')}</td><td class="red">${esc(dsp(x.end))}</td></tr>`).join('') + '</tbody></table></div>'
    : '<div class="list-empty">該当なし</div>';
  return `<div class="card pad"><div class="card-title">設備カテゴリ別台数<span class="muted small">撤去済を除く</span></div>${cats}</div>` +
    `<div class="card pad"><div class="card-title">保証期限切れの設備<span class="badge b-amber">${num(eq.expired.length)}件</span></div>${expired}</div>`;
}

Object.assign(ACTIONS, {
  toggleWan: () => toggleWan(),
  applyReportPeriod: () => applyReportPeriod(),
});
