// What changed between two data documents, as the patch the host merges: the
// changed and new records of each synchronised collection, the removed ids and the
// whole values that differ. Also whether a queued patch would overwrite a change
// that reached the host after it was made.

/** The value as a list; anything else is an empty one. */
function asList(v) {
  return Array.isArray(v) ? v : [];
}

/** A record that can be indexed: not null and with a non-empty id. */
function hasRecordId(r) {
  return !!r && typeof r === 'object' && r.id != null && r.id !== '';
}

/** id → record; a later record with the same id replaces the earlier one. */
function indexById(list) {
  const m = new Map();
  for (const r of list) if (hasRecordId(r)) m.set(r.id, r);
  return m;
}

/** id → the first record with that id. */
function indexFirstById(list) {
  const m = new Map();
  for (const r of list) if (hasRecordId(r) && !m.has(r.id)) m.set(r.id, r);
  return m;
}

/**
 * Whether two values have the same JSON text. Walks both values instead of writing
 * them out, which is what makes comparing a large document cheap; any difference
 * the walk sees (or a value with its own toJSON) is settled by the texts themselves,
 * so the answer is always that of comparing JSON texts, member order included.
 */
function sameJson(a, b) {
  return sameShape(a, b) || JSON.stringify(a) === JSON.stringify(b);
}

function sameShape(a, b) {
  if (a === b) return true;
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) return false;
  if (Array.isArray(a)) {
    if (!Array.isArray(b) || a.length !== b.length) return false;
    for (let i = 0; i < a.length; i++) {
      const x = a[i];
      const y = b[i];
      if (x !== y && !sameShape(x, y)) return false;
    }
    return true;
  }
  if (Array.isArray(b) || typeof a.toJSON === 'function' || typeof b.toJSON === 'function') return false;
  const ka = Object.keys(a);
  const kb = Object.keys(b);
  const n = ka.length;
  if (n !== kb.length) return false;
  // Equal scalars are settled here, without a call per member.
  for (let i = 0; i < n; i++) {
    const k = ka[i];
    if (k !== kb[i]) return false;
    const x = a[k];
    const y = b[k];
    if (x !== y && !sameShape(x, y)) return false;
  }
  return true;
}

/** A collection's changed and new records (in local order) and removed ids (in base order). */
function diffById(baseList, localList) {
  const baseIndex = indexById(baseList);
  const localIndex = indexById(localList);
  const changed = [];
  for (const [id, rec] of localIndex) {
    const old = baseIndex.get(id);
    if (!old || !sameJson(old, rec)) changed.push(rec);
  }
  const removed = [];
  for (const id of baseIndex.keys()) if (!localIndex.has(id)) removed.push(id);
  return { changed, removed };
}

/**
 * diffById for the usual case between two saves, without indexing: both lists hold
 * records with the same ids in the same order, so records compare by position.
 * null when they do not line up, or when a changed record's id occurs more than
 * once (then only the last record with that id counts, which diffById settles).
 */
function diffAligned(baseList, localList) {
  const n = localList.length;
  if (baseList.length !== n) return null;
  const changed = [];
  for (let i = 0; i < n; i++) {
    const rec = localList[i];
    const old = baseList[i];
    if (!hasRecordId(rec) || !hasRecordId(old) || rec.id !== old.id) return null;
    if (!sameJson(old, rec)) changed.push(rec);
  }
  if (changed.length) {
    const ids = new Set(changed.map((r) => r.id));
    let occurrences = 0;
    for (const rec of localList) if (ids.has(rec.id)) occurrences++;
    if (ids.size !== changed.length || occurrences !== changed.length) return null;
  }
  return { changed, removed: [] };
}

/** The patch from a base document to a local one: { set, del, obj }. */
function buildPatch(base, local) {
  const patch = { set: {}, del: {}, obj: {} };
  const b = base || {};
  const l = local || {};
  for (const name of PATCH_COLLECTIONS) {
    const baseList = asList(b[name]);
    const localList = asList(l[name]);
    const { changed, removed } = diffAligned(baseList, localList) || diffById(baseList, localList);
    if (changed.length) patch.set[name] = changed;
    if (removed.length) patch.del[name] = removed;
  }
  for (const key of WHOLE_KEYS) {
    if (!sameJson(b[key], l[key])) patch.obj[key] = l[key];
  }
  return patch;
}

/**
 * Whether sending a pending change could overwrite a newer change on the host: a
 * record it sets or removes, or a whole value it replaces (meta aside), differs
 * between the pending change's base and the host's latest document.
 */
function pendingConflict(pending, latest) {
  const base = pending && typeof pending.base === 'string' ? parseOr(pending.base, null) : null;
  if (!base || !latest) return true;
  const changes = (pending && pending.changes) || {};
  const set = changes.set || {};
  const del = changes.del || {};
  for (const name of PATCH_COLLECTIONS) {
    const sets = asList(set[name]);
    const dels = asList(del[name]);
    if (!sets.length && !dels.length) continue;
    const inBase = indexFirstById(asList(base[name]));
    const inLatest = indexFirstById(asList(latest[name]));
    for (const rec of sets) {
      const id = rec && rec.id;
      const was = inBase.get(id);
      const now = inLatest.get(id);
      if (was ? !now || !sameJson(was, now) : !!now) return true;
    }
    for (const id of dels) {
      const was = inBase.get(id);
      const now = inLatest.get(id);
      if (was && now && !sameJson(was, now)) return true;
    }
  }
  const obj = changes.obj || {};
  for (const key of WHOLE_KEYS) {
    if (key === 'meta' || !Object.prototype.hasOwnProperty.call(obj, key)) continue;
    if (base[key] && latest[key] && !sameJson(base[key], latest[key])) return true;
  }
  return false;
}
