// The host answers, but its data file is not a data document (not JSON, or without
// company or items). Reloading cannot mend that, so this screen does not retry: it
// says what is wrong and offers the way out, a restore of one of the host's backups
// (the daily copies among them).

/** One row of the host's backup list, newest first, with its restore button. */
function damagedBackupRow(f) {
  const size = typeof f.size === 'number' ? ' （' + num(Math.ceil(f.size / 1024)) + ' KB）' : '';
  return '<li><span>' + esc(f.name) + size + '</span> ' +
    '<button type="button" class="btn" data-restore="' + esc(f.name) + '">この時点に戻す</button></li>';
}

function damagedBackupsHTML(list) {
  const files = (list && Array.isArray(list.files) ? list.files : [])
    .filter((f) => f && typeof f.name === 'string')
    .sort((a, b) => (a.name < b.name ? 1 : a.name > b.name ? -1 : 0));
  if (!files.length) {
    return '<p>サーバーPCにバックアップが見つかりません。サーバーPCの data フォルダにある orbela-data.json.bak を orbela-data.json に戻すか、JSONバックアップを復元してください。</p>';
  }
  return '<p>サーバーPCのバックアップ（毎日の自動コピーを含む）から復元できます：</p><ul class="damaged-list">' +
    files.map(damagedBackupRow).join('') + '</ul>';
}

/** The damaged-data screen; `message` is the loading error. No automatic retry. */
function showDataError(message) {
  if (!IS_SERVER || document.getElementById('dataErrRoot')) return;
  const root = document.createElement('div');
  root.id = 'dataErrRoot';
  root.className = 'conn-root';
  root.innerHTML = '<div class="conn-card"><h2>サーバーのデータファイルが壊れています</h2>' +
    '<p>サーバーPCには接続できましたが、データファイル（data/orbela-data.json）を読み込めません。' +
    'ネットワークの問題ではないため、再読み込みしても直りません。</p>' +
    '<div class="err-box">詳細：' + esc(message) + '</div>' +
    damagedBackupsHTML(FILE_API.backupList()) +
    '<p id="dataErrState" class="conn-count"></p></div>';
  document.body.appendChild(root);
  root.addEventListener('click', (e) => {
    const btn = e.target instanceof Element ? e.target.closest('[data-restore]') : null;
    if (btn) restoreDamaged(btn.getAttribute('data-restore') || '');
  });
  applyLangScope(root);
}

/** Restores one backup of the host's list; the page reloads once it is in place. */
function restoreDamaged(name) {
  const state = document.getElementById('dataErrState');
  if (state) state.textContent = '復元しています…';
  const r = FILE_API.backupRestore(name);
  if (r && r.ok) {
    location.reload();
    return;
  }
  if (state) state.textContent = '復元できませんでした：' + ((r && r.error) || '');
}
