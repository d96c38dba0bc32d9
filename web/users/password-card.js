// The settings card on which every signed-in user changes their own password.

function pwCard() {
  const user = currentUser();
  if (!user) return '';
  return `<div class="card" id="pwCard">
  <div class="card-head"><h3>パスワード変更</h3><span class="card-hint">${esc(user.name + ' さん')}</span></div>
  <form id="pwForm" autocomplete="off">
    <div class="form-grid">
      <label class="field"><span>現在のパスワード</span><input type="password" name="current" autocomplete="current-password"></label>
      <label class="field"><span>新しいパスワード</span><input type="password" name="next" autocomplete="new-password"></label>
      <label class="field"><span>新しいパスワード（確認）</span><input type="password" name="confirm" autocomplete="new-password"></label>
    </div>
    <div class="form-actions"><button type="submit" class="btn primary">パスワードを変更</button></div>
  </form>
  <p class="note">6文字以上。変更後もログイン状態は保持されます。</p>
</div>`;
}

/** The first failing check of the own-password form, or ''. */
function pwChangeProblem(user, current, next, confirmation) {
  if (!passwordMatches(user, current)) return '現在のパスワードが違います';
  if (charCount(next) < MIN_PASSWORD) return '新しいパスワードは6文字以上にしてください';
  if (next !== confirmation) return '確認用パスワードが一致しません';
  if (next === current) return '現在と同じパスワードです';
  return '';
}

/** @param {Event} ev the password form's submit event */
function savePw(ev) {
  ev.preventDefault();
  const form = /** @type {HTMLFormElement} */ (ev.target);
  const user = currentUser();
  if (!user) return;
  const field = (name) => /** @type {HTMLInputElement} */ (form.elements.namedItem(name)).value;
  const problem = pwChangeProblem(user, field('current'), field('next'), field('confirm'));
  if (problem) return toast(problem, 'err');
  armAccountProof({ user: user.id, password: field('current') });
  setPassword(user, field('next'));
  if (!save()) return;
  form.reset();
  toast('パスワードを変更しました', 'ok');
}
