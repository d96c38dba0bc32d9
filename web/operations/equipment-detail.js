// The equipment detail dialog with its maintenance history, the deletions and the
// register's actions.

function eqMaintTableHTML(e) {
  const rows = (Array.isArray(e.maint) ? e.maint : []).filter((m) => m && typeof m === 'object');
  if (!rows.length) return '<p class="muted">記録はありません</p>';
  // Newest first on screen; each button names its entry by id, never by screen row.
  const shown = rows.map((m, i) => ({ m, i })).sort((a, b) => {
    const x = String(a.m.date || '');
    const y = String(b.m.date || '');
    return x < y ? 1 : x > y ? -1 : b.i - a.i;
  });
  const eid = String(e.id);
  return '<table class="list-table"><thead><tr><th>日付</th><th>種別</th><th>内容</th><th>担当</th><th>費用</th><th></th></tr></thead><tbody>' +
    shown.map(({ m }) => {
      const cost = parseNum(m.cost);
      return '<tr><td>' + esc(dsp(m.date)) + '</td><td><span class="badge b-gray">' + esc(m.type || '') + '</span></td>' +
        '<td>' + esc(m.content || '') + '</td><td>' + esc(m.tech || '') + '</td>' +
        '<td class="num">' + (cost ? yen(cost) : '—') + '</td>' +
        '<td>' + rowBtn('delMaint', eid + '|' + String(m.id || ''), 'i-trash', '削除') + '</td></tr>';
    }).join('') + '</tbody></table>';
}

function openEquipDetail(id) {
  const e = eqOf(id);
  if (!e) return;
  eqMaintIds(e);
  const day = today();
  const end = warrantyEnd(e);
  const expired = eqWarrantyExpired(e, day);
  const names = customerNames();
  const eid = String(e.id);
  const cell = (label, html) => '<div><div class="muted small">' + label + '</div><div class="strong">' + html + '</div></div>';
  const box = showModal('<div class="modal wide" role="dialog">' + modalHead('設備詳細　' + (e.code || '')) +
    '<div class="modal-body"><div class="eq-head"><div class="eq-name">' + esc(e.name || '') + '</div>' +
    '<div class="muted">' + esc((e.model || '—') + '　／　S/N ' + (e.serial || '—') + '　／　数量 ' + num(parseNum(e.qty) || 1)) + '</div>' +
    '<div>' + statusBadge(E_STATUS, e.status) + (e.cat ? ' <span class="badge b-gray">' + esc(e.cat) + '</span>' : '') + '</div>' +
    '<div class="row-acts">' +
    '<button type="button" class="btn sm" data-act="editEquip" data-id="' + esc(eid) + '">編集</button>' +
    '<button type="button" class="btn sm primary" data-act="addMaint" data-id="' + esc(eid) + '">＋メンテ記録</button>' +
    '<button type="button" class="btn sm danger" data-act="delEquip" data-id="' + esc(eid) + '">削除</button></div></div>' +
    '<div class="form-grid">' +
    cell('得意先', esc(names.get(e.customerId) || '—')) +
    cell('設置場所', esc(e.site || '—')) +
    cell('設置日', esc(e.install ? djp(e.install) : '—')) +
    cell('保証期限', end ? '<span' + (expired ? ' class="red"' : '') + '>' + esc(djp(end) + (expired ? '（切れ）' : '')) + '</span>' : '—') +
    cell('次回点検', esc(e.nextCheck ? djp(e.nextCheck) : '—')) +
    cell('メンテ累計費用', yen(eqMaintCost(e))) + '</div>' +
    (e.note ? '<div class="eq-note">' + esc(e.note) + '</div>' : '') +
    '<h4>メンテナンス履歴</h4>' + eqMaintTableHTML(e) + '</div>' +
    '<div class="modal-foot"><span class="spacer"></span><button type="button" class="btn" data-act="closeModal">閉じる</button></div></div>');
  applyLangScope(box);
}

/** Key "<equipment id>|<entry id>". */
function delMaint(key) {
  const cut = String(key).indexOf('|');
  if (cut < 0) return;
  const e = eqOf(String(key).slice(0, cut));
  const mid = String(key).slice(cut + 1);
  if (!e || !mid || !Array.isArray(e.maint)) return;
  confirmModal('メンテ記録の削除', 'このメンテナンス記録を削除します。', () => {
    // Looked up again: another device's change may have arrived while the question was open.
    const rec = eqOf(e.id);
    const at = rec && Array.isArray(rec.maint) ? rec.maint.findIndex((m) => m && String(m.id) === mid) : -1;
    if (at < 0) { openEquipDetail(e.id); return; }
    rec.maint.splice(at, 1);
    if (save()) toast('削除しました', 'ok');
    render();
    openEquipDetail(rec.id);
  });
}

function delEquip(id) {
  const e = eqOf(id);
  if (!e) return;
  confirmModal('設備の削除', '設備 <b>' + esc((e.code || '') + '　' + (e.name || '')) + '</b> を削除します。', () => {
    S.equipment = coll('equipment').filter((r) => r !== e);
    const ok = save();
    closeModal();
    if (ok) toast('削除しました', 'ok');
    render();
  });
}

/** Opens the detail dialog of the record. */
function openEquip(id) { openEquipDetail(id); }

Object.assign(ACTIONS, {
  newEquip: () => openEquipForm(''),
  editEquip: (id) => openEquipForm(id),
  openEquip: (id) => openEquip(id),
  addMaint: (id) => openMaintForm(id),
  delMaint: (key) => delMaint(key),
  delEquip: (id) => delEquip(id),
});
