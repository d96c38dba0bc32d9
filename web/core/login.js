// The login card, signing in and out, and the password reset with the
// installation's reset code. Both cards cover the whole window; the login card
// stays up until somebody is signed in.

const RESET_MIN_PASSWORD = 6;

/** The two cards' markup; their texts are set per language when shown. */
function loginCardsHTML() {
  return `<div id="loginRoot" class="login-root" hidden>
  <div class="login-card">
    <div class="login-brand">ORBELA CO., LTD.</div>
    <h1 class="login-title">ORBELA株式会社 業務管理</h1>
    <p id="lgSub" class="login-sub"></p>
    <label class="login-lbl" id="lgLblU" for="lgUser"></label>
    <input class="login-in" id="lgUser" autocomplete="username" autocapitalize="off" spellcheck="false">
    <label class="login-lbl" id="lgLblP" for="lgPass"></label>
    <input class="login-in" id="lgPass" type="password" autocomplete="current-password">
    <div id="lgErr" class="login-err" hidden></div>
    <button type="button" class="login-btn" data-act="doLogin"><span id="lgBtnTxt"></span></button>
    <a id="lgForgot" class="login-link" data-act="openReset" role="button" tabindex="0"></a>
    <p id="lgHint" class="login-hint"></p>
    <p id="lgOnline" class="login-online" hidden>このオンライン版はお試し用で、会社のデータは表示されません。<br>日々の業務は、サーバーPCの設定画面に表示される「スマホ用URL」から開いてください。</p>
  </div>
</div>
<div id="resetRoot" class="login-root reset-root" hidden>
  <div class="login-card">
    <h1 id="rsTitle" class="login-title"></h1>
    <p id="rsSub" class="login-sub"></p>
    <label class="login-lbl" id="rsLblC" for="rsCode"></label>
    <input class="login-in" id="rsCode" autocomplete="off" autocapitalize="off" spellcheck="false">
    <label class="login-lbl" id="rsLblU" for="rsUser"></label>
    <select class="login-in" id="rsUser"></select>
    <label class="login-lbl" id="rsLblN" for="rsPass"></label>
    <input class="login-in" id="rsPass" type="password" autocomplete="new-password">
    <label class="login-lbl" id="rsLblN2" for="rsPass2"></label>
    <input class="login-in" id="rsPass2" type="password" autocomplete="new-password">
    <div id="rsErr" class="login-err" hidden></div>
    <button type="button" class="login-btn" id="rsBtn" data-act="doReset"></button>
    <button type="button" class="login-btn login-btn-sub" id="rsCancel" data-act="closeReset"></button>
  </div>
</div>`;
}

/** Puts the cards into the page once (idempotent) and binds their keys. */
function mountLoginCards() {
  if (document.getElementById('loginRoot')) return;
  document.body.insertAdjacentHTML('beforeend', loginCardsHTML());
  onEnter('lgUser', () => inputById('lgPass').focus());
  onEnter('lgPass', doLogin);
  onEnter('rsPass2', doReset);
}

function onEnter(id, fn) {
  inputById(id).addEventListener('keydown', (ev) => {
    if (ev.key !== 'Enter' || ev.isComposing) return;
    ev.preventDefault();
    fn();
  });
}

/** @returns {HTMLInputElement} */
function inputById(id) {
  return /** @type {HTMLInputElement} */ (document.getElementById(id));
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
  mountLoginCards();
  document.getElementById('lgOnline').hidden = !showsOnlineNote();
  setLoginTexts();
  document.getElementById('loginRoot').hidden = false;
  document.body.classList.add('logged-out');
  setTimeout(() => inputById('lgUser').focus(), 60);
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
    setPassword(user, password);
    save();
  }
  rememberSession(user.id);
  cardError('lgErr', '');
  inputById('lgPass').value = '';
  hideLogin();
  logAct('login', 'ログイン（' + user.name + '／' + roleLabel(user) + '）');
  toast('ようこそ ' + user.name + ' さん', 'ok');
  if (!location.hash || location.hash === '#' || location.hash === '#/') location.hash = '#/dashboard';
  render();
  setTimeout(offerPendingAfterLogin, 500);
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
  closeMenu();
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
  mountLoginCards();
  const select = inputById('rsUser');
  select.innerHTML = usersOf().map((u) => `<option value="${esc(u.id)}">${esc(u.name)}</option>`).join('');
  inputById('rsPass').value = '';
  inputById('rsPass2').value = '';
  setLoginTexts();
  cardError('rsErr', '');
  document.getElementById('resetRoot').hidden = false;
  setTimeout(() => inputById('rsCode').focus(), 60);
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
  if (Array.from(password).length < RESET_MIN_PASSWORD) return '6文字以上にしてください';
  if (password !== confirmation) return '確認用パスワードが一致しません';
  return '';
}

function doReset() {
  const user = userById(inputById('rsUser').value);
  const password = inputById('rsPass').value;
  const problem = resetProblem(inputById('rsCode').value, user, password, inputById('rsPass2').value);
  if (problem) return cardError('rsErr', problem);
  setPassword(user, password);
  save();
  closeReset();
  inputById('rsCode').value = '';
  inputById('lgUser').value = user.name;
  inputById('lgPass').value = '';
  toast('パスワードを再設定しました。新しいパスワードでログインしてください', 'ok');
}
