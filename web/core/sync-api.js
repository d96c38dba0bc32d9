// The page's mode, its access token and FILE_API, the one object over the host's
// routes. Served by the host (window.__OB_SERVER) the page runs in server mode;
// opened on its own it runs standalone and FILE_API is null.

/** True when the host served the page. */
const IS_SERVER = !!(typeof window !== 'undefined' && window.__OB_SERVER);

const TOKEN_STORE_KEY = 'orbela_token';
const TOKEN_COOKIE = 'ob_token';
const RESTORE_TIMEOUT_MS = 180000;
const BACKUP_FRAME_MS = 60000;
// The host's names of stored versions, on save and patch replies (see BASE_REVISION).
const REVISION_HEADER = 'X-Orbela-Revision';
const REPLACED_REVISION_HEADER = 'X-Orbela-Replaced-Revision';
// Sent with a save's patch: the version SERVER_BASE mirrors; the reply's form then
// says whether it holds the whole merged document or only what changed since.
const SINCE_REVISION_HEADER = 'X-Orbela-Since-Revision';
const REPLY_FORM_HEADER = 'X-Orbela-Reply-Form';
// Sent with a resend: the host stores it only into the version it was checked against.
const IF_REVISION_HEADER = 'X-Orbela-If-Revision';

/**
 * The access token: injected by the host, else the page address's `token`, else the
 * last one remembered on this device. A token in the address is remembered (local
 * storage, and a cookie so that attachment images load).
 */
function readToken() {
  const injected = (typeof window !== 'undefined' && window.__OB_TOKEN) || '';
  try {
    const fromUrl = new URLSearchParams(location.search).get('token') || '';
    if (fromUrl) {
      localStorage.setItem(TOKEN_STORE_KEY, fromUrl);
      document.cookie = TOKEN_COOKIE + '=' + encodeURIComponent(fromUrl) + '; path=/; SameSite=Strict';
    }
    return injected || fromUrl || localStorage.getItem(TOKEN_STORE_KEY) || '';
  } catch {
    return injected;
  }
}

/** The access token, or empty. */
const OB_TOKEN = readToken();

/** The headers (or a new object) with the token header when there is a token. */
function obAuthHeaders(headers) {
  const h = headers || {};
  if (OB_TOKEN) h['X-Orbela-Token'] = OB_TOKEN;
  return h;
}

/** The URL with the token as query parameter when there is a token. */
function obAuthUrl(url) {
  if (!OB_TOKEN || !url) return url;
  return url + (url.includes('?') ? '&' : '?') + 'token=' + encodeURIComponent(OB_TOKEN);
}

/** The URL with `t` = now, so that no cache answers it. */
function withT(url) {
  return url + (url.includes('?') ? '&' : '?') + 't=' + Date.now();
}

/** Proof for a change of account secrets, when the page is making one (web/users/account-proof.js). */
function accountProofNow() {
  const proof = pageFn('accountProofHeader');
  return proof ? proof() : '';
}

/**
 * One synchronous request; any failure gives status 0 and empty text.
 * @returns {{status:number, text:string, header:(name:string)=>string}}
 */
function obXHR(method, url, body, contentType, headers) {
  try {
    const x = new XMLHttpRequest();
    x.open(method, url, false);
    if (contentType) x.setRequestHeader('Content-Type', contentType);
    for (const [name, value] of Object.entries(headers || {})) x.setRequestHeader(name, value);
    if (OB_TOKEN) x.setRequestHeader('X-Orbela-Token', OB_TOKEN);
    const proof = accountProofNow();
    if (proof) x.setRequestHeader('X-Orbela-Proof', proof);
    x.send(body == null ? null : body);
    return { status: x.status, text: x.responseText || '', header: (name) => x.getResponseHeader(name) || '' };
  } catch {
    return { status: 0, text: '', header: () => '' };
  }
}

/** A deep copy through JSON text; null when that fails. */
function obClone(v) {
  try {
    return JSON.parse(JSON.stringify(v));
  } catch {
    return null;
  }
}

/** The parsed text, or the fallback when it does not parse. */
function parseOr(text, fallback) {
  try {
    return JSON.parse(text);
  } catch {
    return fallback;
  }
}

/** The parsed reply of a 200, else null. */
function okJson(r) {
  return r.status === 200 ? parseOr(r.text, null) : null;
}

