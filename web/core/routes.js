// Hash routes: the menu routes with their labels, the detail routes that belong to a
// list, and the view function that draws each route.

/** The 19 menu routes in menu order; the order also decides a user's first allowed screen. */
const MENU_DEFS = Object.freeze([
  { route: 'dashboard', label: 'ダッシュボード' },
  { route: 'pipeline', label: '進行管理' },
  { route: 'quotes', label: '見積書' },
  { route: 'invoices', label: '請求書' },
  { route: 'receivable', label: '入金管理' },
  { route: 'deliveries', label: '納品書' },
  { route: 'purchases', label: '発注書' },
  { route: 'receipts', label: '領収書' },
  { route: 'customers', label: '得意先' },
  { route: 'items', label: '商品・サービス' },
  { route: 'stock', label: '在庫管理' },
  { route: 'equipment', label: '設備台帳' },
  { route: 'journal', label: '仕訳帳' },
  { route: 'ledger', label: '総勘定元帳' },
  { route: 'accounts', label: '科目設定' },
  { route: 'reports', label: 'レポート' },
  { route: 'tax', label: '税理士連携' },
  { route: 'audit', label: '操作ログ' },
  { route: 'settings', label: '設定' },
].map(Object.freeze));

/** Detail routes (not in the menu) and the list route whose permission and menu entry they use. */
const DETAIL_ROUTES = Object.freeze({
  'quote-view': 'quotes',
  'invoice-view': 'invoices',
  'receipt-view': 'receipts',
  'delivery-view': 'deliveries',
  'customer-view': 'customers',
  'quote-edit': 'quotes',
  'invoice-edit': 'invoices',
  'delivery-edit': 'deliveries',
});

/** List routes whose "/view/ID" and "/edit/ID" forms name a detail route. */
const LIST_VIEW_ROUTES = Object.freeze({
  quotes: 'quote-view', invoices: 'invoice-view', receipts: 'receipt-view',
  deliveries: 'delivery-view', customers: 'customer-view',
});
const LIST_EDIT_ROUTES = Object.freeze({
  quotes: 'quote-edit', invoices: 'invoice-edit', deliveries: 'delivery-edit',
});

/** The editor routes: the page body is marked as editing while one is shown. */
const EDITING_ROUTES = Object.freeze(['quote-edit', 'invoice-edit', 'delivery-edit', 'settings']);

/**
 * Each route's view function, by name. A screen plugs in by defining that function;
 * until it does, the route shows the "not yet available" card.
 */
const ROUTE_VIEWS = Object.freeze({
  dashboard: 'viewDashboard', pipeline: 'viewPipeline', quotes: 'viewQuotes', invoices: 'viewInvoices',
  receivable: 'viewReceivable', deliveries: 'viewDeliveries', purchases: 'viewPurchases', receipts: 'viewReceipts',
  customers: 'viewCustomers', items: 'viewItems', stock: 'viewStock', equipment: 'viewEquipment',
  journal: 'viewJournal', ledger: 'viewLedger', accounts: 'viewAccounts', reports: 'viewReports',
  tax: 'viewTax', audit: 'viewAudit', settings: 'viewSettings',
  'quote-view': 'viewQuoteDoc', 'invoice-view': 'viewInvoiceDoc', 'receipt-view': 'viewReceiptDoc',
  'delivery-view': 'viewDeliveryDoc', 'customer-view': 'viewCustomerDoc',
  'quote-edit': 'viewQuoteEdit', 'invoice-edit': 'viewInvoiceEdit', 'delivery-edit': 'viewDeliveryEdit',
});

/** The fragment as { p, a, b }: "#/p/a/b"; an empty fragment or "#/" is the dashboard. */
function parseHash(hash) {
  const h = hash == null ? location.hash : hash;
  const parts = String(h).replace(/^#/, '').replace(/^\//, '').split('/');
  return { p: parts[0] || 'dashboard', a: parts[1] || '', b: parts[2] || '' };
}

/** "quotes/view/ID" becomes { p: 'quote-view', a: ID }, "quotes/edit/ID" the edit route. */
function normalizeRoute(r) {
  if (r.a === 'view' && LIST_VIEW_ROUTES[r.p]) return { p: LIST_VIEW_ROUTES[r.p], a: r.b, b: '' };
  if (r.a === 'edit' && LIST_EDIT_ROUTES[r.p]) return { p: LIST_EDIT_ROUTES[r.p], a: r.b, b: '' };
  return r;
}

/** True for a route of either table. */
function isKnownRoute(p) {
  return MENU_DEFS.some((m) => m.route === p) || Object.prototype.hasOwnProperty.call(DETAIL_ROUTES, p);
}

/**
 * The menu route a route belongs to: itself for a menu route, its list for a detail
 * route, the dashboard for a route in neither table (which shows the dashboard).
 */
function menuRouteOf(p) {
  if (Object.prototype.hasOwnProperty.call(DETAIL_ROUTES, p)) return DETAIL_ROUTES[p];
  return isKnownRoute(p) ? p : 'dashboard';
}
