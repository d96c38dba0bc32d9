// The invoice: one A4 paper carrying every item of a qualified invoice (registration
// number, amounts and tax per rate, the reduced-rate mark, the rounding rule).

/** Payments so far and the open rest; nothing before the first payment. */
function invoicePaidLine(inv, total) {
  const paid = invoicePaid(inv);
  if (!(paid > 0)) return '';
  return `<div class="paid-line">入金済：${yen(paid)}　／　残額：${yen(invoiceRest(inv, paid))}</div>`;
}

/** Whether the invoice qualifies under the invoice system, and the statement saying so. */
function qualifiedStatementHTML() {
  const regNo = paperText(paperCompany().regNo);
  const text = regNo
    ? '※ 本請求書は適格請求書等保存方式（インボイス制度）に基づく適格請求書です。登録番号：' + esc(regNo)
    : '※ 適格請求書発行事業者の登録番号未取得のため、本請求書はインボイス制度上の適格請求書ではありません。';
  return `<div class="qualified">${text}</div>`;
}

/** The invoice's paper. */
function buildInvoiceDoc(inv) {
  const lines = Array.isArray(inv.lines) ? inv.lines : [];
  const t = docTotals(inv);
  return '<div class="paper paper--a4">' +
    titleRowHTML('請求書', [
      ['請求番号', inv.no], ['発行日', djp(inv.date)],
      ['取引年月日', djp(inv.serviceDate || inv.date)], ['支払期限', djp(inv.due)],
    ], 'title-row--invoice') +
    topAreaHTML({ party: paperCustomer(inv), total: t.total, subject: inv.subject, markLong: false }) +
    docTableHTML(lines, 12) +
    (t.has8 ? '<div class="reduced-note">※印は軽減税率（8%）の適用対象品目です。</div>' : '') +
    totalBoxHTML(t) +
    invoicePaidLine(inv, t.total) +
    termsTableHTML(termsRows(inv.terms)) +
    bankRowHTML(inv) +
    remarksHTML(inv.note) +
    qualifiedStatementHTML() +
    paperFoot(inv) + '</div>';
}
