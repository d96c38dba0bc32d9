// The action table and the page's few delegated listeners. Every user action is
// named in a data-act attribute (with data-id and data-val) and runs through ACTIONS;
// each feature adds its own actions to this one table with Object.assign(ACTIONS, …).

const FILTER_DELAY_MS = 160;
const FOCUS_SCROLL_MS = 280;
const NARROW_PX = 960;

/** Action name → handler(id, val, element). */
const ACTIONS = {
  goto: (id, val) => go(val),
  gotoDashboard: () => go('dashboard'),
  gotoSettings: () => go('settings'),
  openMenu: () => setMenuSheet(true),
  closeMenu: () => setMenuSheet(false),
  openHelp: () => openHelp(),
  closeModal: () => closeModal(),
  setFilter: (id, val, el) => setFilter(id, val, el),
  zoomPaper: (id, val, el) => zoomPaper(el),
  reloadServer: () => reloadServerData(),
  cancelEdit: () => cancelEdit(),
  saveDoc: (id, val) => { const f = pageFn('saveDocDraft'); if (f) f(val); },
  doPrint: (id) => {
    closeModal();
    setTimeout(() => { const f = pageFn('printDocKey'); if (f) f(id); }, 60);
  },
};

/** Opens or closes the menu sheet (the body class shows it and its backdrop). */
function setMenuSheet(open) {
  document.body.classList.toggle('sheet-open', !!open);
}

/**
 * A list's status segment: stores the value, marks the pressed button, redraws the
 * list from its first rows.
 */
function setFilter(list, val, el) {
  const f = (FILTERS[list] = FILTERS[list] || {});
  f.status = val;
  delete f.shown;
  if (el && el.parentElement) {
    for (const b of Array.from(el.parentElement.children)) b.classList.toggle('on', b === el);
  }
  refreshList(list);
}

/** Leaves the editor for the list of the edited document's kind. */
function cancelEdit() {
  const kind = EDIT && EDIT.kind;
  EDIT = null;
  go({ quote: 'quotes', delivery: 'deliveries', invoice: 'invoices' }[kind] || 'quotes');
}

/** The one click listener: backdrop, language pop-up, then the element's action. */
function onPageClick(e) {
  const target = /** @type {Element} */ (e.target);
  if (!(target instanceof Element)) return;
  if (target.classList.contains('modal-bg')) {
    closeModal();
    return;
  }
  const langWrap = document.getElementById('langWrap');
  if (langWrap && !langWrap.contains(target)) {
    const close = pageFn('closeLangMenu');
    if (close) close();
  }
  const el = target.closest('[data-act]');
  if (!el) return;
  const name = el.getAttribute('data-act');
  if (name === 'closeModal') {
    closeModal();
    return;
  }
  if (!Object.prototype.hasOwnProperty.call(ACTIONS, name)) return;
  runAction(name, ACTIONS[name], [el.getAttribute('data-id') || '', el.getAttribute('data-val') || '', el]);
}

const FILTER_TIMERS = {};

/**
 * Stores a filter field's value under its list; typing redraws once after a pause,
 * from the list's first rows again.
 */
function onFilterInput(el, now) {
  const list = el.getAttribute('data-list') || '';
  const f = (FILTERS[list] = FILTERS[list] || {});
  f[el.getAttribute('data-filter')] = el.value;
  delete f.shown;
  clearTimeout(FILTER_TIMERS[list]);
  if (now) refreshList(list);
  else FILTER_TIMERS[list] = setTimeout(() => refreshList(list), FILTER_DELAY_MS);
}

/** A column selector of the bank-statement import: stores the index, redraws in place. */
function onBankMap(el) {
  const recv = /** @type {any} */ (globalThis).RECV;
  if (!recv) return;
  recv.map = recv.map || {};
  recv.map[el.getAttribute('data-map')] = parseInt(el.value, 10);
  const y = window.scrollY;
  render();
  window.scrollTo(0, y);
}

const NO_FOCUS_SCROLL = ['checkbox', 'radio', 'file', 'range'];

/** On narrow screens a focused field scrolls to the middle, clear of the keyboard. */
function onFocusIn(e) {
  const el = /** @type {any} */ (e.target);
  if (window.innerWidth > NARROW_PX || !el || !el.matches) return;
  if (!el.matches('input, select, textarea')) return;
  if (el.tagName === 'INPUT' && NO_FOCUS_SCROLL.includes(String(el.type).toLowerCase())) return;
  setTimeout(() => el.scrollIntoView({ block: 'center', behavior: 'smooth' }), FOCUS_SCROLL_MS);
}

/** Binds the page's listeners once. */
function bindShell() {
  bindErrorReports();
  document.addEventListener('click', onPageClick);
  document.addEventListener('input', (e) => {
    const el = /** @type {any} */ (e.target);
    if (el && el.matches && el.matches('[data-filter]') && el.tagName !== 'SELECT') onFilterInput(el, false);
  });
  document.addEventListener('change', (e) => {
    const el = /** @type {any} */ (e.target);
    if (!el || el.tagName !== 'SELECT') return;
    if (el.hasAttribute('data-filter')) onFilterInput(el, true);
    else if (el.hasAttribute('data-map')) onBankMap(el);
  });
  document.addEventListener('keydown', (e) => {
    if (e.key === 'Escape' && isModalOpen()) closeModal();
  });
  document.addEventListener('focusin', onFocusIn);
  window.addEventListener('hashchange', onRouteChange);
  window.addEventListener('resize', refitSoon);
}
