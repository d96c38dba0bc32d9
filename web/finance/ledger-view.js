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
 * The ledger rows of one account with the running balance, as accountLedger gives
 * them; only the rows from `from` on get their voucher's date, number and memo, so
 * vouchers out of sight are never built.
 */
function ledgerRowsOf(name, entries, ctx, from) {
  const rows = [];
  let bal = 0;
  for (const e of entries) {
    entryLines(e, ctx, (n, drText, crText) => {
      if (n !== name) return;
      const dr = parseNum(drText);
      const cr = parseNum(crText);
      bal += dr - cr;
      rows.push({ e, dr, cr, bal });
    });
  }
  const start = Math.max(0, rows.length - from);
  for (let i = start; i < rows.length; i++) {
    const r = rows[i];
    const v = voucherOf(r.e, ctx);
    rows[i] = { date: v.date, voucher: v.voucher, memo: v.memo, dr: r.dr, cr: r.cr, bal: r.bal };
  }
  return { rows, start };
}

function ledgerTableHTML(entries, names, context) {
  const all = entries || voucherEntries();
  const ctx = context || voucherContext();
  const accNames = names || usedAccountNames(all, ctx);
  const acc = ledgerAccount(accNames);
  LEDGER_ACC = acc;
  // The running balance needs every row; the newest rows are the ones people look for.
  const limit = listRowLimit('ledger');
  const { rows, start } = acc ? ledgerRowsOf(acc, all, ctx, limit) : { rows: [], start: 0 };
  if (!rows.length) return '<div class="card list-empty">この科目の残高はありません</div>';
  const drawn = rows.slice(start);
  const more = rows.length > limit
    ? `<div class="list-more"><span>直近 ${num(drawn.length)}件を表示（全 ${num(rows.length)}件）</span>` +
      `<button type="button" class="btn sm" data-act="showMoreRows" data-id="ledger">さらに${num(Math.min(rows.length - limit, OB_CONFIG.listRows))}件を表示</button></div>`
    : '';
  const head = ['日付', '伝票', '摘要', '借方', '貸方', '残高'];
  return more + '<div class="card list-card scroll-x"><table class="list-table" style="min-width:600px"><thead><tr>' +
    head.map((h) => `<th>${esc(h)}</th>`).join('') + '</tr></thead><tbody>' + ledgerRowsHTML(drawn) +
    '</tbody></table></div>';
}

function viewLedger() {
  const all = voucherEntries();
  const ctx = voucherContext();
  const names = usedAccountNames(all, ctx);
  const acc = ledgerAccount(names);
  const sel = `<select class="ledger-acc" data-filter="acc" data-list="ledger" style="width:220px">` +
    names.map((n) => `<option value="${esc(n)}"${n === acc ? ' selected' : ''}>${esc(n)}</option>`).join('') + '</select>';
  return pageHead('総勘定元帳', '科目ごとの借方・貸方と残高を表示', sel) +
    '<div id="list-ledger">' + ledgerTableHTML(all, names, ctx) + '</div>';
}
