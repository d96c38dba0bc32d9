// The receivables screen (入金管理): key figures, the open invoices with bulk payment,
// and the payment history. The bank tab is drawn by receivable-bank-view.js.

/** The open invoices with their rests, in collection order: [{ inv, paid, rest }]. */
function recvOpenEntries() {
  return recvIndex().open;
}

function recvOpenList() { return recvOpenEntries().map((e) => e.inv); }
function recvPending() { return bankOf().filter((b) => b && b.status === 'pending'); }
function recvPicked() { return Object.keys(RECV.sel).filter((id) => RECV.sel[id] && invoiceOf(id)); }
function recvRestSum(list) { return list.reduce((s, inv) => s + invoiceRest(inv), 0); }

function recvCards(open) {
  const t = today();
  let sum = 0;
  let over = 0;
  let overN = 0;
  for (const e of open) {
    sum += e.rest;
    if (e.inv.due && String(e.inv.due) < t) { over += e.rest; overN++; }
  }
  const month = thisMonth();
  let paidMonth = 0;
  for (const p of coll('payments')) if (p && monthOf(p.date) === month) paidMonth += parseNum(p.amount);
  const pending = recvPending().length;
  return '<div class="stat-grid">' +
    statCard('未収残高', num(sum), '円', open.length + '件の請求書') +
    statCard('期限超過', num(over), '円', overN + '件が期限を過ぎています', overN ? 'k2' : '') +
    statCard('今月の入金', num(paidMonth), '円', month.replace('-', '/'), 'k3') +
    statCard('未消込', String(pending), ' 件', pending ? 'CSV取込分の消込待ち' : 'すべて消込済み', pending ? 'k4' : '') + '</div>';
}

function recvTabs() {
  const tabs = [['open', '未収一覧'], ['bank', '銀行CSV取込'], ['hist', '入金履歴']];
  return '<div class="seg recv-tabs">' + tabs.map(([k, label]) => '<button type="button" data-act="recvTab" data-id="' + k + '"' +
    (RECV.tab === k ? ' class="on"' : '') + '>' + esc(label) + '</button>').join('') + '</div>';
}

function viewReceivable() {
  if (!['open', 'bank', 'hist'].includes(RECV.tab)) RECV.tab = 'open';
  const index = recvIndex();
  const open = index.open;
  const body = RECV.tab === 'bank' ? viewRecvBank(index) : RECV.tab === 'hist' ? viewRecvHist() : viewRecvOpen(open);
  return pageHead('入金管理', '売掛金・入金消込', headBtn('請求CSV', 'exportCSV', 'invoices', '', 'i-download')) +
    recvCards(open) + recvTabs() + '<div class="recv-body">' + body + '</div>';
}

/** One row of the open list. */
function recvOpenRow(e, names, t) {
  const inv = e.inv;
  const late = inv.due && String(inv.due) < t;
  const aging = agingInfo(inv, e.paid);
  const name = names.get(inv.customerId);
  return '<tr><td><input type="checkbox" data-act="recvToggle" data-id="' + esc(inv.id) + '"' + (RECV.sel[inv.id] ? ' checked' : '') + '></td>' +
    '<td><div class="strong">' + (name ? esc(name) : '（得意先なし）') + '</div><div class="muted">' + esc(inv.no || '') + '</div></td>' +
    '<td><div>' + esc(dsp(inv.date)) + '</div><div class="muted' + (late ? ' red' : '') + '">' + (inv.due ? '期限 ' + esc(dsp(inv.due)) : '—') + '</div></td>' +
    '<td class="num">' + yen(docTotals(inv).total) + '</td><td class="num">' + (e.paid > 0 ? yen(e.paid) : '—') + '</td>' +
    '<td class="num red strong">' + yen(e.rest) + '</td>' +
    '<td>' + (aging ? '<span class="badge ' + aging.cls + '">' + esc(aging.label) + '</span>' : '—') + '</td>' +
    '<td><button type="button" class="btn sm" data-act="addPayment" data-id="' + esc(inv.id) + '">入金</button></td></tr>';
}

function recvByDue(open) {
  return open.slice().sort((a, b) => {
    const x = String(a.inv.due || a.inv.date || '');
    const y = String(b.inv.due || b.inv.date || '');
    return x < y ? -1 : x > y ? 1 : 0;
  });
}

/** The open list's table with its "show more" line; `open` are the open entries when the caller has them. */
function recvOpenTableHTML(open) {
  const list = recvByDue(open || recvOpenEntries());
  const names = customerNames();
  const t = today();
  const drawn = list.slice(0, listRowLimit('recvOpen'));
  const cols = [['', '36px'], ['得意先／請求番号', '26%'], ['発行日／期限', '16%'], ['請求額', '13%'], ['入金済', '12%'], ['残額', '13%'], ['滞留', '10%'], ['', '70px']];
  return listTable(cols, drawn.map((e) => recvOpenRow(e, names, t)), '', '') + moreRowsLine('recvOpen', list.length, drawn.length);
}

