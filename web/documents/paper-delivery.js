// The delivery note: an A4 paper without bank details, with a box for the
// customer's receipt stamp.

/** Conditions printed when the delivery note has none of its own. */
const DELIVERY_DEFAULT_TERMS = Object.freeze([
  ['納品場所', '貴社指定現場'],
  ['受領確認', '本書にご署名・押印をお願いいたします。'],
]);

/** The receipt stamp frame with its confirmation text, the signature at the right. */
function receiptStampRowHTML(doc) {
  return '<div class="receipt-row"><div class="receipt-cell">' +
    '<div class="receipt-stamp">受領印</div>' +
    '<div class="receipt-text">上記の品目を確かに受領いたしました。<br>受領日：　　　　年　　月　　日</div></div>' +
    `<div class="sign-cell">${signHTML(doc)}</div></div>`;
}

/** The delivery note's paper. */
function buildDeliveryDoc(d) {
  const lines = Array.isArray(d.lines) ? d.lines : [];
  const t = docTotals(d);
  const terms = termsRows(d.terms);
  const dense = lines.length >= DENSE_LINES;
  return `<div class="paper paper--a4${dense ? ' dense' : ''}">` +
    titleRowHTML('納 品 書', [['納品番号', d.no], ['発行日', djp(d.date)], ['納品日', djp(d.due || d.date)]]) +
    topAreaHTML({ party: paperCustomer(d), total: t.total, subject: d.subject, markLong: true }) +
    docTableHTML(lines, Math.min(11, Math.max(6, lines.length + 2))) +
    totalBoxHTML(t) +
    termsTableHTML(terms.length ? terms : DELIVERY_DEFAULT_TERMS.map(([h, v]) => [h, v])) +
    receiptStampRowHTML(d) +
    remarksHTML(d.note) +
    paperFoot(d) + '</div>';
}
