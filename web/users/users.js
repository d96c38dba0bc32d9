// Users of the data document, the signed-in user of this device and the menu
// permissions. Users are records of the synchronised `users` collection, so every
// device that shares the data shares them.

/** Local-storage key of the signed-in user's id on this device. */
const SESSION_KEY = 'orbela_session_v1';
/** Id of the signed-in user, or null. @type {string|null} */
var SESSION = null;

const ROLE_LABELS = Object.freeze({ admin: '管理者', staff: '一般' });
/** Shortest password that a reset or one's own change accepts (the user form sets any). */
const MIN_PASSWORD = 6;

/** The menu routes in table order (their order decides the first allowed screen). */
function menuRoutes() {
  return MENU_DEFS.map((m) => m.route);
}

/** A permission map with every menu route set to the value (true unless false). */
function allPerms(value) {
  const on = value !== false;
  /** @type {Record<string, boolean>} */
  const perms = {};
  for (const r of menuRoutes()) perms[r] = on;
  return perms;
}

/** The administrator a fresh installation starts with. */
function initialAdmin() {
  return {
    id: 'u_admin', name: 'admin', role: 'admin', perms: allPerms(true),
    passHash: OB_CONFIG.initialAdminPassHash, createdAt: today(),
  };
}

/** The user list; creates the initial administrator when there is none. */
function usersOf() {
  if (!S) return [];
  if (!Array.isArray(S.users) || !S.users.length) S.users = [initialAdmin()];
  return S.users;
}

function userById(id) {
  if (!id) return null;
  return usersOf().find((u) => u.id === id) || null;
}

/** The user whose name equals the text without regard to letter case. */
function userByName(name) {
  const key = String(name == null ? '' : name).toLowerCase();
  return usersOf().find((u) => String(u.name == null ? '' : u.name).toLowerCase() === key) || null;
}

function currentUser() {
  return userById(SESSION);
}

function isAdmin(user) {
  return !!user && user.role === 'admin';
}

function roleLabel(user) {
  return isAdmin(user) ? ROLE_LABELS.admin : ROLE_LABELS.staff;
}

/** Administrators always keep settings, or nobody could hand permissions back. */
function userCan(user, route) {
  if (!user) return false;
  if (route === 'settings' && isAdmin(user)) return true;
  return !(user.perms && user.perms[route] === false);
}

function firstAllowedRoute(user) {
  return menuRoutes().find((r) => userCan(user, r)) || 'dashboard';
}

/** "17 / 19": menus the user may use out of all. */
function permCountText(user) {
  const routes = menuRoutes();
  return routes.filter((r) => userCan(user, r)).length + ' / ' + routes.length;
}

function adminCount() {
  return usersOf().filter(isAdmin).length;
}

/** The stored session id; storage that cannot be read counts as none. */
function readSession() {
  try {
    return localStorage.getItem(SESSION_KEY) || null;
  } catch (e) {
    return null;
  }
}

/** Remembers (or, with null, forgets) the session here and in local storage. */
function rememberSession(id) {
  SESSION = id || null;
  try {
    if (SESSION) localStorage.setItem(SESSION_KEY, SESSION);
    else localStorage.removeItem(SESSION_KEY);
  } catch (e) {
    // Private browsing: the session lasts for this page only.
  }
}

/** At boot: the stored session, when it still names a user. */
function restoreSession() {
  // The initial administrator is stored at once: a copy made only in memory on two
  // devices would let the later save of one undo a password change made on the other.
  if (S && (!Array.isArray(S.users) || !S.users.length)) {
    usersOf();
    save();
  }
  SESSION = readSession();
  if (!currentUser()) SESSION = null;
  return currentUser();
}

function passwordMatches(user, password) {
  return !!user && verifyPassword(password, user.passHash);
}

/** Counts characters, not UTF-16 units, so an emoji is one character. */
function charCount(text) {
  return Array.from(String(text)).length;
}

function setPassword(user, password) {
  user.passHash = hashPassword(password);
}
