// Daily snapshots of the whole document in this browser (standalone mode), and the
// backup card of the settings screen that lists them or the host's backup files.

const SNAP_PREFIX = 'orbela_auto_';
const SNAP_KEEP = 7;
const SNAP_MAX_CHARS = 2600000;
// After a snapshot the storage must still hold this share of the document again, so
// that tomorrow's larger document has room beside the snapshots.
const SNAP_ROOM_SPARE = 0.25;
const SNAP_PROBE_KEY = 'orbela_room_probe';

/** Snapshot keys, newest first. */
function snapKeys() {
  const keys = [];
  for (let i = 0; i < localStorage.length; i++) {
    const k = localStorage.key(i);
    if (k && k.startsWith(SNAP_PREFIX)) keys.push(k);
  }
  return keys.sort().reverse();
}

/** Whether the storage takes this many more characters now. */
function storageRoom(chars) {
  try {
    localStorage.setItem(SNAP_PROBE_KEY, 'x'.repeat(chars));
    return true;
  } catch {
    return false;
  } finally {
    localStorage.removeItem(SNAP_PROBE_KEY);
  }
}

/** Removes the oldest snapshot; false when there is none left. */
function dropOldestSnapshot() {
  const keys = snapKeys();
  if (!keys.length) return false;
  localStorage.removeItem(keys[keys.length - 1]);
  return true;
}

/**
 * The first save of a day keeps a copy. Old days are dropped before the new copy is
 * stored, and a copy stays only while the document keeps room beside it: the
 * document itself must never lose its place to a snapshot.
 */
function autoSnapshot() {
  if (IS_SERVER) return;
  const key = SNAP_PREFIX + today().replace(/-/g, '');
  try {
    if (localStorage.getItem(key) != null) return;
    const text = JSON.stringify(S);
    if (text.length > SNAP_MAX_CHARS) return;
    const keys = snapKeys();
    while (keys.length >= SNAP_KEEP) localStorage.removeItem(/** @type {string} */ (keys.pop()));
    for (;;) {
      try {
        localStorage.setItem(key, text);
        break;
      } catch {
        if (!dropOldestSnapshot()) return;
      }
    }
    // Older days give way first; today's copy goes too when even that leaves no room.
    while (!storageRoom(Math.ceil(text.length * SNAP_ROOM_SPARE))) {
      const older = snapKeys().filter((k) => k !== key);
      if (!older.length) {
        localStorage.removeItem(key);
        return;
      }
      localStorage.removeItem(older[older.length - 1]);
    }
  } catch {
    // A full storage only costs today's snapshot.
  }
}

/** Goes back to a snapshot after the browser's own confirmation. */
function restoreSnap(key) {
  if (!String(key || '').startsWith(SNAP_PREFIX)) return;
  if (!window.confirm('この自動バックアップの時点に戻します。現在のデータは上書きされます。よろしいですか？')) return;
  try {
    const d = JSON.parse(localStorage.getItem(key) || 'null');
    if (!d || typeof d !== 'object' || Array.isArray(d) || !d.company) {
      toast('復元できませんでした', 'err');
      return;
    }
    S = migrate(d);
    if (!save()) return;
    toast('自動バックアップから復元しました', 'ok');
    go('dashboard');
  } catch {
    toast('復元に失敗しました', 'err');
  }
}

/** A size in bytes as B, whole KB or MB with one decimal. */
function sizeText(bytes) {
  const b = Math.max(0, Number(bytes) || 0);
  if (b < 1024) return b + 'B';
  if (b < 1024 * 1024) return Math.round(b / 1024) + 'KB';
  return (b / 1024 / 1024).toFixed(1) + 'MB';
}

const BACKUP_KIND_LABELS = Object.freeze({ auto: '自動', json: '手動JSON', zip: '手動ZIP', pre: '復元前', other: 'その他' });

function stampText(sec) {
  const d = new Date(Number(sec) * 1000);
  return Number.isNaN(d.getTime()) ? '—' : d.toLocaleString('ja-JP');
}

function serverBackupRows(list) {
  if (!list.length) return '<div class="muted small">まだバックアップがありません（データを保存すると自動作成されます）。</div>';
  return '<table class="list-table"><thead><tr><th>日時</th><th>種類</th><th>容量</th><th></th></tr></thead><tbody>' +
    list.map((b) => '<tr><td>' + esc(stampText(b.mtime)) + '</td><td>' +
      esc(BACKUP_KIND_LABELS[b.kind] || b.kind || '') + '</td><td class="num">' + esc(sizeText(b.size)) + '</td>' +
      '<td><button type="button" class="btn sm" data-act="restoreServerBackup" data-id="' + esc(b.name) + '">復元</button></td></tr>').join('') +
    '</tbody></table>';
}

function serverBackupCard() {
  const info = settingsInfo();
  const reply = FILE_API.backupList();
  const list = reply && Array.isArray(reply.files) ? reply.files : [];
  return '<div class="card set-card"><div class="card-head"><h3>バックアップ（data/backup）</h3><span class="card-hint">自動作成＋手動保存・最新100件</span></div>' +
    '<div class="hint-box">保存先：' + esc(info.bakDir || 'data/backup') + '<br>データ本体は ' + esc(info.dataFile || 'data/orbela-data.json') +
    '、添付は ' + esc(info.attDir || 'data/attachments') + ' です。</div>' + serverBackupRows(list) +
    '<div class="btn-row"><button type="button" class="btn" data-act="openBackup">バックアップフォルダを開く</button>' +
    '<button type="button" class="btn" data-act="refreshBackups">一覧を更新</button></div></div>';
}

function snapshotCard() {
  const keys = snapKeys();
  const rows = keys.map((k) => {
    const d = k.slice(SNAP_PREFIX.length);
    const kb = Math.round((localStorage.getItem(k) || '').length / 1024);
    return '<tr><td>' + esc(d.slice(0, 4) + '/' + d.slice(4, 6) + '/' + d.slice(6, 8)) + '</td><td class="num">' + num(kb) + ' KB</td>' +
      '<td><button type="button" class="btn sm" data-act="restoreSnap" data-id="' + esc(k) + '">復元</button></td></tr>';
  });
  return '<div class="card set-card"><div class="card-head"><h3>自動バックアップ</h3><span class="card-hint">保存のたびに1日1回・最新7日分を端末内に自動保存</span></div>' +
    (rows.length ? '<table class="list-table"><thead><tr><th>日付</th><th>容量</th><th></th></tr></thead><tbody>' + rows.join('') + '</tbody></table>'
      : '<div class="muted small">まだ自動バックアップがありません（データを保存すると作成されます）。</div>') + '</div>';
}

function autoBackupCard() {
  return IS_SERVER && FILE_API ? serverBackupCard() : snapshotCard();
}

Object.assign(ACTIONS, {
  restoreSnap: (id) => restoreSnap(id),
  refreshBackups: () => render(),
});
