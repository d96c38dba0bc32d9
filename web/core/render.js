// The render cycle: route → permission gate → view function → content area, then the
// after-draw steps of the screens that need them. Lists can be redrawn alone.

/** Each list's HTML function by list name (a name and its arguments). */
const LIST_VIEWS = Object.freeze({
  quotes: ['quoteListHTML'], invoices: ['invoiceListHTML'], deliveries: ['deliveryListHTML'],
  receipts: ['receiptListHTML'], customers: ['customerListHTML'], items: ['itemListHTML'],
  stock: ['stockListHTML'], equipment: ['equipmentListHTML'], purchases: ['purchaseListHTML'],
  stockMoves: ['stockMoveTableHTML', 200], audit: ['auditTableHTML'],
  journal: ['journalTableHTML'], ledger: ['ledgerTableHTML'], tax: ['taxListHTML'],
  reportCust: ['reportCustListHTML'],
  recvOpen: ['recvOpenTableHTML'], recvBank: ['bankPendingHTML'], recvHist: ['recvHistTableHTML'],
});

/** The signed-in user; undefined while the page has no user accounts at all. */
function signedInUser() {
  const current = pageFn('currentUser');
  return current ? current() : undefined;
}

/** Whether the user may use a menu route (everyone may while the page has no accounts). */
function mayUseRoute(user, route) {
  const can = pageFn('userCan');
  return can ? !!can(user, route) : true;
}

/** The user's first allowed menu route. */
function firstRouteOf(user) {
  const first = pageFn('firstAllowedRoute');
  return first ? first(user) : 'dashboard';
}

/** The route being shown: normalised, and the dashboard for a route of neither table. */
function currentRoute() {
  const r = normalizeRoute(parseHash());
  return isKnownRoute(r.p) ? r : { p: 'dashboard', a: r.a, b: r.b };
}

/** Marks the side-navigation entry and tab-bar button of the menu route. */
function markMenu(menuRoute) {
  for (const el of $$('#sideNav [data-route], #tabBar [data-route]')) {
    el.classList.toggle('on', el.getAttribute('data-route') === menuRoute);
  }
}

function noPermissionHTML() {
  return '<div class="card notice-card"><h2>この機能を利用する権限がありません。</h2>' +
    '<div>管理者に権限を追加してもらってください。</div></div>';
}

/** The honest card of a route whose screen is not part of the page yet. */
function notAvailableHTML(route) {
  const label = (MENU_DEFS.find((m) => m.route === menuRouteOf(route)) || { label: '' }).label;
  return pageHead(label, '', '') +
    '<div class="card notice-card"><h2>この画面はまだ利用できません。</h2>' +
    '<div>この機能は現在準備中です。</div></div>';
}

/** Draws the current route into the content area. */
function render() {
  const route = currentRoute();
  const menuRoute = menuRouteOf(route.p);
  markMenu(menuRoute);
  const content = document.getElementById('content');
  if (!content) return;
  const user = signedInUser();
  if (user === null) {
    content.innerHTML = '';
    return;
  }
  document.body.classList.toggle('editing', EDITING_ROUTES.includes(route.p));
  if (!mayUseRoute(user, menuRoute)) {
    const first = firstRouteOf(user);
    if (first !== menuRoute) {
      go(first);
      return;
    }
    content.innerHTML = noPermissionHTML();
    applyLang();
    const hideMenus = pageFn('applyPerms');
    if (hideMenus) hideMenus();
    return;
  }
  const view = pageFn(ROUTE_VIEWS[route.p]);
  PAPER_ZOOM = false; // a freshly drawn page shows its zoom button unpressed
  content.innerHTML = view ? view(route) : notAvailableHTML(route.p);
  afterDraw(route.p);
  if (!SKIP_SCOPE_LANG) applyLangScope(content);
  updateLangBtn();
  const applyPerms = pageFn('applyPerms');
  if (applyPerms) applyPerms();
  requestAnimationFrame(() => fitPaper());
}

/** The dialog shown now (null for none): a new dialog is a new element. */
function shownDialog() {
  const root = document.getElementById('modalRoot');
  return (root && root.firstElementChild) || null;
}

/**
 * Runs a follow-up step after ms unless the user went on meanwhile (another address,
 * a dialog opened or closed): on a busy machine their clicks can come before the
 * timer, and the step must not pull the page away from what they started.
 */
function laterUnlessMovedOn(step, ms) {
  const hash = location.hash;
  const dialog = shownDialog();
  setTimeout(() => {
    if (location.hash === hash && shownDialog() === dialog) step();
  }, ms);
}

/** The steps some screens need once their HTML is in the page. */
function afterDraw(p) {
  if (p === 'settings') {
    const bind = pageFn('bindSettings');
    if (bind) bind();
    setTimeout(() => { const qr = pageFn('drawServerQR'); if (qr) qr(); }, 0);
  } else if (p === 'dashboard') {
    // Not over a dialog or screen the user went on to: the dashboard offers it next time.
    laterUnlessMovedOn(() => {
      const alert = pageFn('maybeStockAlert');
      if (alert && !isModalOpen()) alert();
    }, 600);
  }
}

/** Redraws one list alone (the element "list-" + name) and translates it. */
function refreshList(list) {
  const spec = LIST_VIEWS[list];
  const el = document.getElementById('list-' + list);
  if (!spec || !el) return;
  const fn = pageFn(spec[0]);
  if (!fn) return;
  el.innerHTML = fn(...spec.slice(1));
  applyLangScope(el);
}

/** A change of the fragment: close the dialog and the menu sheet, scroll up, draw. */
function onRouteChange() {
  closeModal();
  setMenuSheet(false);
  window.scrollTo(0, 0);
  render();
}
