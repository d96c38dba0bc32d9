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
    const entry = {
      id: uid('al'),
      at: nowStamp(),
      user: (user && user.name) || 'system',
      kind: String(kind || 'update'),
      msg: msg == null ? '' : String(msg),
      prev: lastAuditHash(),
    };
    entry.hash = auditHash(entry);
    S.auditLog.push(entry);
    if (S.auditLog.length > AUDIT_MAX) foldOldestAudit(S.auditLog.length - AUDIT_MAX);
  } catch {
    // An audit entry is never worth failing the operation for.
  }
}

// Chained entries: each carries the hash of the entry before it and a hash over that
// and its own fields, so an edited entry no longer matches its hash and a removed one
// leaves its successor pointing at nothing. Entries folded away at the cap leave the
// hashes their successors point at in meta.auditCheckpoint.

/** The hash of an entry's previous hash and its own fields. */
function auditHash(e) {
  return sha256Hex([e.prev || '', e.id, e.at, e.user, e.kind, e.msg].map((v) => String(v == null ? '' : v)).join('\n'));
}

function lastAuditHash() {
  for (let i = S.auditLog.length - 1; i >= 0; i--) {
    const e = S.auditLog[i];
    if (e && typeof e.hash === 'string') return e.hash;
  }
  const cp = S.meta && Array.isArray(S.meta.auditCheckpoint) ? S.meta.auditCheckpoint : [];
  return cp.length ? cp[cp.length - 1] : '';
}

/** Removes the n oldest entries, keeping the hashes that the remaining entries point at. */
function foldOldestAudit(n) {
  const gone = S.auditLog.splice(0, n);
  const goneHashes = new Set(gone.map((e) => e && e.hash).filter(Boolean));
  const old = S.meta && Array.isArray(S.meta.auditCheckpoint) ? S.meta.auditCheckpoint : [];
  const keep = new Set();
  for (const e of S.auditLog) {
    if (e && e.prev && (goneHashes.has(e.prev) || old.includes(e.prev))) keep.add(e.prev);
  }
  if (!S.meta || typeof S.meta !== 'object') S.meta = {};
  S.meta.auditCheckpoint = [...keep];
}

/**
 * Whether the chain holds: the entries whose hash no longer matches (edited) and those
 * whose predecessor is missing (an entry before them removed). Entries of two devices
 * written at the same time may share a predecessor; that is no fault.
 */
function auditChainState() {
  const log = Array.isArray(S && S.auditLog) ? S.auditLog : [];
  const known = new Set(S && S.meta && Array.isArray(S.meta.auditCheckpoint) ? S.meta.auditCheckpoint : []);
  for (const e of log) if (e && typeof e.hash === 'string') known.add(e.hash);
  let edited = 0;
  let removed = 0;
  let unchained = 0;
  let chained = 0;
  for (const e of log) {
    if (!e || typeof e.hash !== 'string') {
      // Entries from before the chain are only a fault after the first chained one.
      if (chained) unchained++;
      continue;
    }
    chained++;
    if (auditHash(e) !== e.hash) edited++;
    else if (e.prev && !known.has(e.prev)) removed++;
  }
  return { chained, edited, removed: removed + unchained, intact: !edited && !removed && !unchained };
}
