// Shared code tables and constants of the data document.

const APP_VER = '1.45';

/** Local-storage key of the data document in standalone mode. */
const STORE_KEY = 'orbela_biz_suite_v1';

/** The synchronised collections, in this order (the server knows exactly these). */
const PATCH_COLLECTIONS = Object.freeze([
  'quotes', 'invoices', 'deliveries', 'receipts', 'equipment', 'customers', 'items', 'payments',
  'users', 'stockMoves', 'purchases', 'suppliers', 'journal', 'auditLog', 'bank',
]);

/** The whole-value keys, in the order buildPatch uses them. */
const WHOLE_KEYS = Object.freeze(['company', 'prefs', 'meta', 'cats', 'chart']);

// Status tables: stored key -> { label (Japanese), cls (badge class) }. A stored value that is
// not a key shows as the table's first entry (draft, prep, active); see statusOf.
const Q_STATUS = {
  draft: { label: '下書き', cls: 'b-gray' },
  sent: { label: '提出済', cls: 'b-blue' },
  won: { label: '受注', cls: 'b-green' },
  lost: { label: '失注', cls: 'b-red' },
};
/** Invoice payment state; always computed (invoiceStatus). */
const I_STATUS = {
  unpaid: { label: '未入金', cls: 'b-amber' },
  partial: { label: '一部入金', cls: 'b-blue' },
  paid: { label: '入金済', cls: 'b-green' },
};
const D_STATUS = {
  prep: { label: '準備中', cls: 'b-amber' },
  delivered: { label: '納品済', cls: 'b-green' },
};
const E_STATUS = {
  active: { label: '稼働中', cls: 'b-green' },
  idle: { label: '停止中', cls: 'b-gray' },
  repair: { label: '修理中', cls: 'b-amber' },
  removed: { label: '撤去済', cls: 'b-gray' },
};

/**
 * The shown key of a stored status: the value itself when the table has it, else the
 * table's first key (quotations show as draft, delivery notes as prep, equipment as active).
 * @param {Record<string, {label:string, cls:string}>} table
 */
function statusOf(table, value) {
  return Object.prototype.hasOwnProperty.call(table, value) ? String(value) : Object.keys(table)[0];
}

/** Maintenance types. */
const M_TYPE = Object.freeze(['定期点検', '故障修理', '部品交換', '設定変更', 'その他']);

/** Payment methods. */
const PAY_METHODS = Object.freeze(['現金', '銀行振込', 'クレジットカード', '小切手', 'その他']);

/** Honorifics stored on customers, documents and receipts. */
const HONORIFICS = Object.freeze(['御中', '様', 'ご担当者様']);

const HONOR_LABELS = {
  '御中': { ja: '御中', zh: '敬启', en: 'Dear' },
  '様': { ja: '様', zh: '様（日式敬称）', en: 'Sama (Japanese honorific)' },
  'ご担当者様': { ja: 'ご担当者様', zh: '负责人', en: 'Contact person' },
};

/**
 * Label of an honorific in choice lists. Korean and Vietnamese get the Japanese label
 * (the page translation renders it); any other value is shown unchanged.
 * @param {string} [lang] interface language; default the document's meta.lang
 */
function honorLabel(value, lang) {
  const v = value == null ? '' : String(value);
  if (!Object.prototype.hasOwnProperty.call(HONOR_LABELS, v)) return v;
  const l = lang || (S && S.meta && S.meta.lang) || 'ja';
  const labels = HONOR_LABELS[v];
  return l === 'zh' || l === 'en' ? labels[l] : labels.ja;
}

/** Tax-rate choices: [value, label] (the labels hold an ideographic space). */
const TAX_RATES = Object.freeze([
  [10, '10%　標準'],
  [8, '8%　軽減（飲食料品）'],
  [0, '0%　非課税・不課税'],
]);

/** The last time part of an id, by its millisecond: an import makes thousands of ids in one. */
const UID_TIME = { ms: -1, text: '' };

/**
 * A new record id: prefix, "_", six random base-36 characters and the last three
 * base-36 characters of the current time in milliseconds.
 */
function uid(prefix) {
  const ms = Date.now();
  if (ms !== UID_TIME.ms) {
    UID_TIME.ms = ms;
    UID_TIME.text = ms.toString(36).slice(-3);
  }
  // Two random numbers of three base-36 digits each, written as character codes: a
  // number's toString(36) and padStart took most of an import's time for its ids.
  const hi = Math.floor(Math.random() * 46656);
  const lo = Math.floor(Math.random() * 46656);
  return prefix + '_' + String.fromCharCode(b36Code((hi / 1296) | 0), b36Code(((hi / 36) | 0) % 36), b36Code(hi % 36),
    b36Code((lo / 1296) | 0), b36Code(((lo / 36) | 0) % 36), b36Code(lo % 36)) + UID_TIME.text;
}

/** The character code of a base-36 digit (0-9, a-z). */
function b36Code(d) {
  return d < 10 ? 48 + d : 87 + d;
}
