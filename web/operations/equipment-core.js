// The equipment register: warranty and inspection states, the filtered list, the
// list table and the screen.

const EQUIP_COLS = [['管理番号', '12%'], ['設備／型番', '22%'], ['得意先／設置場所', '20%'], ['設置日／保証', '14%'],
  ['状態', '8%'], ['次回点検', '10%'], ['操作', '14%']];

/** The end of the warranty: installation date plus the warranty months; empty without an installation date. */
function warrantyEnd(e) {
  if (!e || !e.install) return '';
  return addMonths(String(e.install), parseNum(e.warranty));
}

/** The warranty ended before the given day (ISO texts compare as dates). */
function eqWarrantyExpired(e, day) {
  const end = warrantyEnd(e);
  return !!end && end < day;
}

/** The next inspection is set and not later than the given day. */
function eqCheckDue(e, day) {
  return !!(e && e.nextCheck) && String(e.nextCheck) <= day;
}

/** The sum of the maintenance costs. */
function eqMaintCost(e) {
  let sum = 0;
  for (const m of (e && Array.isArray(e.maint) ? e.maint : [])) if (m) sum += parseNum(m.cost);
  return sum;
}

/** The equipment categories: the configured list, then any in use. */
function equipCatList() {
  const cats = (S && S.cats && Array.isArray(S.cats.equip)) ? S.cats.equip.slice() : [];
  const seen = new Set(cats);
  for (const e of coll('equipment')) if (e && e.cat && !seen.has(e.cat)) { seen.add(e.cat); cats.push(String(e.cat)); }
  return cats;
}

/** Adds a category typed into the form to the equipment category list. */
function eqRememberCat(cat) {
  if (!cat) return;
  if (!S.cats || typeof S.cats !== 'object') S.cats = {};
  if (!Array.isArray(S.cats.equip)) S.cats.equip = [];
  if (!S.cats.equip.includes(cat)) S.cats.equip.push(cat);
}

/** The records of the status, category and search filters, by code. */
function filteredEquipment(names) {
  const f = FILTERS.equipment || {};
  const status = f.status || 'all';
  const cat = f.cat || 'all';
  const nq = norm(f.q || '');
  const cn = names || customerNames();
  const hits = [];
  for (const e of coll('equipment')) {
    if (!e || typeof e !== 'object') continue;
    if (status !== 'all' && statusOf(E_STATUS, e.status) !== status) continue;
    if (cat !== 'all' && String(e.cat || '') !== cat) continue;
    if (nq && !norm([e.code, e.name, e.model, e.serial, e.site, cn.get(e.customerId)].join(' ')).includes(nq)) continue;
    hits.push({ e, code: String(e.code == null ? '' : e.code) });
  }
  hits.sort((a, b) => (a.code < b.code ? -1 : a.code > b.code ? 1 : 0));
  return hits.map((h) => h.e);
}

function equipmentRow(e, names, day) {
  const id = String(e.id == null ? '' : e.id);
  const end = warrantyEnd(e);
  const expired = eqWarrantyExpired(e, day);
  const check = e.nextCheck
    ? '<span class="badge ' + (eqCheckDue(e, day) ? 'b-red' : 'b-gray') + '">' + esc(dsp(e.nextCheck)) + '</span>' : '—';
  return '<tr class="row-link" data-act="openEquip" data-id="' + esc(id) + '">' +
    '<td><div class="strong mono">' + esc(e.code || '') + '</div><div class="small muted">' + esc(e.serial || '') + '</div></td>' +
    '<td><div class="strong">' + esc(e.name || '') + '</div><div class="muted">' + esc(e.model || '') +
    (e.cat ? ' <span class="badge b-gray">' + esc(e.cat) + '</span>' : '') + '</div></td>' +
    '<td><div class="strong">' + esc(names.get(e.customerId) || '—') + '</div><div class="muted">' + esc(e.site || '') + '</div></td>' +
    '<td><div>' + esc(e.install ? dsp(e.install) : '—') + '</div><div class="small' + (expired ? ' red' : ' muted') + '">' +
    esc('保証 ' + (end ? dsp(end) : '—') + (expired ? '（切れ）' : '')) + '</div></td>' +
    '<td>' + statusBadge(E_STATUS, e.status) + '</td>' +
    '<td>' + check + '</td>' +
    '<td class="row-acts">' + rowBtn('addMaint', id, 'i-plus', 'メンテ記録') + rowBtn('editEquip', id, 'i-edit', '編集') +
    rowBtn('delEquip', id, 'i-trash', '削除') + '</td></tr>';
}

function equipmentListHTML() {
  const names = customerNames();
  const day = today();
  const hits = filteredEquipment(names);
  const drawn = hits.slice(0, listRowLimit('equipment'));
  return listTable(EQUIP_COLS, drawn.map((e) => equipmentRow(e, names, day)), '',
    '設備が登録されていません。「新規設備」から登録してください。', moreRowsLine('equipment', hits.length, drawn.length));
}

function viewEquipment() {
  const f = FILTERS.equipment || {};
  let running = 0;
  for (const e of coll('equipment')) if (e && e.status !== 'removed') running++;
  const head = pageHead('設備台帳', '設置機器・保守管理（' + num(running) + '台稼働）',
    headBtn('新規設備', 'newEquip', '', 'primary', 'i-plus') +
    headBtn('CSV', 'exportCSV', 'equipment', '', 'i-download'));
  return head + '<div class="card stock-card"><div class="toolbar">' +
    searchBox('equipment', '管理番号・品名・型番・シリアル・設置場所で検索') +
    filterSelect('equipment', 'cat', [['all', 'すべてのカテゴリ'], ...equipCatList().map((c) => [c, c])], f.cat || 'all') +
    filterSelect('equipment', 'status', [['all', 'すべての状態'], ...Object.keys(E_STATUS).map((k) => [k, E_STATUS[k].label])],
      f.status || 'all') + '</div>' +
    '<div id="list-equipment">' + equipmentListHTML() + '</div>' +
    '<p class="list-note">保証期限は「設置日＋保証期間（月）」で自動計算されます。次回点検日が過ぎている設備は赤く表示されます。</p></div>';
}

/**
 * Gives every maintenance entry without an id one made from its content, so two
 * devices that upgrade the same record name its old entries alike. Identical
 * entries are told apart by their occurrence.
 */
function eqMaintIds(e) {
  if (!e || !Array.isArray(e.maint)) return;
  const taken = new Set();
  for (const m of e.maint) if (m && typeof m === 'object' && m.id) taken.add(String(m.id));
  for (const m of e.maint) {
    if (!m || typeof m !== 'object' || m.id) continue;
    const src = [m.date, m.type, m.content, m.tech, m.cost].map((v) => String(v == null ? '' : v)).join('\u0001');
    let h = 0x811c9dc5;
    for (let i = 0; i < src.length; i++) h = Math.imul(h ^ src.charCodeAt(i), 0x01000193) >>> 0;
    const base = 'm' + h.toString(36);
    let id = base;
    for (let n = 2; taken.has(id); n++) id = base + '-' + n;
    taken.add(id);
    m.id = id;
  }
}
