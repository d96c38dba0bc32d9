// Look-ups by whole id and document numbering. Ids are never parsed.

/** The records of a collection of S ([] when missing). */
function coll(name) {
  const list = S && S[name];
  return Array.isArray(list) ? list : [];
}

/** The first record of a collection whose id equals the id, or null. */
function findById(name, id) {
  if (id == null || id === '') return null;
  const list = coll(name);
  for (let i = 0; i < list.length; i++) {
    const r = list[i];
    if (r && r.id === id) return r;
  }
  return null;
}

function custOf(id) { return findById('customers', id); }
function itemOf(id) { return findById('items', id); }
function eqOf(id) { return findById('equipment', id); }
function quoteOf(id) { return findById('quotes', id); }
function invoiceOf(id) { return findById('invoices', id); }
function deliveryOf(id) { return findById('deliveries', id); }
function receiptOf(id) { return findById('receipts', id); }

/** The collection of a document kind: quote, invoice, delivery; anything else receipts. */
function docListOf(kind) {
  if (kind === 'quote') return coll('quotes');
  if (kind === 'invoice') return coll('invoices');
  if (kind === 'delivery') return coll('deliveries');
  return coll('receipts');
}

/** The prefix of a numbering kind: company.noPrefix, else the kind's default. */
function noPrefixOf(kind) {
  const np = S && S.company && S.company.noPrefix;
  const p = np && typeof np === 'object' ? np[kind] : '';
  return p ? String(p) : DEFAULT_NO_PREFIX[/** @type {'quote'} */ (kind)] || '';
}

/** The current month as six digits, YYYYMM. */
function monthDigits() {
  return thisMonth().replace('-', '');
}

/**
 * Next number "P-YYYYMM-nnn" among records whose `no` (or, when empty, `code`) starts
 * with "P-YYYYMM-": the largest sequence + 1, three digits at least. Gaps are not filled.
 */
function nextNoFor(prefix, records) {
  const head = prefix + '-' + monthDigits() + '-';
  let max = 0;
  for (const r of Array.isArray(records) ? records : []) {
    if (!r) continue;
    const no = String(r.no || r.code || '');
    if (!no.startsWith(head)) continue;
    const digits = /^\d+/.exec(no.slice(head.length));
    const n = digits ? parseInt(digits[0], 10) : 0;
    if (n > max) max = n;
  }
  return head + pad(max + 1, 3);
}

/** Next document number of a kind: "quote", "invoice", "receipt", "delivery". */
function nextNo(kind) {
  let list;
  if (kind === 'quote' || kind === 'invoice' || kind === 'delivery' || kind === 'receipt') list = docListOf(kind);
  else list = coll('equipment');
  return nextNoFor(noPrefixOf(kind), list);
}

/** Next equipment code: prefix "-" (largest trailing number of any code + 1), no month. */
function nextEqCode() {
  let max = 0;
  for (const e of coll('equipment')) {
    const m = e && /(\d+)$/.exec(String(e.code || ''));
    if (m) max = Math.max(max, parseInt(m[1], 10));
  }
  return noPrefixOf('equip') + '-' + pad(max + 1, 3);
}
