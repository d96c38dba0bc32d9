// Adopting a small patch reply. A save names the host's version that SERVER_BASE
// mirrors; when the host still knows what changed since then, it answers with only
// that: per synchronised collection the records set and the ids deleted (by any
// device), the whole values changed, and meta. Applied to SERVER_BASE and S it
// leaves both exactly as adopting the whole merged document would, record for
// record and in list order.

/** The id the host matches a record by: a non-empty string; null for a record it never matches. */
function hostId(r) {
  return r && typeof r === 'object' && typeof r.id === 'string' && r.id !== '' ? r.id : null;
}

/** Base lists known to hold only records with an id, no id twice. */
var UNIQUE_LISTS = new WeakSet();

function uniqueIds(list) {
  if (UNIQUE_LISTS.has(list)) return true;
  const seen = new Set();
  for (const r of list) {
    const id = hostId(r);
    if (id === null || seen.has(id)) return false;
    seen.add(id);
  }
  UNIQUE_LISTS.add(list);
  return true;
}

/**
 * Whether S's list holds the records of the base list with the same ids in the same
 * order, each id once. Then save() compared them position by position and sent every
 * record that differs, so the merged list holds S's records wherever the delta does
 * not say otherwise, and S's list can take the delta itself.
 */
function linesUp(baseList, mine) {
  if (!Array.isArray(baseList) || !Array.isArray(mine) || baseList.length !== mine.length) return false;
  for (let i = 0; i < mine.length; i++) {
    const id = hostId(baseList[i]);
    if (id === null || hostId(mine[i]) !== id) return false;
  }
  return uniqueIds(baseList);
}

/**
 * Applies one collection's delta to a list in place, as the host's merges did: every
 * record with a deleted id goes, then each set record replaces the last record with
 * its id or, without one, is appended. `take(old, rec)` gives what is stored: `old`
 * is the record replaced, undefined for an append.
 */
function applyListDelta(list, dels, sets, take) {
  if (dels && dels.length) {
    const doomed = new Set(dels);
    let n = 0;
    for (const r of list) {
      const id = hostId(r);
      if (id === null || !doomed.has(id)) list[n++] = r;
    }
    list.length = n;
  }
  if (!sets || !sets.length) return;
  const last = new Map();
  for (let i = 0; i < list.length; i++) {
    const id = hostId(list[i]);
    if (id !== null) last.set(id, i);
  }
  for (const rec of sets) {
    const id = hostId(rec);
    const at = id === null ? undefined : last.get(id);
    if (at !== undefined) {
      list[at] = take(list[at], rec);
    } else {
      if (id !== null) last.set(id, list.length);
      list.push(take(undefined, rec));
    }
  }
}

/** The object with its members in the host's written order (ascending names). */
function hostOrdered(doc) {
  const out = {};
  for (const key of Object.keys(doc).sort()) out[key] = doc[key];
  return out;
}

/** Whether a parsed reply has the delta's form and starts from the version SERVER_BASE mirrors. */
function usableDelta(d) {
  if (!d || typeof d !== 'object' || d.form !== 'delta' || typeof d.revision !== 'string' || !d.revision) return false;
  if (!BASE_REVISION || d.from !== BASE_REVISION || !SERVER_BASE || typeof SERVER_BASE !== 'object') return false;
  const isMap = (v) => v && typeof v === 'object' && !Array.isArray(v);
  if (!isMap(d.set) || !isMap(d.del) || !isMap(d.obj)) return false;
  for (const name of Object.keys(d.set)) if (!PATCH_COLLECTIONS.includes(name) || !Array.isArray(d.set[name])) return false;
  for (const name of Object.keys(d.del)) if (!PATCH_COLLECTIONS.includes(name) || !Array.isArray(d.del[name])) return false;
  for (const key of Object.keys(d.obj)) if (!WHOLE_KEYS.includes(key)) return false;
  return true;
}

/**
 * Takes a delta reply (its text) into SERVER_BASE and S; false, changing nothing, when
 * it does not fit the base. The base takes the parsed records; S gets copies, except
 * where its own record already has the same JSON text.
 */
function adoptDelta(text) {
  const d = parseOr(text, null);
  if (!usableDelta(d)) return false;
  const base = SERVER_BASE;
  const mine = S || {};
  const lined = new Set(PATCH_COLLECTIONS.filter((name) => linesUp(base[name], mine[name])));
  for (const name of PATCH_COLLECTIONS) {
    const dels = d.del[name];
    const sets = d.set[name];
    if (!dels && !sets) continue;
    // A set creates the list on the host, even when its records are deleted again.
    if (sets && !Array.isArray(base[name])) base[name] = [];
    if (Array.isArray(base[name])) applyListDelta(base[name], dels, sets, (old, rec) => rec);
  }
  for (const key of Object.keys(d.obj)) base[key] = d.obj[key];
  const nextBase = hostOrdered(base);
  const next = {};
  for (const key of Object.keys(nextBase)) {
    const value = nextBase[key];
    if (PATCH_COLLECTIONS.includes(key) && Array.isArray(value)) {
      if (lined.has(key)) {
        const list = mine[key];
        applyListDelta(list, d.del[key], d.set[key], (old, rec) => (old !== undefined && sameJson(old, rec) ? old : obClone(rec)));
        next[key] = list;
      } else {
        next[key] = copyRecords(value, asList(mine[key]));
      }
    } else {
      next[key] = reuseOrCopy(mine[key], value);
    }
  }
  S = next;
  SERVER_BASE = nextBase;
  BASE_REVISION = d.revision;
  return true;
}

/**
 * After a patch the host stored but whose delta did not fit this page's base: the
 * host's document is read again, as at boot, so that S and the base agree with it.
 */
function resyncFromHost() {
  const r = FILE_API.loadRaw();
  const text = r.status === 200 ? r.text : '';
  const loaded = parseOr(text, null);
  if (!isDataDocument(loaded)) {
    SERVER_BASE = obClone(S);
    BASE_REVISION = '';
    return;
  }
  S = copyReusing(loaded, S);
  SERVER_BASE = JSON.parse(text);
  BASE_REVISION = r.header(REVISION_HEADER);
}

/** Takes the reply of a successful patch, in whichever form the host sent it. */
function adoptPatchReply(reply) {
  if (reply.header(REPLY_FORM_HEADER) === 'delta') {
    if (!adoptDelta(reply.text)) resyncFromHost();
    return;
  }
  adoptMerged(reply);
}
