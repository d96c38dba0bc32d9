// Proof that goes with a save which changes account secrets (password hashes, roles,
// the reset code): the host refuses such a change without it, so a device that
// merely reaches the host cannot take over an account. Set just before that save
// and dropped as soon as the current task ends.

/** @type {string} */
var ACCOUNT_PROOF = '';

/** Sends the fields (user and password, or reset) with the saves of this task. */
function armAccountProof(fields) {
  ACCOUNT_PROOF = Object.keys(fields).map((k) => k + '=' + encodeURIComponent(String(fields[k]))).join('&');
  setTimeout(() => { ACCOUNT_PROOF = ''; }, 0);
}

/** The proof header's value for a request now, or ''. */
function accountProofHeader() {
  return ACCOUNT_PROOF;
}

/**
 * Checks the signed-in administrator's password and arms it as proof; false (with a
 * toast) when it is wrong.
 */
function proveAdmin(password) {
  const me = currentUser();
  if (!isAdmin(me) || !passwordMatches(me, password)) {
    toast('管理者のパスワードが違います', 'err');
    return false;
  }
  armAccountProof({ user: me.id, password });
  return true;
}

/** The administrator's password field of the dialogs that change account secrets. */
function adminPassFieldHTML(name) {
  return `<label class="field"><span>あなたのパスワード（管理者の確認）</span>
    <input name="${name}" type="password" autocomplete="current-password"></label>`;
}
