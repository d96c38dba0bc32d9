// The quotation: an A4 paper, and a second A4 paper for the remarks when the
// quotation has any (long notes would push the figures off the first page).

/** Rows of the quotation's table: room for the remarks reference, else a little air. */
function quoteTableRows(lineCount, hasNote) {
  if (hasNote) return Math.max(9, lineCount);
  return Math.min(10, Math.max(6, lineCount + 2));
}

/** The remarks page of a quotation. */
function quoteNotesPaper(q, party, total) {
  const co = paperCompany();
  const rep = repName(co.rep);
  const tel = paperText(co.tel);
  return '<div class="paper paper--notes">' +
    '<div class="notes-head"><div class="notes-title">注意事項・備考</div>' +
    `<div class="notes-meta">見積番号：${esc(q.no)}　／　発行日：${esc(djp(q.date))}<br>` +
    `件名：${esc(paperText(q.subject))}</div></div>` +
    `<div class="notes-to"><div>宛先：${partyNameLine(party)}</div>` +
    `<div>合計金額：<b>${yen(total)} 円</b>（税込）</div></div>` +
    `<div class="notes-box">${escLines(q.note)}</div>` +
    `<div class="notes-sign"><div>${esc(paperText(co.name))}</div>` +
    (rep ? `<div>代表取締役　${esc(rep)}</div>` : '') +
    (tel ? `<div>TEL ${esc(tel)}</div>` : '') + '</div></div>';
}

/** The quotation's paper(s). */
function buildQuoteDoc(q) {
  const lines = Array.isArray(q.lines) ? q.lines : [];
  const t = docTotals(q);
  const party = paperCustomer(q);
  const hasNote = paperText(q.note) !== '';
  const dense = lines.length >= DENSE_LINES;
  const first = `<div class="paper paper--a4${dense ? ' dense' : ''}">` +
    titleRowHTML('御見積書', [['見積番号', q.no], ['発行日', djp(q.date)], ['有効期限', djp(q.due)]]) +
    topAreaHTML({ party, total: t.total, subject: q.subject, markLong: true }) +
    docTableHTML(lines, quoteTableRows(lines.length, hasNote)) +
    totalBoxHTML(t) +
    termsTableHTML(termsRows(q.terms)) +
    bankRowHTML(q) +
    (hasNote ? '<div class="next-page-ref">※ 注意事項・備考は次頁をご参照ください。</div>' : '') +
    paperFoot(q) + '</div>';
  return hasNote ? first + quoteNotesPaper(q, party, t.total) : first;
}
