// Audit entries: every operation that the log should show adds one with logAct.
// The entry changes the document in memory only; the next save carries it.

const AUDIT_MAX = 5000;

/** Kind → label and badge class; any other kind shows as "記録" in grey. */
const AUDIT_KINDS = Object.freeze({
  login: { label: 'ログイン', cls: 'b-gray' },
  logout: { label: 'ログアウト', cls: 'b-gray' },
  create: { label: '新規', cls: 'b-green' },
  update: { label: '更新', cls: 'b-blue' },
  delete: { label: '削除', cls: 'b-red' },
  stock: { label: '在庫', cls: 'b-amber' },
  settings: { label: '設定', cls: 'b-gray' },
  backup: { label: 'バックアップ', cls: 'b-gray' },
  pdf: { label: 'PDF', cls: 'b-blue' },
  user: { label: 'ユーザー', cls: 'b-gray' },
});
const AUDIT_OTHER = Object.freeze({ label: '記録', cls: 'b-gray' });

/** Label and badge class of a stored kind. */
function auditKind(kind) {
  return Object.prototype.hasOwnProperty.call(AUDIT_KINDS, kind) ? AUDIT_KINDS[kind] : AUDIT_OTHER;
}

/** Adds an audit entry; never fails the calling operation. */
function logAct(kind, msg) {
  try {
    if (!S) return;
    if (!Array.isArray(S.auditLog)) S.auditLog = [];
    const user = signedInUser();
    S.auditLog.push({
      id: uid('al'),
      at: nowStamp(),
      user: (user && user.name) || 'system',
      kind: String(kind || 'update'),
      msg: msg == null ? '' : String(msg),
    });
    if (S.auditLog.length > AUDIT_MAX) S.auditLog.splice(0, S.auditLog.length - AUDIT_MAX);
  } catch {
    // An audit entry is never worth failing the operation for.
  }
}
