// The login card, signing in and out, and the password reset with the
// installation's reset code. Both cards (markup in web/index.html) cover the whole
// window; the login card stays up until somebody is signed in.

const FOCUS_DELAY_MS = 60;
const PENDING_AFTER_LOGIN_MS = 500;

/** @returns {HTMLInputElement} */
function inputById(id) {
  return /** @type {HTMLInputElement} */ (document.getElementById(id));
}

/** Focuses the card's first field once it shows, unless the user already went into
 *  one of its fields: taking focus then would send the next keys to the wrong field. */
function focusCardSoon(rootId, inputId) {
  setTimeout(() => {
    const root = document.getElementById(rootId);
    if (root && root.contains(document.activeElement) && document.activeElement !== root) return;
    inputById(inputId).focus();
  }, FOCUS_DELAY_MS);
}

function setText(id, text) {
  const el = document.getElementById(id);
  if (el) el.textContent = text;
}

/** Sets both cards' texts for the interface language. */
function setLoginTexts() {
  if (!document.getElementById('loginRoot')) return;
  const t = loginTexts();
  setText('lgSub', t.sub); setText('lgLblU', t.user); setText('lgLblP', t.pass);
  setText('lgBtnTxt', t.btn); setText('lgForgot', t.forgot);
  document.getElementById('lgHint').innerHTML = t.hint.map(esc).join('<br>');
  setText('rsTitle', t.rsTitle); setText('rsSub', t.rsSub); setText('rsLblC', t.rsCode);
  setText('rsLblU', t.rsUser); setText('rsLblN', t.rsPass); setText('rsLblN2', t.rsPass2);
  setText('rsBtn', t.rsBtn); setText('rsCancel', t.rsCancel);
}

/** An error line of a card; empty text hides it. */
function cardError(id, ja) {
  const el = document.getElementById(id);
  if (!el) return;
  el.textContent = ja ? loginMsg(ja) : '';
  el.hidden = !ja;
}

/** The trial note only makes sense on the public standalone copy (HTTPS, no host). */
function showsOnlineNote() {
  return !window.__OB_SERVER && location.protocol === 'https:';
}

function showLogin() {
  document.getElementById('lgOnline').hidden = !showsOnlineNote();
  setLoginTexts();
  applyLang();
  document.getElementById('loginRoot').hidden = false;
  document.body.classList.add('logged-out');
  focusCardSoon('loginRoot', 'lgUser');
}

function hideLogin() {
  const root = document.getElementById('loginRoot');
  if (root) root.hidden = true;
  document.body.classList.remove('logged-out');
}

function doLogin() {
  const name = inputById('lgUser').value.trim();
  const password = inputById('lgPass').value;
  if (!name) return cardError('lgErr', 'ユーザー名を入力してください');
  const user = userByName(name);
  // One message for an unknown name and a wrong password: no hint which it was.
  if (!passwordMatches(user, password)) return cardError('lgErr', 'ユーザー名またはパスワードが違います');
  if (passHashNeedsUpgrade(user.passHash)) {
    armAccountProof({ user: user.id, password });
    setPassword(user, password);
    save();
  }
  rememberSession(user.id);
  cardError('lgErr', '');
  inputById('lgPass').value = '';
  hideLogin();
  logAct('login', 'ログイン（' + user.name + '／' + roleLabel(user) + '）');
  toast('ようこそ ' + user.name + ' さん', 'ok');
  const goesHome = !location.hash || location.hash === '#' || location.hash === '#/';
  if (goesHome) location.hash = '#/dashboard';
  render();
  if (usesShippedPassword(user, password)) {
    // A route change closes every dialog: the question waits for it.
    if (goesHome) window.addEventListener('hashchange', () => askShippedPasswordChange(), { once: true });
    else askShippedPasswordChange();
  }
  setTimeout(offerPendingAtBoot, PENDING_AFTER_LOGIN_MS);
}

/**
 * True for an administrator who signed in with the password every installation
 * ships with (web/core/config.js): anyone who read the README could sign in too.
 */
function usesShippedPassword(user, password) {
  if (!isAdmin(user)) return false;
  const shipped = OB_CONFIG.initialAdminPassHash;
  return user.passHash === shipped || verifyPassword(password, shipped);
}

/** Asks to change the shipped password now; the settings screen holds the form. */
function askShippedPasswordChange() {
  confirmModal('初期パスワードの変更',
    '<p>' + esc('初期パスワードのままログインしています。この端末以外からも同じパスワードでログインできてしまうため、今すぐ変更してください。') + '</p>',
    () => {
      go('settings');
      const card = document.getElementById('pwCard');
      if (card) card.scrollIntoView({ block: 'center' });
    }, 'パスワードを変更する', 'primary');
}

function doLogout() {
  const user = currentUser();
  if (user) {
    logAct('logout', 'ログアウト（' + user.name + '）');
    save();
  }
  rememberSession(null);
  showLogin();
  render();
}

function askLogout() {
  setMenuSheet(false);
  const user = currentUser();
  if (!user) return doLogout();
  confirmModal('ログアウト',
    'ログイン中のユーザー（<b>' + esc(user.name) + '</b>）からログアウトします。よろしいですか？',
    doLogout, 'ログアウト', 'primary');
}

/** The code that allows a reset: the saved one, else the installation's default. */
function resetCodeNow() {
  return String((S && S.meta && S.meta.resetCode) || OB_CONFIG.resetCode);
}

function openReset() {
  const select = inputById('rsUser');
  select.innerHTML = usersOf().map((u) => `<option value="${esc(u.id)}">${esc(u.name)}</option>`).join('');
  inputById('rsPass').value = '';
  inputById('rsPass2').value = '';
  setLoginTexts();
  applyLangScope(document.getElementById('resetRoot'));
  cardError('rsErr', '');
  document.getElementById('resetRoot').hidden = false;
  focusCardSoon('resetRoot', 'rsCode');
}

function closeReset() {
  const root = document.getElementById('resetRoot');
  if (root) root.hidden = true;
}

/** The first failing check of the reset form, or '' when it may go ahead. */
function resetProblem(code, user, password, confirmation) {
  if (!code.trim()) return 'コードを入力してください';
  if (code.trim() !== resetCodeNow()) return '再設定コードが違います';
  if (!user) return 'ユーザーが見つかりません';
  if (charCount(password) < MIN_PASSWORD) return '6文字以上にしてください';
  if (password !== confirmation) return '確認用パスワードが一致しません';
  return '';
}

function doReset() {
  const user = userById(inputById('rsUser').value);
  const password = inputById('rsPass').value;
  const problem = resetProblem(inputById('rsCode').value, user, password, inputById('rsPass2').value);
  if (problem) return cardError('rsErr', problem);
  armAccountProof({ reset: inputById('rsCode').value.trim() });
  setPassword(user, password);
  save();
  closeReset();
  inputById('rsCode').value = '';
  inputById('lgUser').value = user.name;
  inputById('lgPass').value = '';
  toast('パスワードを再設定しました。新しいパスワードでログインしてください', 'ok');
}
