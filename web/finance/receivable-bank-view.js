// The receivables screen's bank tab: the statement being imported with its column
// selectors and preview, or the pending bank rows with their candidates. The open
// invoices are indexed once per drawing and every row is scored once.

const BANK_PREVIEW_ROWS = 8;
const BANK_CAND_OPTIONS = 6;
/** Candidates a selector carries before it is opened: the best one, which is also any automatic choice. */
const BANK_FIRST_OPTIONS = 1;
const BANK_OTHER_OPTIONS = 40;
/** The pending rows' columns; on wide screens each row is a grid of these widths. */
const BANK_COLS = [['入金日', '11%'], ['摘要', '30%'], ['金額', '13%'], ['消込先の請求書', '34%'], ['', '12%']];

function bankMapSelect(key, label) {
  const cur = RECV.map[key];
  const opts = ['<option value="-1"' + (cur < 0 ? ' selected' : '') + '>（使わない）</option>'].concat(
    RECV.header.map((h, k) => '<option value="' + k + '"' + (cur === k ? ' selected' : '') + '>' + (h ? esc(h) : '列' + (k + 1)) + '</option>'));
  return '<label class="field"><span>' + esc(label) + '</span><select data-map="' + key + '">' + opts.join('') + '</select></label>';
}

/** The statement being imported: file, selectors, preview and, when most rows read no amount, a warning. */
function bankImportHTML() {
  const start = bankDataStart();
  const count = bankRowCount();
  const data = count - start;
  let preview = '';
  for (let i = start; i < Math.min(count, start + BANK_PREVIEW_ROWS); i++) {
    const row = bankRowCells(i);
    const d = bankRowDate(row);
    const a = bankRowAmount(row);
    preview += '<tr><td>' + (d ? esc(dsp(d)) : '—') + '</td><td class="num">' + (a ? yen(a) : '—') + '</td><td>' + (esc(bankRowDesc(row)) || '—') + '</td></tr>';
  }
  const noAmount = bankNoAmountRows();
  const warn = data && noAmount * 2 > data
    ? '<p class="red">金額が読めない行が多くあります（' + noAmount + '／' + data + '行）。金額の列を確認してください</p>' : '';
  return '<div class="card bank-import"><h3>銀行CSVの取込</h3><p class="muted">' + esc(RECV.srcName) + '　' + count + '行</p>' +
    '<div class="form-grid">' + bankMapSelect('date', '日付の列') + bankMapSelect('amount', '金額の列') +
    bankMapSelect('desc', '摘要の列') + bankMapSelect('io', '入出金の列（任意）') + '</div>' + warn +
    '<h4>プレビュー（先頭8行）</h4><table class="list-table bank-preview"><thead><tr><th>日付</th><th>金額</th><th>摘要</th></tr></thead><tbody>' +
    preview + '</tbody></table><div class="form-acts">' + headBtn('キャンセル', 'bankReset', '') +
    headBtn('この内容で取り込む', 'bankCommit', '', 'primary') + '</div></div>';
}

function bankOption(inv, cust, rest, chosen) {
  return '<option value="' + esc(inv.id) + '"' + (chosen ? ' selected' : '') + '>' + esc((inv.no || '') + '　' + (cust || '（得意先なし）') + '　残' + yen(rest)) + '</option>';
}

/** The screen's index of open invoices as last drawn, for filling a selector when opened. */
var BANK_INDEX = null;

/** The group of up to 40 open invoices that are not among the row's candidates. */
function bankOthersHTML(index, ids) {
  const others = [];
  for (const e of index.open) {
    if (others.length >= BANK_OTHER_OPTIONS) break;
    if (e.rest > 0 && !ids.has(e.inv.id)) others.push(bankOption(e.inv, e.cust, e.rest, false));
  }
  return others.length ? '<optgroup label="その他の未収">' + others.join('') + '</optgroup>' : '';
}

/**
 * A selector gets the rest of its candidates and the other invoices when it is first
 * opened or focused (before any key or click reaches it): a hundred rows of every
 * option made the browser's parsing of the selectors most of the tab's drawing time,
 * and ranking six candidates for every row most of the scoring time.
 */
