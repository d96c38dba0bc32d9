// The administrators' form for adding and editing a user: name, password, role and
// the menus the user may open.

function permChecksHTML(user) {
  return MENU_DEFS.map((m) => {
    const on = !user || !(user.perms && user.perms[m.route] === false);
    return `<label class="check"><input type="checkbox" name="perm_${esc(m.route)}"${on ? ' checked' : ''}> ${esc(m.label)}</label>`;
  }).join('');
}

function userFormHTML(user) {
  const role = user ? (isAdmin(user) ? 'admin' : 'staff') : 'admin';
  const opt = (value, label) => `<option value="${value}"${role === value ? ' selected' : ''}>${label}</option>`;
  return `<div class="form-grid">
  <label class="field"><span>ユーザー名（ログインID）</span>
    <input name="name" autocomplete="off" autocapitalize="off" spellcheck="false" value="${esc(user ? user.name : '')}"></label>
  <label class="field"><span>パスワード${user ? '（変更する場合のみ入力）' : ''}</span>
    <input name="password" type="password" autocomplete="new-password" placeholder="${user ? '空欄なら変更なし' : '必須'}"></label>
  <label class="field"><span>役割</span>
    <select name="role">${opt('staff', ROLE_LABELS.staff)}${opt('admin', ROLE_LABELS.admin)}</select></label>
</div>
${adminPassFieldHTML('adminPassword')}
<p class="note">ユーザーの追加、パスワードや役割の変更には、あなたのパスワードが必要です。</p>
<div class="field"><span>利用できるメニュー</span><div class="check-grid">${permChecksHTML(user)}</div></div>
<p class="note">チェックを外すと、そのメニューは非表示になり開けません（管理者の「設定」は常に有効）。</p>`;
}

/**
 * The permission map read from the form's boxes.
 * @param {FormData} data @param {string} role
 */
function permsFromForm(data, role) {
  /** @type {Record<string, boolean>} */
  const perms = {};
  for (const r of menuRoutes()) perms[r] = data.get('perm_' + r) != null;
  if (role === 'admin') perms.settings = true;
  return perms;
}

/**
 * Checks and applies the form; false keeps the dialog open.
 * @param {any} user the edited user, or null for a new one
 * @param {FormData} data
 */
function saveUserForm(user, data) {
  const name = String(data.get('name') || '').trim();
  const password = String(data.get('password') || '');
  const role = data.get('role') === 'staff' ? 'staff' : 'admin';
  const problem = userFormProblem(user, name, password, role);
  if (problem) {
    toast(problem, 'err');
    return false;
  }
  // Account secrets change only with the administrator's proof, which the host checks.
  const secrets = !user || !!password || role !== (isAdmin(user) ? 'admin' : 'staff');
  if (secrets && !proveAdmin(String(data.get('adminPassword') || ''))) return false;
  const perms = permsFromForm(data, role);
  if (user) {
    Object.assign(user, { name, role, perms });
    if (password) setPassword(user, password);
  } else {
    usersOf().push({ id: uid('u'), name, role, perms, passHash: hashPassword(password), createdAt: today() });
  }
  toast('保存しました', 'ok');
  return true;
}

/** The first failing check of the user form, or ''. */
function userFormProblem(user, name, password, role) {
  if (!name) return 'ユーザー名を入力してください';
  const same = userByName(name);
  if (same && same !== user) return '同じユーザー名が既にあります';
  if (!user && !password) return 'パスワードを入力してください';
  // Without an administrator nobody could manage users or permissions again.
  if (user && isAdmin(user) && role !== 'admin' && adminCount() <= 1) return '管理者が1人だけの場合は「一般」に変更できません';
  return '';
}

/** @param {string} id the user's id; empty for a new user */
function openUserForm(id) {
  if (!actingAdmin()) return;
  const user = id ? userById(id) : null;
  if (id && !user) return;
  openForm({
    title: user ? 'ユーザー編集：' + user.name : 'ユーザーの追加',
    wide: true,
    html: userFormHTML(user),
    onSave: (data) => saveUserForm(user, data),
  });
}
