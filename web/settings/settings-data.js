// Data management of the settings screen: backups, restores, clearing and resetting.
// In server mode every operation that replaces the whole document first keeps a copy
// on the host: one confirmation must never wipe every device's data without one.

const ZIP_MAX_BYTES = 200 * 1024 * 1024;
const RELOAD_AFTER_RESTORE_MS = 700;

function backupDay() {
  return today().replace(/-/g, '');
}

function downloadText(name, text, type) {
  const url = URL.createObjectURL(new Blob([text], { type }));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

function exportBackup() {
  downloadText('ORBELA業務管理_バックアップ_' + backupDay() + '.json', JSON.stringify(S, null, 2), 'application/json');
  S.meta.lastBackup = today();
  if (!save()) return;
  toast('バックアップを書き出しました', 'ok');
  if (currentRoute().p === 'dashboard') render();
}

const MSG_BACKUP_NO_SERVER = () => obL('バックアップを作成できませんでした（サーバーに接続できません）', '无法创建备份（无法连接服务器）',
  'Could not make the backup (the server cannot be reached)');
const MSG_BACKUP_SAVED = (file) => obL('バックアップを data/backup に保存しました：', '备份已保存到 data/backup：', 'Backup saved in data/backup: ') + file;
const MSG_BACKUP_FAILED = (err) => obL('バックアップを保存できませんでした：', '无法保存备份：', 'Could not save the backup: ') + (err || '通信エラー');

/** Asks the host to write a backup of the kind; the reply, or null after a toast. */
function hostBackup(kind, progress) {
  if (!save()) {
    toast(MSG_BACKUP_NO_SERVER(), 'err');
    return null;
  }
  toast(progress);
  const r = FILE_API.backupSave(kind);
  if (!r || !r.ok) {
    toast(MSG_BACKUP_FAILED(r && r.error), 'err');
    return null;
  }
  S.meta.lastBackup = today();
  save();
  return r;
}

function backupFileName(r) {
  return String(r.name || r.file || '');
}

function saveJsonBackup() {
  if (!IS_SERVER) return exportBackup();
  const r = hostBackup('json', obL('バックアップを data/backup に保存しています…', '正在将备份保存到 data/backup…', 'Saving the backup in data/backup…'));
  if (!r) return;
  logAct('backup', 'バックアップ（JSON）を保存：' + backupFileName(r));
  save();
  toast(MSG_BACKUP_SAVED(backupFileName(r)), 'ok');
  render();
}

function saveFullBackup() {
  if (!IS_SERVER) {
    toast('この機能はサーバー保存モードでのみ使えます', 'err');
    return;
  }
  const r = hostBackup('zip', 'バックアップ（データ＋添付）を data/backup に保存しています…');
  if (!r) return;
  toast(MSG_BACKUP_SAVED(backupFileName(r)), 'ok');
  render();
}

function downloadFullBackup() {
  if (!IS_SERVER) {
    toast('この機能はサーバー保存モードでのみ使えます', 'err');
    return;
  }
  S.meta.lastBackup = today();
  if (!save()) {
    toast(MSG_BACKUP_NO_SERVER(), 'err');
    return;
  }
  toast('バックアップ（データ＋添付）を作成しています…');
  FILE_API.backup();
}

/**
 * Server mode: a JSON copy of what the host holds now, before the whole document is
 * replaced. False (after a toast) when the host could not write it.
 */
function keepHostCopy() {
  if (!IS_SERVER) return true;
  const r = FILE_API.backupSave('json');
  if (r && r.ok) return true;
  toast(obL('サーバーにバックアップを保存できないため中止しました：', '无法在服务器上保存备份，已中止：',
    'Stopped: the server could not keep a backup first: ') + ((r && r.error) || '通信エラー'), 'err');
  return false;
}

function restoreConfirmHTML(name) {
  return 'バックアップ <b>' + esc(name) + '</b> からデータと添付を復元します。<br><span class="small">復元前のデータは自動で <b>' +
    'data/backup/pre-restore-…json</b> に保存されます。復元後は画面を再読み込みします。他の端末で保存していない変更は失われます。</span>';
}

function afterHostRestore(r) {
  if (r && r.ok) {
    toast('復元しました。最新のデータを表示します', 'ok');
    setTimeout(() => location.reload(), RELOAD_AFTER_RESTORE_MS);
  } else {
    toast('復元できませんでした：' + ((r && r.error) || '通信エラー'), 'err');
  }
}

function restoreServerBackup(name) {
  if (!IS_SERVER || !name) return;
  confirmModal('バックアップから復元', restoreConfirmHTML(name), () => {
    toast('復元しています…（画面を閉じないでください）');
    afterHostRestore(FILE_API.backupRestore(name));
  }, '復元する', 'primary');
}

function onRestoreZipFile(input) {
  const file = input && input.files && input.files[0];
  if (input) input.value = '';
  if (!file) return;
  if (!/\.zip$/i.test(file.name || '')) {
    toast('zip形式のバックアップを選んでください', 'err');
    return;
  }
  if (file.size > ZIP_MAX_BYTES) {
    toast('ファイルが大きすぎます（200MBまで）', 'err');
    return;
  }
  confirmModal('バックアップから復元', restoreConfirmHTML(file.name), async () => {
    if (!keepHostCopy()) return;
    toast('復元しています…（画面を閉じないでください）');
    let r = null;
    try {
      r = await FILE_API.restore(file);
    } catch (e) {
      r = { error: e && e.message };
    }
    afterHostRestore(r);
  }, '復元する', 'primary');
}

async function handleImport(input) {
  const file = input && input.files && input.files[0];
  try {
    if (!file) return;
    let d = null;
    try {
      d = JSON.parse(await readTextFile(file));
    } catch {
      toast('ファイルを読み込めませんでした（JSON形式ではありません）', 'err');
      return;
    }
    if (!d || typeof d !== 'object' || Array.isArray(d) || !d.company || !Array.isArray(d.items)) {
      toast('このシステムのバックアップファイルではありません', 'err');
      return;
    }
    const n = (k) => (Array.isArray(d[k]) ? d[k].length : 0);
    confirmModal('バックアップから復元', '現在のデータはすべて上書きされます。復元してよろしいですか？<br>' +
      '得意先 ' + n('customers') + '件／見積 ' + n('quotes') + '件／請求 ' + n('invoices') + '件／設備 ' + n('equipment') + '件', () => {
      if (!keepHostCopy()) return;
      S = migrate(d);
      if (!save()) return;
      render();
      toast('バックアップから復元しました', 'ok');
    }, '復元する', 'primary');
  } finally {
    if (input) input.value = '';
  }
}

/** Empties the sample documents and unmatches the bank rows that pointed at their payments. */
function clearDocsNow() {
  for (const k of ['quotes', 'invoices', 'receipts', 'deliveries', 'equipment', 'payments']) S[k] = [];
  for (const row of coll('bank')) {
    if (row && (row.paymentId || row.invoiceId)) Object.assign(row, { status: 'pending', invoiceId: '', paymentId: '' });
  }
  if (!save()) return;
  toast('帳票データを削除しました', 'ok');
  render();
}

function clearDocs() {
  confirmModal('サンプル帳票の削除', '見積・請求・領収・設備・入金の記録をすべて削除します。<br>得意先・商品・自社情報は残ります。' +
    '<br><span class="small">在庫数は戻りません。消込済みの銀行明細は未消込に戻ります。</span>', clearDocsNow, '削除する', 'danger');
}

function resetAll() {
  confirmModal('すべて初期化', 'すべてのデータを削除し、初期サンプル状態に戻します。よろしいですか？<br>' +
    '<span class="text-red">必要なら先にバックアップを書き出してください。</span>', () => {
    if (!keepHostCopy()) return;
    if (!IS_SERVER) localStorage.removeItem(STORE_KEY);
    S = migrate(seedData());
    if (!save()) return;
    toast('初期化しました', 'ok');
    go('dashboard');
    render();
  }, '初期化する', 'danger');
}

Object.assign(ACTIONS, {
  exportBackup: () => exportBackup(),
  saveJsonBackup: () => saveJsonBackup(),
  saveFullBackup: () => saveFullBackup(),
  fullBackup: () => saveFullBackup(),
  downloadFullBackup: () => downloadFullBackup(),
  restoreServerBackup: (id) => restoreServerBackup(id),
  openBackup: () => FILE_API && FILE_API.openBackupFolder(),
  openData: () => FILE_API && FILE_API.openDataFolder(),
  clearDocs: () => clearDocs(),
  resetAll: () => resetAll(),
});
