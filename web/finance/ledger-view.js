// The general ledger (総勘定元帳): the lines of one account with the running balance.

/** The ledger's account; empty for the first account that has lines. */
var LEDGER_ACC = '';

function setLedgerAcc(name) {
  LEDGER_ACC = String(name || '');
  (FILTERS.ledger = FILTERS.ledger || {}).acc = LEDGER_ACC;
  refreshList('ledger');
}

/** The chosen account among those with lines (the first when none is chosen or it has none). */
function ledgerAccount(names) {
  const chosen = (FILTERS.ledger && FILTERS.ledger.acc) || LEDGER_ACC;
  return names.includes(chosen) ? chosen : names[0] || '';
}

function ledgerRowsHTML(rows) {
  return rows.map((r) => `<tr><td>${esc(yenDate(r.date))}</td><td>${esc(r.voucher)}</td>` +
    `<td class="ellip">${esc(r.memo || '')}</td><td class="num">${r.dr ? yen(r.dr) : ''}</td>` +
    `<td class="num">${r.cr ? yen(r.cr) : ''}</td><td class="num strong">${yen(r.bal)}</td></tr>`).join('');
}

/**
 * The last `count` lines of one account in book order with the running balance as
 * accountLedger gives it: the balance after the last line is the account's total,
 * so the book is walked back from its newest date only as far as the rows drawn,
 * and vouchers out of sight are never built or placed.
 */
function ledgerTail(name, total, sources, ctx, count) {
  const ends = sources.map((src) => src.list.length);
  const dateAt = (k) => String(sources[k].list[ends[k] - 1].date || '');
  const rows = [];
  while (rows.length < count) {
    let date = null;
    for (let k = 0; k < sources.length; k++) if (ends[k] > 0 && (date === null || dateAt(k) > date)) date = dateAt(k);
    if (date === null) break;
    // One date's vouchers of every source, in book order.
    const group = [];
    for (let k = 0; k < sources.length; k++) while (ends[k] > 0 && dateAt(k) === date) group.push(sourceEntry(sources[k], --ends[k]));
    group.sort(cmpEntries);
    for (let g = group.length - 1; g >= 0 && rows.length < count; g--) {
      const mine = [];
      entryLines(group[g], ctx, (n, dr, cr) => { if (String(n == null ? '' : n) === name) mine.push({ e: group[g], dr: parseNum(dr), cr: parseNum(cr) }); });
      for (let j = mine.length - 1; j >= 0 && rows.length < count; j--) rows.push(mine[j]);
    }
  }
  let bal = total;
  for (const r of rows) {
    r.bal = bal;
    bal -= r.dr - r.cr;
  }
  return rows.reverse().map((r) => {
    const v = voucherOf(r.e, ctx);
    return { date: v.date, voucher: v.voucher, memo: v.memo, dr: r.dr, cr: r.cr, bal: r.bal };
  });
}

/** The ledger's table; the account's lines are counted by the names' walk (`accounts`). */
function ledgerTableHTML(sourceList, accounts, context) {
  const sources = sourceList || bookSources();
  const ctx = context || voucherContext();
  const accs = accounts || bookAccounts(sources, ctx);
  const acc = ledgerAccount(accs.map((a) => a.name));
  LEDGER_ACC = acc;
  const totals = accs.find((a) => a.name === acc);
  // The running balance needs every row; the newest rows are the ones people look for.
  const limit = listRowLimit('ledger');
  const drawn = totals ? ledgerTail(acc, totals.bal, sources, ctx, limit) : [];
  if (!drawn.length) return '<div class="card list-empty">この科目の残高はありません</div>';
  const all = totals.rows;
  const more = all > limit
    ? `<div class="list-more"><span>直近 ${num(drawn.length)}件を表示（全 ${num(all)}件）</span>` +
      `<button type="button" class="btn sm" data-act="showMoreRows" data-id="ledger">さらに${num(Math.min(all - limit, OB_CONFIG.listRows))}件を表示</button></div>`
    : '';
  const head = ['日付', '伝票', '摘要', '借方', '貸方', '残高'];
  return more + '<div class="card list-card scroll-x"><table class="list-table" style="min-width:600px"><thead><tr>' +
    head.map((h) => `<th>${esc(h)}</th>`).join('') + '</tr></thead><tbody>' + ledgerRowsHTML(drawn) +
    '</tbody></table></div>';
}

function viewLedger() {
  const sources = bookSources();
  const ctx = voucherContext();
  const accounts = bookAccounts(sources, ctx);
  const names = accounts.map((a) => a.name);
  const acc = ledgerAccount(names);
  const sel = `<select class="ledger-acc" data-filter="acc" data-list="ledger" style="width:220px">` +
    names.map((n) => `<option value="${esc(n)}"${n === acc ? ' selected' : ''}>${esc(n)}</option>`).join('') + '</select>';
  return pageHead('総勘定元帳', '科目ごとの借方・貸方と残高を表示', sel) +
    '<div id="list-ledger">' + ledgerTableHTML(sources, accounts, ctx) + '</div>';
}
