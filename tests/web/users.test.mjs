// Users, sessions and menu permissions, and the checks of the password forms, as
// tables over the page's own functions.
import assert from 'node:assert/strict';
import { createHash, webcrypto } from 'node:crypto';
import { beforeEach, test } from 'node:test';
import { loadPage, plain } from './load.mjs';

/** A local storage that can also refuse to be written (private browsing). */
function fakeStorage() {
  const m = new Map();
  return {
    broken: false,
    getItem: (k) => (m.has(k) ? m.get(k) : null),
    setItem(k, v) { if (this.broken) throw new Error('QuotaExceededError'); m.set(k, String(v)); },
    removeItem(k) { if (this.broken) throw new Error('QuotaExceededError'); m.delete(k); },
  };
}

const storage = fakeStorage();
const page = loadPage({ now: '2026-04-15', globals: { crypto: webcrypto, localStorage: storage } });
const f = (name) => page.run(name);
const ROUTES = plain(f('MENU_DEFS').map((m) => m.route));
const sha = (t) => createHash('sha256').update(t).digest('hex');

function users(list) {
  page.set('S', { meta: {}, users: list });
  page.set('SESSION', null);
}
const none = (...routes) => Object.fromEntries(routes.map((r) => [r, false]));

beforeEach(() => {
  storage.broken = false;
  storage.removeItem('orbela_session_v1');
});

test('the first use creates the initial administrator from the configuration', () => {
  for (const doc of [{ meta: {} }, { meta: {}, users: [] }, { meta: {}, users: 'junk' }]) {
    page.set('S', doc);
    const list = plain(f('usersOf')());
    assert.equal(list.length, 1);
    assert.deepEqual(list[0], {
      id: 'u_admin', name: 'admin', role: 'admin', perms: plain(f('allPerms')()),
      passHash: f('OB_CONFIG').initialAdminPassHash, createdAt: '2026-04-15',
    });
  }
  users([{ id: 'u_x', name: 'x', role: 'staff' }]);
  assert.deepEqual(plain(f('usersOf')()).map((u) => u.id), ['u_x']);
  page.set('S', null);
  assert.deepEqual(plain(f('usersOf')()), []);
});

test('allPerms covers the 19 menu routes', () => {
  assert.equal(ROUTES.length, 19);
  assert.deepEqual(Object.keys(plain(f('allPerms')())), ROUTES);
  assert.ok(Object.values(plain(f('allPerms')())).every((v) => v === true));
  assert.ok(Object.values(plain(f('allPerms')(false))).every((v) => v === false));
});

test('userCan and firstAllowedRoute', () => {
  const userCan = f('userCan');
  const first = f('firstAllowedRoute');
  const allOff = plain(f('allPerms')(false));
  const cases = [
    // [user, route, may use]
    [null, 'dashboard', false],
    [{ role: 'staff' }, 'journal', true], // no permission map: everything
    [{ role: 'staff', perms: {} }, 'tax', true], // a missing route counts as allowed
    [{ role: 'staff', perms: none('quotes') }, 'quotes', false],
    [{ role: 'staff', perms: none('quotes') }, 'invoices', true],
    [{ role: 'staff', perms: { quotes: 0 } }, 'quotes', true], // only an explicit false refuses
    [{ role: 'staff', perms: none('settings') }, 'settings', false],
    [{ role: 'admin', perms: none('settings') }, 'settings', true], // administrators keep settings
    [{ role: 'admin', perms: none('audit') }, 'audit', false],
    [{ role: 'ADMIN', perms: none('settings') }, 'settings', false],
  ];
  for (const [user, route, want] of cases) assert.equal(userCan(user, route), want, `${JSON.stringify(user)} ${route}`);

  const firsts = [
    [{ role: 'staff' }, 'dashboard'],
    [{ role: 'staff', perms: none('dashboard', 'pipeline') }, 'quotes'],
    [{ role: 'staff', perms: { ...allOff, audit: true } }, 'audit'],
    [{ role: 'staff', perms: allOff }, 'dashboard'], // nothing allowed: the dashboard, refused there
    [{ role: 'admin', perms: allOff }, 'settings'],
  ];
  for (const [user, want] of firsts) assert.equal(first(user), want, JSON.stringify(user));
});

test('user names match without regard to letter case', () => {
  users([{ id: 'u_admin', name: 'admin', role: 'admin' }, { id: 'u_k', name: 'Kato', role: 'staff' }]);
  const byName = f('userByName');
  const cases = [['ADMIN', 'u_admin'], ['Admin', 'u_admin'], ['kato', 'u_k'], ['KATO', 'u_k'],
    ['admin ', null], ['ａｄｍｉｎ', null], ['', null]];
  for (const [name, id] of cases) assert.equal(byName(name)?.id ?? null, id, name);
});

test('the session survives reloads only while it names a user', () => {
  users([{ id: 'u_a', name: 'a', role: 'admin' }]);
  f('rememberSession')('u_a');
  assert.equal(storage.getItem('orbela_session_v1'), 'u_a');
  page.set('SESSION', null);
  assert.equal(f('restoreSession')()?.id, 'u_a');

  storage.setItem('orbela_session_v1', 'u_deleted');
  assert.equal(f('restoreSession')(), null);
  assert.equal(f('SESSION'), null);

  f('rememberSession')(null);
  assert.equal(storage.getItem('orbela_session_v1'), null);

  // Storage that refuses writes only loses the remembered session.
  storage.broken = true;
  f('rememberSession')('u_a');
  assert.equal(f('currentUser')()?.id, 'u_a');
});

