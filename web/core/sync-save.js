// Loading the data document at boot and writing it back after every change: in
// server mode as a patch against SERVER_BASE (the copy last known to be on the
// host), whole when the host has no document yet; standalone in local storage.

/** The data document as last known to be stored on the host; null until boot. @type {any} */
var SERVER_BASE = null;

/** The host's name for the stored version that SERVER_BASE mirrors exactly; '' when unknown. */
var BASE_REVISION = '';

/**
 * `at` of the pending change that S carries (a failed save of this page life wrote
 * it); 0 when none. A pending change from an earlier page life is not in S: a save
 * must neither clear nor replace it before it has been offered.
 */
var PENDING_OWN_AT = 0;

const MSG_SAVE_PATCH_FAILED = '保存できませんでした。変更はこの端末に一時保存しました。接続が戻ったら自動で再送します';
const MSG_SAVE_FULL_FAILED = 'サーバーに接続できません。変更はこの端末に一時保存しました。接続が戻ったら、もう一度「保存」を押してください（自動再送も行われます）';
const MSG_SAVE_ERROR = '保存できませんでした（保存容量の上限に達した可能性があります）。設定→バックアップで書き出してください。';
const MSG_SAVE_HELD = '保存できませんでした。この端末には前回一時保存した変更が残っています。先にそちらを送信するか破棄してください';

/** True for a value that can be a data document. */
function isDataDocument(d) {
  return !!(d && d.company && d.items);
}

/** The host answered, but its data file is not a data document: reloading cannot help. */
class DataDocumentError extends Error {}

/** The data document at boot, migrated; throws with the message for the connection screen. */
function loadData() {
  return IS_SERVER ? loadServerData() : loadLocalData();
}

function loadServerData() {
  const r = FILE_API.loadRaw();
  if (r.status === 200) {
    let d;
    try {
      d = JSON.parse(r.text);
    } catch {
      throw new DataDocumentError('サーバーのデータを読み込めませんでした（JSON形式が壊れている可能性があります）');
    }
    if (isDataDocument(d)) {
      // The base is what the host holds, unmigrated: the first save then carries
      // every record that migration changed.
      SERVER_BASE = JSON.parse(r.text);
      BASE_REVISION = r.header(REVISION_HEADER);
      return migrate(d);
    }
    throw new DataDocumentError('サーバーのデータ形式が正しくありません');
  }
  if (r.status === 204) {
    // Nothing stored yet: this is the only case that makes the sample document.
    const seed = migrate(seedData());
    const text = JSON.stringify(seed);
    const saved = FILE_API.saveRaw(text);
    if (saved.status !== 200) throw new Error('初期データをサーバーに保存できませんでした');
    SERVER_BASE = JSON.parse(text);
    BASE_REVISION = saved.header(REVISION_HEADER);
    return seed;
  }
  throw new Error(r.status === 0 ? 'サーバーPCに接続できません' : 'サーバーエラー（HTTP ' + r.status + '）');
}

function loadLocalData() {
  try {
    const text = localStorage.getItem(STORE_KEY);
    const d = text ? JSON.parse(text) : null;
    if (isDataDocument(d)) return migrate(d);
  } catch (e) {
    console.warn('stored data document unreadable', e);
  }
  const seed = migrate(seedData());
  try {
    localStorage.setItem(STORE_KEY, JSON.stringify(seed));
  } catch {
    // The sample still works for this page; the next save tries again.
  }
  return seed;
}

/** Stores the data document; true when it is stored (on the host or in this browser). */
function save() {
  try {
    if (!S.meta || typeof S.meta !== 'object') S.meta = {};
    const earlier = IS_SERVER ? pendingGet() : null;
    const baseAt = earlier ? earlier.baseAt || '' : S.meta.updatedAt || '';
    S.meta.updatedAt = nowStamp();
    if (!IS_SERVER) return saveLocal();
    let patch = null;
    if (SERVER_BASE) {
      try {
        patch = buildPatch(SERVER_BASE, S);
      } catch {
        patch = null;
      }
    }
    if (patch) {
      const r = FILE_API.patchRaw(JSON.stringify(patch), BASE_REVISION);
      if (r.status === 200) {
        adoptPatchReply(r);
        markSynced();
        settleDerived(true);
        return true;
      }
      if (refusedForGood(r.status)) return keepRefused(baseAt, patch, r);
      if (r.status !== 404) return keepUnsent(baseAt, patch, MSG_SAVE_PATCH_FAILED);
    }
    return saveWhole(baseAt, patch);
  } catch {
    toast(MSG_SAVE_ERROR, 'err');
    return false;
  }
}

