// The pipeline: the open work of the sales flow (quotation → order → invoice →
// payment → delivery) as four figure cards and four short lists.

const PIPE_ROWS = 8;

/** The four sets, in stored order; invoices carry their paid sums. */
function pipelineSets() {
  const invoiced = new Set(coll('invoices').map((i) => i && i.fromQuote).filter(Boolean));
  const paidMap = paidByInvoice();
  const unpaid = [];
  for (const inv of coll('invoices')) {
    const paid = inv ? paidMap.get(inv.id) || 0 : 0;
    if (inv && invoiceStatus(inv, paid) !== 'paid') unpaid.push({ inv, paid });
  }
  return {
    open: coll('quotes').filter((q) => q && (q.status === 'draft' || q.status === 'sent')),
    won: coll('quotes').filter((q) => q && q.status === 'won' && !invoiced.has(q.id)),
    unpaid,
    pending: coll('deliveries').filter((d) => d && d.status !== 'delivered'),
  };
}

/** One row: number and date (name on narrow screens), customer and subject, amount, badge. */
function pipeRow(openAct, doc, name, amount, badgeHTML, extraCell) {
  return docRow(openAct, doc.id,
    '<td><div class="strong">' + esc(doc.no) + '</div><div class="muted">' + esc(dsp(doc.date)) + '</div>' +
    '<div class="narrow-only muted">' + esc(name) + '</div></td>' +
    custSubjectCell(name, doc.subject) +
    '<td class="num strong">' + yen(amount) + '</td><td>' + badgeHTML + '</td>' + (extraCell == null ? '' : extraCell));
}

/**
 * A card with the set's count, its first 8 rows and a footer over the whole set.
 * @param {any[]} set @param {(x: any) => number} amountOf @param {(x: any) => string} rowOf
 */
function pipeCard(title, set, amountOf, rowOf, withExtra) {
  const cols = ['番号／日付', '得意先／件名', '金額', '状態'].concat(withExtra ? [''] : []);
  const sum = set.reduce((s, x) => s + amountOf(x), 0);
  const body = set.length
    ? '<table class="list-table"><thead><tr>' + cols.map((c) => '<th>' + esc(c) + '</th>').join('') + '</tr></thead>' +
      '<tbody>' + pipeRows(set, rowOf) + '</tbody>' + sumFoot(set.length, sum, 2, cols.length) + '</table>'
    : '<div class="list-empty">該当なし</div>';
  return '<div class="card pipe-card"><div class="pipe-head"><h3>' + esc(title) + '</h3><span class="strong">' +
    set.length + '件</span></div>' + body + '</div>';
}

/** The first rows of a set. */
function pipeRows(set, rowOf) {
  return set.slice(0, PIPE_ROWS).map(rowOf).join('');
}

function viewPipeline() {
  const sets = pipelineSets();
  const names = customerNames();
  const nameOf = (d) => names.get(d.customerId) || '';
  const total = (d) => docTotals(d).total;
  const aged = sets.unpaid.filter((x) => agingInfo(x.inv, x.paid)).length;
  const wonBtn = (q) => '<td><button type="button" class="btn sm" data-act="quoteToInvoice" data-id="' + esc(q.id) + '">請求書</button></td>';
  return pageHead('進行管理', '見積 → 受注 → 請求 → 入金 → 納品 の流れ', headBtn('見積書を作成', 'newQuote', '', 'primary', 'i-plus')) +
    '<div class="stat-grid">' +
    statCard('見積中', String(sets.open.length), '件', '下書き・提出済') +
    statCard('受注・未請求', String(sets.won.length), '件', '請求書を作成できます', 'k2') +
    statCard('未入金', String(sets.unpaid.length), '件', aged ? '滞留30日超 ' + aged + '件' : '滞留なし', 'k3' + (aged ? ' foot-red' : '')) +
    statCard('納品待ち', String(sets.pending.length), '件', '準備中の納品書', 'k4') +
    '</div><div class="pipe-grid">' +
    pipeCard('見積中（下書き・提出済）', sets.open, total,
      (q) => pipeRow('openQuote', q, nameOf(q), total(q), statusBadge(Q_STATUS, q.status))) +
    pipeCard('受注済・請求待ち', sets.won, total,
      (q) => pipeRow('openQuote', q, nameOf(q), total(q), '<span class="badge b-green">受注</span>', wonBtn(q)), true) +
    pipeCard('請求済・入金待ち', sets.unpaid, (x) => total(x.inv),
      (x) => pipeRow('openInvoice', x.inv, nameOf(x.inv), total(x.inv), invoiceBadges(x.inv, x.paid))) +
    pipeCard('納品待ち', sets.pending, total,
      (d) => pipeRow('openDelivery', d, nameOf(d), total(d), statusBadge(D_STATUS, d.status))) +
    '</div>';
}