/** The open tab, by due date (the issue date when there is none); the bar of the ticked invoices above. */
function viewRecvOpen(open) {
  const entries = open || recvOpenEntries();
  if (!entries.length) return '<div class="card list-empty">未収はありません 🎉</div>';
  const picked = recvPicked();
  const bar = picked.length
    ? '<div class="card recv-bar"><span>選択 ' + picked.length + '件　残額合計 ' + yen(recvRestSum(picked.map(invoiceOf))) + '</span>' +
      headBtn('解除', 'recvClear', '', 'sm') + headBtn('一括入金', 'recvBulkPay', '', 'primary sm') + '</div>'
    : '';
  return bar + '<div id="list-recvOpen">' + recvOpenTableHTML(entries) + '</div>';
}

/** The history's table (redrawn alone by "show more"). */
function recvHistTableHTML() {
  const pays = byDateDesc(coll('payments').filter(Boolean));
  if (!pays.length) return '<div class="card list-empty">入金履歴はありません</div>';
  const names = customerNames();
  /** @type {Map<string, any>} */
  const invs = new Map();
  for (const inv of coll('invoices')) if (inv && !invs.has(inv.id)) invs.set(inv.id, inv);
  let sum = 0;
  for (const p of pays) sum += parseNum(p.amount);
  const drawn = pays.slice(0, listRowLimit('recvHist'));
  const rows = drawn.map((p) => {
    const inv = p.invoiceId ? invs.get(p.invoiceId) : null;
    const name = names.get(p.customerId || (inv && inv.customerId));
    return '<tr><td>' + esc(dsp(p.date)) + '</td><td><div class="strong">' + (name ? esc(name) : '（得意先なし）') + '</div>' +
      '<div class="muted">' + (inv ? esc(inv.no || '') : '（請求書なし）') + '</div></td>' +
      '<td class="num strong">' + yen(parseNum(p.amount)) + '</td><td>' + esc(p.method || '') + '</td>' +
      '<td>' + (p.bankId ? '<span class="badge b-blue">CSV</span>' : '<span class="badge b-gray">手動</span>') + '</td>' +
      '<td class="row-acts">' + rowBtn('delPayment', p.id, 'i-trash', '取消') + '</td></tr>';
  });
  const cols = [['入金日', '14%'], ['得意先／請求番号', '34%'], ['金額', '16%'], ['方法', '14%'], ['取込元', '12%'], ['', '60px']];
  return '<div class="card-head"><h3>入金履歴</h3><span class="muted">' + pays.length + '件　合計 ' + yen(sum) + '</span></div>' +
    listTable(cols, rows, '', '') + moreRowsLine('recvHist', pays.length, drawn.length);
}

function viewRecvHist() {
  return '<div id="list-recvHist">' + recvHistTableHTML() + '</div>';
}

/** The bulk payment form: each ticked invoice gets one payment of its whole rest. */
function recvBulkPay() {
  const picked = recvPicked().map(invoiceOf);
  if (!picked.length) {
    toast('対象を選択してください', 'err');
    return;
  }
  const html = '<div class="form-grid">' +
    '<label class="field"><span>入金日</span><input type="date" name="date" value="' + esc(today()) + '"></label>' +
    '<label class="field"><span>支払方法</span><select name="method">' + payMethodOptions('銀行振込') + '</select></label>' +
    '<label class="field"><span>メモ</span><input name="note"></label></div>' +
    '<div class="pay-info"><p>対象 ' + picked.length + '件　／　残額合計 ' + yen(recvRestSum(picked)) + '</p>' +
    '<p class="muted">各請求書の残額をそのまま入金消込します（金額は個別変更できません）</p></div>';
  openForm({
    title: '一括入金の登録（' + picked.length + '件）',
    html,
    onSave: (data) => {
      const method = String(data.get('method') || '');
      const date = String(data.get('date') || '') || today();
      const note = String(data.get('note') || '').trim();
      if (!Array.isArray(S.payments)) S.payments = [];
      let n = 0;
      for (const inv of recvPicked().map(invoiceOf)) {
        const rest = invoiceRest(inv);
        if (!(rest > 0)) continue;
        S.payments.push({ id: uid('p'), date, invoiceId: inv.id, amount: rest, method: PAY_METHODS.includes(method) ? method : PAY_METHODS[0], note, customerId: inv.customerId || '' });
        n++;
      }
      RECV.sel = {};
      closeModal();
      saveThenToast(n + '件の入金を登録しました');
      render();
      return false;
    },
  });
}

Object.assign(ACTIONS, {
  recvTab: (id) => { RECV.tab = id || 'open'; render(); },
  recvToggle: (id, _v, el) => {
    if (el && el.checked) RECV.sel[id] = true;
    else delete RECV.sel[id];
    const y = window.scrollY;
    render();
    window.scrollTo(0, y);
  },
  recvClear: () => { RECV.sel = {}; render(); },
  recvBulkPay: () => recvBulkPay(),
  bankPick: () => {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = '.csv,.txt,text/csv';
    input.addEventListener('change', () => onBankFile(input));
    input.click();
  },
  bankCommit: () => bankCommit(),
  bankReset: () => { bankReset(); render(); },
  bankApply: (id) => bankApply(id),
  bankIgnore: (id) => bankIgnore(id),
  bankAutoAll: () => bankAutoAll(),
});