function saveLocal() {
  storeLocalDocument(JSON.stringify(S));
  const snapshot = pageFn('autoSnapshot');
  if (snapshot) {
    try {
      snapshot();
    } catch {
      // Snapshots are optional; the save itself succeeded.
    }
  }
  return true;
}

/**
 * Writes the document to this browser's storage. A full storage first gives up the
 * oldest daily snapshots, one at a time: the document never loses its place to a
 * copy of itself. Throws when it still does not fit.
 */
function storeLocalDocument(text) {
  const dropOldest = pageFn('dropOldestSnapshot');
  for (;;) {
    try {
      localStorage.setItem(STORE_KEY, text);
      return;
    } catch (e) {
      if (!dropOldest || !dropOldest()) throw e;
    }
  }
}

/** The whole document to /api/save: when the host has none yet, or no base to patch from. */
function saveWhole(baseAt, patch) {
  const text = JSON.stringify(S);
  const r = FILE_API.saveRaw(text);
  if (r.status === 200) {
    SERVER_BASE = JSON.parse(text); // a deep copy of S, from the text already made
    BASE_REVISION = r.header(REVISION_HEADER);
    return markSynced();
  }
  let unsent = patch;
  if (!unsent && SERVER_BASE) {
    try {
      unsent = buildPatch(SERVER_BASE, S);
    } catch {
      unsent = null;
    }
  }
  if (refusedForGood(r.status)) return keepRefused(baseAt, unsent, r);
  return keepUnsent(baseAt, unsent, MSG_SAVE_FULL_FAILED);
}

/**
 * A refusal that sending the same change again cannot mend (the body itself was
 * refused, or is too large). Network failures, 5xx, and refusals that depend on the
 * moment (sign-in, a lost data file, a busy host) are worth resending.
 */
function refusedForGood(status) {
  return status >= 400 && status < 500 && ![401, 404, 408, 409, 429].includes(status);
}

function markSynced() {
  // Clears only the pending change this save carried; one from an earlier page life
  // waits to be offered.
  const pending = pendingGet();
  if (pending && pending.at === PENDING_OWN_AT) pendingClear();
  PENDING_OWN_AT = 0;
  setOffline(false);
  return true;
}

/** A pending change S does not carry (from an earlier page life or another tab). */
function foreignPending() {
  const pending = pendingGet();
  return pending && pending.at !== PENDING_OWN_AT ? pending : null;
}

/** The pending record for S: stored, and then carried by S. Its `at`, or 0. */
function storeOwnPending(baseAt, patch, refused) {
  let baseText = null;
  if (SERVER_BASE) {
    const t = JSON.stringify(SERVER_BASE);
    if (t.length < PENDING_BASE_MAX) baseText = t;
  }
  const at = pendingSet(JSON.stringify(S), baseAt, patch, baseText, refused);
  if (at) PENDING_OWN_AT = at;
  return at;
}

/** A save that did not reach the host: kept as the pending change, reported, false. */
function keepUnsent(baseAt, patch, message) {
  setOffline(true);
  // One pending change at a time: an earlier one that S lacks is never overwritten.
  if (foreignPending()) {
    toast(MSG_SAVE_HELD, 'err');
    return false;
  }
  const kept = storeOwnPending(baseAt, patch, null);
  // Claim the change is kept on this device only when it is.
  toast(kept ? message : MSG_SAVE_ERROR, 'err');
  return false;
}

/** A save the host refused for good: kept on this device, not resent by itself, reported. */
function keepRefused(baseAt, patch, reply) {
  const refused = { status: reply.status, error: refusalText(reply) };
  if (foreignPending()) {
    toast(MSG_SAVE_HELD, 'err');
    return false;
  }
  storeOwnPending(baseAt, patch, refused);
  showRefusedModal(refused);
  return false;
}

/** The host's reason: the `error` of a JSON reply, else its plain text. */
function refusalText(reply) {
  const parsed = parseOr(reply.text, null);
  const text = parsed && typeof parsed.error === 'string' ? parsed.error : String(reply.text || '');
  return text.slice(0, 200);
}

/**
 * Takes the host's merged document (the patch reply) as S, and keeps it as
 * SERVER_BASE. The parsed reply itself becomes the base; S gets its own copy in
 * which every record that is unchanged keeps the object the page already holds, so
 * only what the merge changed is copied (a whole second copy of a large document
 * costs more than reading it).
 */
