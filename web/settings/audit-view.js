// The audit screen: who did what and when, with a search, a kind filter and CSV.

const AUDIT_SHOWN = 200;

/** The entries of the current filter, newest first. */
function filteredAudit() {
  const f = FILTERS.audit || {};
  const kind = f.kind || 'all';
  const q = f.q || '';
  const hits = [];
  for (const e of coll('auditLog')) {
    if (!e || typeof e !== 'object') continue;
    if (kind !== 'all' && e.kind !== kind) continue;
    if (q && !matchQ([e.user, e.msg, auditKind(e.kind).label].join(' '), q)) continue;
    hits.push(e);
  }
  return hits.sort((a, b) => {
    const x = String(a.at || '');
    const y = String(b.at || '');
    return x < y ? 1 : x > y ? -1 : 0;
  });
}

/** The entry's time as 2026/04/01 09:05; the stored text when it is no time. */
function auditWhen(e) {
  const raw = e && e.at != null ? String(e.at) : '';
  const d = new Date(raw);
  if (!raw || Number.isNaN(d.getTime())) return raw;
  return d.toLocaleString('ja-JP', { year: 'numeric', month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit' });
}

function auditRow(e) {
  const k = auditKind(e.kind);
  return '<tr><td class="nowrap">' + esc(auditWhen(e)) + '</td><td class="strong">' + esc(e.user || '') + '</td>' +
    '<td><span class="badge ' + esc(k.cls) + '">' + esc(k.label) + '</span></td><td>' + esc(e.msg || '') + '</td></tr>';
}

function auditTableHTML() {
  const list = filteredAudit();
  if (!list.length) return '<div class="card list-empty">操作ログはまだありません</div>';
  const shown = list.slice(0, AUDIT_SHOWN);
  return '<div class="card list-card"><table class="list-table"><colgroup><col style="width:18%"><col style="width:14%">' +
    '<col style="width:12%"><col></colgroup><thead><tr><th>日時</th><th>ユーザー</th><th>種別</th><th>内容</th></tr></thead><tbody>' +
    shown.map(auditRow).join('') + '</tbody></table></div>' +
    '<div class="list-foot muted small">全 ' + num(list.length) + '件／表示 ' + num(shown.length) + '件</div>';
}

function auditKindSelect() {
  const cur = (FILTERS.audit && FILTERS.audit.kind) || 'all';
  const opt = (v, label) => '<option value="' + esc(v) + '"' + (v === cur ? ' selected' : '') + '>' + esc(label) + '</option>';
  return '<select data-filter="kind" data-list="audit" style="width:180px">' + opt('all', 'すべての種別') +
    Object.keys(AUDIT_KINDS).map((k) => opt(k, AUDIT_KINDS[k].label)).join('') + '</select>';
}

/** The line telling whether the chained entries are as they were written. */
function auditChainHTML() {
  const st = auditChainState();
  if (!st.chained) return '';
  if (st.intact) return '<div class="hint-box" id="auditChain"><span class="badge b-green">改ざんチェック</span> 記録の連鎖に問題はありません</div>';
  return '<div class="hint-box" id="auditChain"><span class="badge b-red">改ざんチェック</span> 変更された記録 ' + num(st.edited) +
    '件　／　前の記録が削除された箇所 ' + num(st.removed) + '件</div>';
}

function viewAudit() {
  const head = pageHead('操作ログ', '誰が・いつ・何をしたかの記録（直近5,000件を保存）',
    '<span class="badge b-gray">' + num(coll('auditLog').length) + '件</span>' +
    '<button type="button" class="btn" data-act="exportCSV" data-id="audit">' + icon('i-download') + 'CSV</button>');
  return head + auditChainHTML() + '<div class="toolbar">' + searchBox('audit', 'ユーザー・内容で検索') + auditKindSelect() + '</div>' +
    '<div id="list-audit">' + auditTableHTML() + '</div>' +
    '<p class="list-note">※ ログイン／ログアウト、帳票の新規・更新・削除、在庫の入出庫・棚卸、設定変更、バックアップなどを自動で記録します。</p>';
}

// The CSV holds what the screen's filter keeps, every row of it.
CSV_EXPORTS.audit = () => ({
  name: '操作ログ_' + csvFileDate() + '.csv',
  rows: [['日時', 'ユーザー', '種別', '内容'], ...filteredAudit().map((e) => [auditWhen(e), e.user || '', auditKind(e.kind).label, e.msg || ''])],
});
