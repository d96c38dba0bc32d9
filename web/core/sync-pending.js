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
 * reduced record without patch and base; when even that fails, nothing.
 */
function pendingSet(json, baseAt, changes, base) {
  const at = Date.now();
  const full = { json, baseAt: baseAt || '', changes: changes || null, base: base || null, at };
  try {
    localStorage.setItem(PENDING_KEY, JSON.stringify(full));
    return true;
  } catch {
    try {
      localStorage.setItem(PENDING_KEY, JSON.stringify({ json, baseAt: baseAt || '', at }));
      return true;
    } catch {
      return false;
    }
  }
}

function pendingClear() {
  try {
    localStorage.removeItem(PENDING_KEY);
  } catch {
    // Nothing stored, nothing to clear.
  }
}