function adoptMerged(reply) {
  const merged = parseOr(reply.text, null);
  if (!merged || typeof merged !== 'object' || !merged.company) {
    SERVER_BASE = obClone(S);
    BASE_REVISION = '';
    return;
  }
  const intoBase = BASE_REVISION !== '' && reply.header(REPLACED_REVISION_HEADER) === BASE_REVISION;
  S = intoBase ? keepOwnRecords(merged, S) : copyReusing(merged, S);
  SERVER_BASE = merged;
  BASE_REVISION = reply.header(REVISION_HEADER);
}

/** True while a save sends the figures settled after a merge. */
var SETTLING = false;

/**
 * Works out again the figures the page derives from records of several devices (an
 * item's stock from its moves) on S. After a merge, figures that the other devices'
 * records changed go to the host at once (one more save, never more), so that its
 * copy agrees too.
 */
function settleDerived(sendNow) {
  const settle = pageFn('stockSettle');
  if (!settle || SETTLING) return;
  let changed = 0;
  try {
    changed = settle(S);
  } catch {
    // Figures left as stored are still readable; the next load works them out again.
  }
  if (!changed || !sendNow || !IS_SERVER) return;
  SETTLING = true;
  try {
    save();
  } finally {
    SETTLING = false;
  }
}

/**
 * A copy of the document `next` that shares no object with it: records and whole
 * values of `prev` with the same JSON text are reused, everything else is copied.
 */
function copyReusing(next, prev) {
  const out = {};
  for (const key of Object.keys(next)) {
    const value = next[key];
    if (PATCH_COLLECTIONS.includes(key) && Array.isArray(value)) out[key] = copyRecords(value, asList(prev && prev[key]));
    else out[key] = reuseOrCopy(prev && prev[key], value);
  }
  return out;
}

/** `mine` when it has the same JSON text as `value` (and is not that object), else a copy of `value`. */
function reuseOrCopy(mine, value) {
  return mine !== undefined && mine !== value && sameJson(mine, value) ? mine : obClone(value);
}

/**
 * copyReusing without comparing, for a patch that went into exactly the version
 * SERVER_BASE mirrors: then every record of `prev` was either found equal to its
 * base by buildPatch or sent, so the merged document holds what `prev` holds. A
 * list is kept whole when its records line up one to one, by id and in order, with
 * the merged list; a list that does not (ids missing, repeated or moved) and meta,
 * which the host stamps, come from the merged document as before.
 */
function keepOwnRecords(next, prev) {
  const out = {};
  for (const key of Object.keys(next)) {
    const value = next[key];
    const mine = prev ? prev[key] : undefined;
    if (PATCH_COLLECTIONS.includes(key) && Array.isArray(value)) {
      out[key] = sameIdsInOrder(value, mine) ? mine : copyRecords(value, asList(mine));
    } else if (WHOLE_KEYS.includes(key) && key !== 'meta' && mine !== undefined) {
      out[key] = mine;
    } else {
      out[key] = reuseOrCopy(mine, value);
    }
  }
  return out;
}

/** Whether both lists hold records with the same ids in the same order, no id twice. */
function sameIdsInOrder(list, mine) {
  if (!Array.isArray(mine) || mine.length !== list.length) return false;
  const seen = new Set();
  for (let i = 0; i < list.length; i++) {
    const a = list[i];
    const b = mine[i];
    if (!hasRecordId(a) || !hasRecordId(b) || a.id !== b.id || seen.has(a.id)) return false;
    seen.add(a.id);
  }
  return true;
}

function copyRecords(next, prev) {
  const old = indexById(prev);
  const reused = new Set();
  return next.map((rec) => {
    const mine = hasRecordId(rec) ? old.get(rec.id) : undefined;
    if (mine === undefined || mine === rec || reused.has(mine) || !sameJson(mine, rec)) return obClone(rec);
    reused.add(mine);
    return mine;
  });
}

/** The host's current document, migrated; null outside server mode or when there is none. */
function latestServerData() {
  if (!IS_SERVER) return null;
  const r = FILE_API.loadRaw();
  if (r.status !== 200) return null;
  const d = parseOr(r.text, null);
  return d && typeof d === 'object' && d.company ? migrate(d) : null;
}

/** Asks, then reloads the page from the host (the reloadServer action). */
function reloadServerData() {
  if (!IS_SERVER) return;
  confirmModal('サーバーから再読込',
    'このPCに保存されている最新データを読み込みます。この画面で保存していない変更は失われます。',
    () => location.reload(), '再読込する', 'primary');
}
