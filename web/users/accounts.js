// The administrators' account card on the settings screen: users with their roles
// and menus, the password-reset code, and deleting users.

const MIN_RESET_CODE = 4;

function roleBadge(user) {
  return isAdmin(user)
    ? `<span class="badge b-green">${ROLE_LABELS.admin}</span>`
    : `<span class="badge b-gray">${ROLE_LABELS.staff}</span>`;
}

function userRowHTML(user, me) {
  const mine = user.id === me.id;
  const del = mine ? '' : `<button type="button" class="btn sm danger" data-act="delUser" data-id="${esc(user.id)}" title="削除">${icon('i-trash')}</button>`;
  return `<tr>
  <td><b>${esc(user.name)}</b>${mine ? ' <span class="badge b-blue">ログイン中</span>' : ''}</td>
  <td>${roleBadge(user)}</td>
  <td>${permCountText(user)}</td>
  <td class="actions"><button type="button" class="btn sm" data-act="editUser" data-id="${esc(user.id)}">編集</button>${del}</td>
</tr>`;
}

function accountCard() {
  const me = currentUser();
  if (!isAdmin(me)) return '';
  return `<div class="card" id="accountCard">
  <div class="card-head"><h3>アカウントと権限</h3><span class="card-hint">管理者のみ設定できます</span></div>
  <div class="toolbar">
    <button type="button" class="btn primary" data-act="addUser">ユーザーを追加</button>
    <button type="button" class="btn" data-act="doLogout">ログアウト</button>
    <span>ログイン中：<b>${esc(me.name)}</b></span>
  </div>
  <div class="table-wrap"><table class="tbl">
    <thead><tr><th>ユーザー名</th><th>役割</th><th>利用できるメニュー</th><th></th></tr></thead>
    <tbody>${usersOf().map((u) => userRowHTML(u, me)).join('')}</tbody>
  </table></div>
  <div class="reset-code">
    <label class="field"><span>パスワード再設定コード（ログイン画面の「パスワードを忘れた方」で使用）</span>
      <input id="resetCodeInput" autocomplete="off" value="${esc(resetCodeNow())}"></label>
    <label class="field"><span>あなたのパスワード（管理者の確認）</span>
      <input id="resetCodeAdminPass" type="password" autocomplete="current-password"></label>
    <div class="form-actions">
      <button type="button" class="btn" data-act="saveResetCode">コードを保存</button>
      <button type="button" class="btn" data-act="copyResetCode">コードを表示</button>
    </div>
    <p class="note">コードを知っている人なら誰でもパスワードを再設定できます。他の人に教えないでください。</p>
  </div>
  <p class="note">メニュー単位でオン／オフできます。権限を外したメニューは非表示になり、URLから直接開いても表示されません。<br>パスワードは端末内にハッシュで保存されます（サーバー認証ではありません）。</p>
</div>`;
}

/** The card is drawn for administrators only; its actions check it again. */
function actingAdmin() {
  return isAdmin(currentUser());
}

function saveResetCode() {
  if (!actingAdmin()) return;
  const input = /** @type {HTMLInputElement|null} */ (document.getElementById('resetCodeInput'));
  const code = input ? input.value.trim() : '';
  if (charCount(code) < MIN_RESET_CODE) return toast('再設定コードは4文字以上にしてください', 'err');
  const pass = /** @type {HTMLInputElement|null} */ (document.getElementById('resetCodeAdminPass'));
  if (!proveAdmin(pass ? pass.value : '')) return;
  S.meta.resetCode = code;
  if (!save()) return;
  if (pass) pass.value = '';
  toast('再設定コードを保存しました', 'ok');
}

function copyResetCode() {
  if (!actingAdmin()) return;
  const code = resetCodeNow();
  try {
    navigator.clipboard.writeText(code).catch(() => {});
  } catch (e) {
    // No clipboard on plain HTTP: the toast below still shows the code.
  }
  toast('再設定コード：' + code, 'ok');
}

/** Why a user cannot be deleted, or '' when it may be. */
function userDeleteProblem(user, me) {
  if (me && user.id === me.id) return 'ログイン中のユーザーは削除できません';
  if (isAdmin(user) && adminCount() <= 1) return '管理者が1人だけの場合は削除できません';
  return '';
}

function delUser(id) {
  const user = userById(id);
  if (!user) return;
  const problem = userDeleteProblem(user, currentUser());
  if (problem) return toast(problem, 'err');
  if (!actingAdmin()) return;
  openForm({
    title: 'ユーザーの削除',
    html: '<p><b>' + esc(user.name) + '</b> を削除します。よろしいですか？</p>' + adminPassFieldHTML('adminPassword'),
    submitText: '削除する',
    onSave: (data) => {
      if (!proveAdmin(String(data.get('adminPassword') || ''))) return false;
      S.users = usersOf().filter((u) => u.id !== user.id);
      closeModal();
      const saved = save();
      render();
      if (saved) toast('削除しました', 'ok');
      return false; // closed and saved above
    },
  });
}