test('password checks in order: reset, own change, user form', () => {
  users([
    { id: 'u_a', name: 'admin', role: 'admin', passHash: sha('old-pass') },
    { id: 'u_s', name: 'sato', role: 'staff', passHash: sha('sato-pass') },
  ]);
  const a = f('userById')('u_a');
  const s = f('userById')('u_s');
  const code = f('OB_CONFIG').resetCode;

  const resets = [
    [['', a, 'abcdef', 'abcdef'], 'コードを入力してください'],
    [['   ', a, 'abcdef', 'abcdef'], 'コードを入力してください'],
    [['wrong', a, 'abcdef', 'abcdef'], '再設定コードが違います'],
    [[code, null, 'abcdef', 'abcdef'], 'ユーザーが見つかりません'],
    [[code, a, 'abcde', 'abcde'], '6文字以上にしてください'],
    [[code, a, '🔑🔑🔑🔑🔑', '🔑🔑🔑🔑🔑'], '6文字以上にしてください'], // characters, not UTF-16 units
    [[code, a, 'abcdef', 'abcdeg'], '確認用パスワードが一致しません'],
    [[` ${code} `, a, 'abcdef', 'abcdef'], ''],
  ];
  for (const [args, want] of resets) assert.equal(f('resetProblem')(...args), want, JSON.stringify(args.slice(0, 1)));
  // A saved code replaces the default.
  page.run('S.meta.resetCode = "9876"');
  assert.equal(f('resetProblem')(code, a, 'abcdef', 'abcdef'), '再設定コードが違います');
  assert.equal(f('resetProblem')('9876', a, 'abcdef', 'abcdef'), '');

  const changes = [
    [['wrong', 'abcdef', 'abcdef'], '現在のパスワードが違います'],
    [['old-pass', 'abcde', 'abcde'], '新しいパスワードは6文字以上にしてください'],
    [['old-pass', 'abcdef', 'abcdeX'], '確認用パスワードが一致しません'],
    [['old-pass', 'old-pass', 'old-pass'], '現在と同じパスワードです'],
    [['old-pass', 'abcdef', 'abcdef'], ''],
  ];
  for (const [args, want] of changes) assert.equal(f('pwChangeProblem')(a, ...args), want, JSON.stringify(args));

  const forms = [
    [[null, '', 'x', 'staff'], 'ユーザー名を入力してください'],
    [[null, 'SATO', 'x', 'staff'], '同じユーザー名が既にあります'],
    [[null, 'ito', '', 'staff'], 'パスワードを入力してください'],
    [[null, 'ito', 'x', 'staff'], ''], // no minimum length in this form
    [[s, 'Sato', '', 'staff'], ''], // renaming oneself in another case, password kept
    [[s, 'admin', '', 'staff'], '同じユーザー名が既にあります'],
    [[a, 'admin', '', 'staff'], '管理者が1人だけの場合は「一般」に変更できません'],
    [[s, 'sato', '', 'admin'], ''],
  ];
  for (const [args, want] of forms) assert.equal(f('userFormProblem')(...args), want, JSON.stringify(args.slice(1)));
});

test('deleting: never oneself, never the only administrator', () => {
  const admin = { id: 'u_a', name: 'a', role: 'admin' };
  const admin2 = { id: 'u_b', name: 'b', role: 'admin' };
  const staff = { id: 'u_s', name: 's', role: 'staff' };
  const cases = [
    // [users, target, signed in, problem]
    [[admin, staff], staff, admin, ''],
    [[admin, staff], admin, admin, 'ログイン中のユーザーは削除できません'],
    [[admin, staff], admin, staff, '管理者が1人だけの場合は削除できません'],
    [[admin, admin2], admin2, admin, ''],
    [[admin, admin2, staff], staff, staff, 'ログイン中のユーザーは削除できません'],
  ];
  for (const [list, target, me, want] of cases) {
    users(list);
    assert.equal(f('userDeleteProblem')(target, me), want, `${target.id} by ${me.id}`);
  }
});

test('the login and reset cards have every text in all five languages', () => {
  const texts = plain(f('LOGIN_TEXTS'));
  assert.deepEqual(Object.keys(texts), ['ja', 'zh', 'en', 'ko', 'vi']);
  const keys = Object.keys(texts.ja);
  for (const [lang, t] of Object.entries(texts)) {
    assert.deepEqual(Object.keys(t), keys, lang);
    for (const k of keys) assert.ok(String(t[k]).trim(), `${lang}.${k}`);
    assert.equal(t.hint.length, 2, lang);
  }
  for (const [ja, t] of Object.entries(plain(f('LOGIN_MSG_I18N')))) {
    assert.deepEqual(Object.keys(t).sort(), ['en', 'ko', 'vi', 'zh'], ja);
  }
  // Error lines follow the interface language; an unknown one stays Japanese.
  const msg = (lang, ja) => { page.set('LANG', lang); return f('loginMsg')(ja); };
  assert.equal(msg('en', 'ユーザー名またはパスワードが違います'), 'Incorrect username or password');
  assert.equal(msg('fr', 'ユーザー名またはパスワードが違います'), 'ユーザー名またはパスワードが違います');
  assert.equal(msg('en', '未知のメッセージ'), '未知のメッセージ');
  page.set('LANG', 'ja');
});