function fillBankSelect(e) {
  const sel = /** @type {any} */ (e.target);
  if (!sel || sel.tagName !== 'SELECT' || !sel.hasAttribute('data-others') || !BANK_INDEX) return;
  sel.removeAttribute('data-others');
  const row = findById('bank', sel.getAttribute('data-bank'));
  const ids = new Set(Array.from(sel.options).map((o) => o.value).filter(Boolean));
  const more = row ? bankCands(row, BANK_INDEX, BANK_CAND_OPTIONS).filter((c) => !ids.has(c.inv.id)) : [];
  for (const c of more) ids.add(c.inv.id);
  sel.insertAdjacentHTML('beforeend', more.map((c) => bankOption(c.inv, c.cust, c.rest, false)).join('') + bankOthersHTML(BANK_INDEX, ids));
  applyLangScope(sel);
}

if (typeof document !== 'undefined' && document.addEventListener) {
  document.addEventListener('focusin', fillBankSelect);
  document.addEventListener('pointerdown', fillBankSelect, true);
}

/** One pending row: badge, amount, the selector of its best candidate (the others added when opened), the buttons. */
function bankPendingRow(row, cands, auto) {
  const badge = auto ? '<span class="badge b-green">自動</span>' : cands.count ? '<span class="badge b-amber">要確認</span>' : '<span class="badge b-gray">候補なし</span>';
  const sel = '<select data-bank="' + esc(row.id) + '" data-others="1"><option value="">（未選択）</option>' +
    cands.slice(0, BANK_FIRST_OPTIONS).map((c) => bankOption(c.inv, c.cust, c.rest, auto === c.inv)).join('') + '</select>';
  return '<tr data-bank-row="' + esc(row.id) + '"><td>' + esc(dsp(row.date)) + '</td><td><div>' + (esc(row.desc || '') || '—') + '</div>' + badge + '</td>' +
    '<td class="num strong">' + yen(parseNum(row.amount)) + '</td><td>' + sel + '</td>' +
    '<td class="row-acts"><button type="button" class="btn sm primary" data-act="bankApply" data-id="' + esc(row.id) + '">消込</button>' +
    rowBtn('bankIgnore', row.id, 'i-x', '対象外') + '</td></tr>';
}

/**
 * The pending rows' card: every row is asked for its automatic choice (for the
 * count), the drawn rows for their best candidate and whether they have any.
 */
function bankPendingHTML(index) {
  const pending = recvPending();
  const idx = index || recvIndex();
  BANK_INDEX = idx;
  const limit = listRowLimit('recvBank');
  let autoN = 0;
  const rows = [];
  pending.forEach((row, i) => {
    const auto = bankAuto(row, idx);
    if (auto) autoN++;
    if (i < limit) rows.push(bankPendingRow(row, bankCands(row, idx, BANK_FIRST_OPTIONS), auto));
  });
  const head = '<div class="card-head"><h3>未消込の入金</h3><span class="muted">' + pending.length + '件（自動判定 ' + autoN + '件）</span>' +
    (pending.length ? headBtn('自動消込をまとめて実行（' + autoN + '件）', 'bankAutoAll', '', 'primary sm') : '') + '</div>';
  if (!pending.length) return head + '<div class="card list-empty">未消込の入金はありません</div>';
  // A row out of sight is skipped whole: its cells are neither styled nor laid out until scrolled to.
  return head + '<div class="card list-card scroll-x row-grid"' + rowGridStyle(BANK_COLS) + '><table class="list-table bank-table">' +
    listTableHead(BANK_COLS) + '<tbody>' + rows.join('') + '</tbody></table></div>' + moreRowsLine('recvBank', pending.length, rows.length);
}

/** The bank tab; `index` is the screen's index of open invoices when the caller has it. */
function viewRecvBank(index) {
  if (bankRowCount()) return bankImportHTML();
  return '<div id="list-recvBank">' + bankPendingHTML(index) + '</div><div class="card bank-file"><p>銀行の入出金明細CSV（UTF-8 / Shift_JIS）を取り込むと、金額・得意先名・請求番号で自動照合します。出金行は自動で除外されます。</p>' +
    headBtn('CSVを選択', 'bankPick', '', '', 'i-upload') + '</div>';
}
