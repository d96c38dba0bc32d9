// The pending change: the one save that could not reach the host, kept in local
// storage until it is sent again (see sync-resend.js).

/** Local-storage key of the pending change. */
const PENDING_KEY = 'orbela_pending_v1';

/** The base copy is kept only below this many characters, so the record fits beside the document. */
const PENDING_BASE_MAX = 1400000;

/** The pending change, or null (also when its text does not parse). */
function pendingGet() {
  try {
    const text = localStorage.getItem(PENDING_KEY);
    if (!text) return null;
    const p = JSON.parse(text);
    return p && typeof p === 'object' ? p : null;
  } catch {
    return null;
  }
}

/**
 * Stores the pending change: the document text, the stamp it was based on, the patch
 * from the host's copy and that copy's text. When storage is too full for that, a
 * reduced record without patch and base; when even that fails, nothing. Returns the
 * record's `at`, which names it, or 0 when nothing was stored.
 */
function pendingSet(json, baseAt, changes, base, refused) {
  const at = Math.max(Date.now(), PENDING_LAST_AT + 1);
  const full = { json, baseAt: baseAt || '', changes: changes || null, base: base || null, at };
  // A change the host refused for good is not sent again by itself.
  if (refused) Object.assign(full, { refused });
  try {
    localStorage.setItem(PENDING_KEY, JSON.stringify(full));
  } catch {
    try {
      localStorage.setItem(PENDING_KEY, JSON.stringify(Object.assign({ json, baseAt: baseAt || '', at }, refused ? { refused } : {})));
    } catch {
      return 0;
    }
  }
  PENDING_LAST_AT = at;
  return at;
}

/** The last `at` this page gave a pending change: two in the same millisecond still differ. */
var PENDING_LAST_AT = 0;

/** Whether two pending records are the same one (the same `at`). */
function samePending(a, b) {
  return !!a && !!b && a.at === b.at;
}

/** The pending change when it is still the record `p` read earlier; else null. */
function pendingStill(p) {
  const now = pendingGet();
  return samePending(now, p) ? now : null;
}

/** Removes the pending change, but only when it is still the record `p`. */
function pendingClearIf(p) {
  if (pendingStill(p)) pendingClear();
}

function pendingClear() {
  try {
    localStorage.removeItem(PENDING_KEY);
  } catch {
    // Nothing stored, nothing to clear.
  }
}
