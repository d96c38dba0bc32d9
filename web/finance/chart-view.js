// The chart of accounts screen (科目設定): accounts with their totals, the account
// form, renaming (which carries the name into vouchers and the automatic accounts)
// and deleting.

function accountTypeBadge(type) {
  const label = Object.prototype.hasOwnProperty.call(ACCOUNT_TYPES, type) ? ACCOUNT_TYPES[type] : String(type || '');
  return `<span class="badge b-gray">${esc(label)}</span>`;
}

function viewAccounts() {
  // One trial balance for the whole table, looked up by name.
  const totals = accountTotals();
  const rows = chartArr().map((a, i) => {
    const t = totals.get(String(a.name)) || { dr: 0, cr: 0, bal: 0 };
    return `<tr><td>${esc(a.code)}</td><td class="strong">${esc(a.name)}</td><td>${accountTypeBadge(a.type)}</td>` +
      `<td>${a.side === 'dr' ? '借' : '貸'}</td><td class="num">${yen(t.dr)}</td><td class="num">${yen(t.cr)}</td>` +
      `<td class="num strong">${yen(t.bal)}</td><td><div class="row-acts">` +
      rowBtn('editAcc', String(i), 'i-edit', '編集') + rowBtn('delAcc', String(i), 'i-trash', '削除') + '</div></td></tr>';
  });
  const head = ['科目コード', '科目名', '区分', '貸借', '借方計', '貸方計', '残高', ''];
  return pageHead('科目設定', '勘定科目の追加・改名・削除ができます。仕訳帳・総勘定元帳・自動仕訳にそのまま反映されます',
    headBtn('科目を追加', 'newAcc', '', 'primary', 'i-plus')) +
    '<div class="card list-card scroll-x"><table class="list-table" style="min-width:720px"><thead><tr>' +
    head.map((h) => `<th>${esc(h)}</th>`).join('') + '</tr></thead><tbody>' + rows.join('') + '</tbody></table></div>' +
    '<p class="muted small">科目名を変更すると、その科目を使っている仕訳・自動仕訳の科目名も同時に更新されます。' +
    '弥生会計などの会計ソフトへCSVを取り込む場合は、先方の科目名と合わせておくと取り込みがスムーズです。</p>';
}

function openAccForm(index) {
  const chart = ensureChart();
  const a = index == null || index === '' ? null : chart[Number(index)];
  const typeOpts = Object.keys(ACCOUNT_TYPES).map((k) =>
    `<option value="${k}"${(a ? a.type : 'expense') === k ? ' selected' : ''}>${esc(ACCOUNT_TYPES[k])}</option>`).join('');
  const side = a ? a.side : 'dr';
  const html = '<div class="form-grid">' +
    `<label class="field"><span>科目コード</span><input name="code" placeholder="521" value="${esc(a ? a.code : '')}"></label>` +
    `<label class="field"><span>科目名</span><input name="name" required value="${esc(a ? a.name : '')}"></label>` +
    `<label class="field"><span>区分</span><select name="type">${typeOpts}</select></label>` +
    '<label class="field"><span>貸借（通常の残高側）</span><select name="side">' +
    `<option value="dr"${side === 'dr' ? ' selected' : ''}>借方</option>` +
    `<option value="cr"${side !== 'dr' ? ' selected' : ''}>貸方</option></select></label></div>` +
    '<p class="muted small">科目コードは会計ソフト側の並び順に使われます（例：111 現金／411 売上高）。</p>';
  openForm({
    title: a ? '勘定科目の編集' : '勘定科目を追加', html, submitText: '保存',
    onSave: (fd) => saveAccount(a, fd),
  });
}

/** Every stored use of an account name follows its rename. */
function renameAccount(oldName, newName) {
  for (const v of coll('journal')) for (const l of voucherLines(v)) if (l.name === oldName) l.name = newName;
  const accs = S.company && S.company.accounts;
  if (accs && typeof accs === 'object') for (const k of Object.keys(accs)) if (accs[k] === oldName) accs[k] = newName;
}

function saveAccount(a, fd) {
  const chart = ensureChart();
  const code = String(fd.get('code') || '').trim();
  const name = String(fd.get('name') || '').trim();
  if (!name) return jrRefuse('科目名を入力してください');
  if (chart.some((x) => x !== a && String(x.name) === name)) return jrRefuse('同じ科目名が既にあります');
  const type = String(fd.get('type') || 'expense');
  const side = fd.get('side') === 'cr' ? 'cr' : 'dr';
  if (a) {
    if (code) a.code = code;
    a.type = type;
    a.side = side;
    if (a.name !== name) {
      renameAccount(a.name, name);
      a.name = name;
    }
  } else {
    chart.push({ code: code || '9' + String(chart.length + 1).padStart(2, '0'), name, type, side });
  }
  closeModal();
  if (save()) toast(a ? '科目を更新しました' : '科目を追加しました', 'ok');
  render();
  return false;
}

function delAccAt(index) {
  const chart = ensureChart();
  const a = chart[Number(index)];
  if (!a) return;
  const used = coll('journal').some((v) => voucherLines(v).some((l) => l.name === a.name));
  const msg = `「${esc(a.name)}」を科目一覧から削除します。` +
    (used ? '<div class="danger-text">この科目を使った仕訳が残っています（仕訳側の科目名はそのまま残ります）</div>' : '');
  confirmModal('勘定科目の削除', msg, () => {
    chart.splice(chart.indexOf(a), 1);
    if (save()) toast('削除しました', 'ok');
    render();
  });
}

Object.assign(ACTIONS, {
  newAcc: () => openAccForm(''),
  editAcc: (id) => openAccForm(id),
  delAcc: (id) => delAccAt(id),
});
