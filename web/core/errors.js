// The one place where a failure that nothing else handled ends: a console line that
// says where it came from, and an error toast, so that a failed step is never silent.
// Actions (through the dispatcher), uncaught exceptions and unhandled rejections all
// come here.

const ERROR_TOAST_MSG = 'エラーが発生しました。もう一度お試しください';

// A failure that repeats (a timer, a redraw) shows one toast, not a column of them.
let LAST_ERROR_TOAST_AT = -Infinity;

/** Logs the failure with where it happened and shows the error toast unless one is still up. */
function reportError(where, err) {
  try {
    console.error('ORBELA: ' + where + ' failed:', err);
  } catch { /* nothing more to do */ }
  const now = Date.now();
  if (now - LAST_ERROR_TOAST_AT < TOAST_REMOVE_MS) return;
  LAST_ERROR_TOAST_AT = now;
  try {
    toast(ERROR_TOAST_MSG, 'err');
  } catch { /* the page has no toast area */ }
}

/** Runs an action; what it throws or rejects with goes to reportError under its name. */
function runAction(name, fn, args) {
  try {
    const result = fn(...args);
    if (result && typeof result.then === 'function') result.then(null, (err) => reportError('action "' + name + '"', err));
  } catch (err) {
    reportError('action "' + name + '"', err);
  }
}

/** Uncaught exceptions and unhandled rejections of the whole page. */
function bindErrorReports() {
  // Reported here once, with its stack; the browser's own line would say it again.
  window.addEventListener('error', (e) => { e.preventDefault(); reportError('script', e.error || e.message); });
  window.addEventListener('unhandledrejection', (e) => { e.preventDefault(); reportError('promise', e.reason); });
}
