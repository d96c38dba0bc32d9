// Default lists and the default company profile of a new data document.
// The profile's values come from OB_CONFIG.

/** Item categories (16). */
const DEFAULT_ITEM_CATS = Object.freeze([
  '強電（電気設備）', '弱電（通信設備）', 'LEDスクリーン', 'KTV設計・施工', 'カラオケ音響',
  '照明・演出', 'マーキー・電飾', '点餐システム', '監視カメラ', '施工・工事', '空調・換気',
  'ネットワーク・LAN', '消防・防災', '電気材料', '保守・メンテナンス', 'その他',
]);

/** Equipment categories (14). */
const DEFAULT_EQUIP_CATS = Object.freeze([
  'LEDスクリーン', 'カラオケ機器', '音響設備', '照明設備', '電源・分電盤', '監視カメラ',
  'ネットワーク機器', '点餐システム端末', 'POSレジ', '空調設備', '看板・マーキー',
  '工事機材・工具', '車両・営業車', 'その他',
]);

/** Units (20). */
const DEFAULT_UNITS = Object.freeze([
  '式', '台', '個', '本', '枚', 'セット', '組', '箇所', '室', 'm', '㎡', 'm³', 'kg', '人', '日',
  '月', '時間', '回', '件', '箱',
]);

/** The default chart of accounts, read only: copy it before storing. */
const DEFAULT_CHART = Object.freeze([
  ['111', '現金', 'asset', 'dr'],
  ['112', '普通預金', 'asset', 'dr'],
  ['113', '売掛金', 'asset', 'dr'],
  ['114', '立替金', 'asset', 'dr'],
  ['121', '備品', 'asset', 'dr'],
  ['211', '買掛金', 'liab', 'cr'],
  ['212', '未払金', 'liab', 'cr'],
  ['213', '預り金', 'liab', 'cr'],
  ['311', '資本金', 'equity', 'cr'],
  ['411', '売上高', 'revenue', 'cr'],
  ['412', '売上高（軽減8%）', 'revenue', 'cr'],
  ['413', '非課税売上', 'revenue', 'cr'],
  ['414', '仮受消費税', 'revenue', 'cr'],
  ['415', '仮受消費税（軽減）', 'revenue', 'cr'],
  ['511', '仕入高', 'expense', 'dr'],
  ['512', '外注費', 'expense', 'dr'],
  ['513', '労務費', 'expense', 'dr'],
  ['514', '通信費', 'expense', 'dr'],
  ['515', '消耗品費', 'expense', 'dr'],
  ['516', '旅費交通費', 'expense', 'dr'],
  ['517', '広告宣伝費', 'expense', 'dr'],
  ['518', '接待交際費', 'expense', 'dr'],
  ['519', '雑費', 'expense', 'dr'],
  ['520', '仮払消費税', 'expense', 'dr'],
].map(([code, name, type, side]) => Object.freeze({ code, name, type, side })));

/** A fresh, writable copy of the default chart. */
function defaultChartCopy() {
  return DEFAULT_CHART.map((a) => ({ code: a.code, name: a.name, type: a.type, side: a.side }));
}

/** Account names of the automatic journal entries (company.accounts). */
const DEFAULT_ACCOUNTS = Object.freeze({
  ar: '売掛金',
  bank: '普通預金',
  sales10: '売上高',
  sales8: '売上高（軽減8%）',
  sales0: '非課税売上',
  tax10: '仮受消費税',
  tax8: '仮受消費税（軽減）',
  // Payments in cash are not bank receipts; a transfer fee the payer kept back is ours.
  cash: '現金',
  fee: '支払手数料',
});

/** Default document-number prefixes per kind. */
const DEFAULT_NO_PREFIX = Object.freeze({
  quote: 'Q', invoice: 'B', receipt: 'R', delivery: 'N', purchase: 'PO', equip: 'EQ',
});

/** Fields of the configured default profile. */
const PROFILE_FIELDS = Object.freeze([
  'name', 'enName', 'rep', 'staff', 'zip', 'address', 'tel', 'mobile', 'email', 'regNo',
  'bankCode', 'branchCode', 'bankName', 'bankBranch', 'bankType', 'bankAccount', 'bankHolder',
]);

/** The configured default profile's value of a field ("" when it has none). */
function profileDefault(field) {
  const v = OB_CONFIG.company[field];
  return v == null ? '' : String(v);
}

/** The company profile of a new document. */
function defaultCompany() {
  /** @type {Record<string, any>} */
  const c = {};
  for (const f of PROFILE_FIELDS) c[f] = profileDefault(f);
  Object.assign(c, {
    logo: BUILTIN_LOGO,
    sealImg: BUILTIN_SEAL,
    staffSealImg: '',
    seal: true,
    quoteDays: 30,
    dueDays: 30,
    rounding: 'floor',
    note: '上記金額は税抜表示です。',
    // purchase is added by migration
    noPrefix: { quote: 'Q', invoice: 'B', receipt: 'R', delivery: 'N', equip: 'EQ' },
    sealCfg: { size: 8, dx: 0, dy: 0 },
    accounts: Object.assign({}, DEFAULT_ACCOUNTS),
  });
  return c;
}
