// The chart of accounts and the account names the derived vouchers use. Voucher
// lines name their account; the chart only orders and describes the names.

/** Tax categories of voucher lines. */
const TAX_OPTS = Object.freeze(['対象外', '課税売上10%', '課税売上8%', '非課税売上']);

const ACCOUNT_TYPES = Object.freeze({
  asset: '資産', liab: '負債', equity: '資本', revenue: '収益', expense: '費用',
});

/** The chart in use: the stored one when it has accounts, else the default (read only). */
function chartArr() {
  return S && Array.isArray(S.chart) && S.chart.length ? S.chart : DEFAULT_CHART;
}

/** The stored chart, made from the default first when there is none; every change goes through it. */
function ensureChart() {
  if (!Array.isArray(S.chart) || !S.chart.length) S.chart = defaultChartCopy();
  return S.chart;
}

function accountNames() {
  return chartArr().map((a) => String(a.name));
}

/** The automatic account names, each with its default when the stored one is empty. */
function accountOf() {
  const stored = (S && S.company && S.company.accounts) || {};
  /** @type {Record<string, string>} */
  const out = {};
  for (const key of Object.keys(DEFAULT_ACCOUNTS)) {
    const v = stored[key];
    out[key] = v == null || String(v).trim() === '' ? DEFAULT_ACCOUNTS[key] : String(v);
  }
  return out;
}

function optionTags(values, selected) {
  return values.map((v) => `<option value="${esc(v)}"${v === selected ? ' selected' : ''}>${esc(v)}</option>`).join('');
}

function accOptions(selected) {
  return optionTags(accountNames(), selected);
}

function taxOptions(selected) {
  return optionTags(TAX_OPTS.slice(), selected || '対象外');
}

/** A selector of every account name; a current name missing from the chart comes first. */
function accSelHTML(fieldName, current) {
  const names = accountNames();
  const cur = current == null ? '' : String(current);
  const list = cur && !names.includes(cur) ? [cur, ...names] : names;
  return `<select name="${esc(fieldName)}">${optionTags(list, cur)}</select>`;
}

/** The ISO date with slashes: 2026-11-05 becomes 2026/11/05. */
function yenDate(iso) {
  return String(iso || '').replace(/-/g, '/');
}

/** A voucher number: the letter and the sequence padded to at least 3 digits. */
function voucherNo(letter, n) {
  return letter + String(n).padStart(3, '0');
}