/** One asynchronous request with the token header; rejects on a network failure or timeout. */
async function obFetch(method, url, body, contentType, timeoutMs, extraHeaders) {
  const headers = obAuthHeaders(Object.assign({}, extraHeaders || {}));
  if (contentType) headers['Content-Type'] = contentType;
  const proof = accountProofNow();
  if (proof) headers['X-Orbela-Proof'] = proof;
  const ctl = typeof AbortController === 'function' ? new AbortController() : null;
  const timer = ctl && timeoutMs ? setTimeout(() => ctl.abort(), timeoutMs) : 0;
  try {
    return await fetch(url, { method, headers, body, cache: 'no-store', signal: ctl ? ctl.signal : undefined });
  } finally {
    clearTimeout(timer);
  }
}

/** An asynchronous request whose reply is parsed. */
async function obFetchJson(method, url, body, contentType, timeoutMs) {
  const r = await obFetch(method, url, body, contentType, timeoutMs);
  return r.json();
}

const JSON_TYPE = 'application/json';

function buildFileApi() {
  const post = (url, obj) => obXHR('POST', url, JSON.stringify(obj), JSON_TYPE);
  const backupSaveUrl = (kind) => withT('/api/backup-save?kind=' + encodeURIComponent(kind || 'zip'));
  const replyOr = (r, fallbackError) => {
    const parsed = r.status === 200 ? parseOr(r.text, null) : null;
    if (parsed) return parsed;
    return { error: (r.status !== 200 && r.text) || fallbackError };
  };
  return {
    isDesktop: true,
    isServer: true,
    loadRaw: () => obXHR('GET', withT('/api/load')),
    load() { const r = this.loadRaw(); return r.status === 200 ? r.text : ''; },
    saveRaw: (text) => obXHR('POST', '/api/save', text, JSON_TYPE),
    save(text) { return this.saveRaw(text).status === 200; },
    // With the version the page's base mirrors, the host may answer only what changed since.
    patchRaw: (text, since) => obXHR('POST', '/api/patch', text, JSON_TYPE, since ? { [SINCE_REVISION_HEADER]: since } : null),
    backup() {
      const frame = document.createElement('iframe');
      frame.style.display = 'none';
      frame.src = obAuthUrl(withT('/api/backup'));
      document.body.appendChild(frame);
      setTimeout(() => frame.remove(), BACKUP_FRAME_MS);
    },
    backupSave: (kind) => replyOr(obXHR('POST', backupSaveUrl(kind), '{}', JSON_TYPE), 'save failed'),
    backupSaveAsync: (kind) => obFetchJson('POST', backupSaveUrl(kind), '{}', JSON_TYPE),
    backupList: () => okJson(obXHR('GET', withT('/api/backup-list'))),
    backupRestore: (name) => replyOr(post('/api/backup-restore', { name }), 'restore failed'),
    backupRestoreAsync: (name) => obFetchJson('POST', '/api/backup-restore', JSON.stringify({ name }), JSON_TYPE),
    restore(file) {
      const form = new FormData();
      form.append('file', file);
      return obFetchJson('POST', '/api/restore', form, '', RESTORE_TIMEOUT_MS);
    },
    autostart: (on) => obFetchJson('POST', '/api/autostart', JSON.stringify({ on: !!on }), JSON_TYPE),
    attSave(payload) {
      if (payload && payload.blob) {
        const form = new FormData();
        form.append('file', payload.blob, payload.name || '');
        form.append('name', payload.name || '');
        form.append('type', payload.type || '');
        return okJson(obXHR('POST', '/api/att', form));
      }
      return okJson(post('/api/att', { name: payload && payload.name, type: payload && payload.type, data: payload && payload.data }));
    },
    attDel(url) { post('/api/att/del', { url }); },
    attList: () => okJson(obXHR('GET', withT('/api/att/list'))),
    attGc: (keep) => okJson(post('/api/att/gc', { keep: keep || [] })),
    info: () => okJson(obXHR('GET', withT('/api/info'))),
    openDataFolder() { location.href = obAuthUrl('/api/open'); },
    openBackupFolder() { location.href = obAuthUrl('/api/open?target=backup'); },
  };
}

/** The host's routes in server mode; null standalone. @type {any} */
const FILE_API = IS_SERVER ? buildFileApi() : null;

/** /api/info, read once while the page loads (null standalone or on failure). @type {any} */
var SERVER_INFO = FILE_API ? FILE_API.info() : null;
