// Matching bank rows to open invoices: a score per invoice from the invoice number,
// the customer's name or reading and the amount and date, and turning a matched row
// into an ordinary payment. Statements print payers in half-width kana with short
// company forms (ｶ)ﾐﾅﾄｼﾖｳｼﾞ), so names are compared after folding both sides.

const SMALL_KANA = Object.freeze({ ァ: 'ア', ィ: 'イ', ゥ: 'ウ', ェ: 'エ', ォ: 'オ', ッ: 'ツ', ャ: 'ヤ', ュ: 'ユ', ョ: 'ヨ', ヮ: 'ワ' });
const COMPANY_FORMS = /株式会社|有限会社|合同会社|カブシキガイシヤ|カブシキカイシヤ|ユウゲンガイシヤ|ゴウドウガイシヤ|\((?:カ|ユ|ド)\)?|(?:カ|ユ|ド)\)/g;
const NAME_NOISE = /[\s・.,、。\-ー()「」'"]/g;

/**
 * Folded texts by their raw text: every drawing of the bank tab folds the same
 * invoice numbers, names, descriptions and dates again.
 */
const FOLD_SEEN = { name: new Map(), no: new Map(), day: new Map() };

function foldSeen(map, raw, fold) {
  let v = map.get(raw);
  if (v === undefined) {
    if (map.size >= 20000) map.clear();
    v = fold(raw);
    map.set(raw, v);
  }
  return v;
}

/** A text for comparing names: width folded, katakana, large kana, no company forms or punctuation. */
function foldName(v) {
  return foldSeen(FOLD_SEEN.name, String(v == null ? '' : v), (s) => s.normalize('NFKC').toLowerCase()
    .replace(/[\u3041-\u3096]/g, (c) => String.fromCharCode(c.charCodeAt(0) + 0x60))
    .replace(/[ァィゥェォッャュョヮ]/g, (c) => SMALL_KANA[c])
    .replace(COMPANY_FORMS, '')
    .replace(NAME_NOISE, ''));
}

/** A statement's description for finding an invoice number in it. */
function foldNo(v) {
  // Plain ASCII, as invoice numbers are, is its own NFKC form.
  return foldSeen(FOLD_SEEN.no, String(v == null ? '' : v), (s) => norm(/^[\x20-\x7e]*$/.test(s) ? s : s.normalize('NFKC')));
}

function dayNumber(iso) {
  return foldSeen(FOLD_SEEN.day, String(iso || ''), (s) => {
    const m = /^(\d{4})-(\d{2})-(\d{2})/.exec(s);
    return m ? Date.UTC(Number(m[1]), Number(m[2]) - 1, Number(m[3])) / DAY_MS : NaN;
  });
}

/**
 * The open invoices with what scoring needs, built once per drawing of the screen:
 * rest, folded number, day number, and the customer's folded name and reading
 * (folded when first asked for: the open tab needs none of them).
 */
function recvIndex() {
  const paid = paidByInvoice();
  /** @type {Map<string, any>} */
  const custById = new Map();
  for (const c of coll('customers')) if (c && !custById.has(c.id)) custById.set(c.id, c);
  const open = [];
  for (const inv of coll('invoices')) {
    if (!inv) continue;
    const p = paid.get(inv.id) || 0;
    const rest = invoiceRest(inv, p);
    if (!(rest > 0)) continue;
    const c = custById.get(inv.customerId) || null;
    open.push({ inv, paid: p, rest, customer: c, cust: c ? String(c.name || '') : '', no: '', name: '', kana: '', day: NaN, folded: false, pos: open.length, mark: 0 });
  }
  const index = { open, forScoring, byId: new Map(open.map((e) => [e.inv.id, e])), look: null, stamp: 0 };
  /** Readies the entries and the lookups for scoring, once (again after a rest changed). */
  function forScoring() {
    if (index.look) return open;
    if (reuseScoring(open)) {
      index.look = RECV_SCORING.look;
      return open;
    }
    foldEntries(open);
    index.look = recvLookups(open);
    RECV_SCORING = scoringSnapshot(open, index.look);
    return open;
  }
  return index;
}

function foldEntries(open) {
  /** @type {Map<any, {name:string, kana:string}>} */
  const folded = new Map();
  for (const e of open) {
    if (e.folded) continue;
    let f = folded.get(e.customer);
    if (!f) {
      f = { name: e.customer ? foldName(e.customer.name) : '', kana: e.customer ? foldName(e.customer.kana) : '' };
      folded.set(e.customer, f);
    }
    e.no = foldNo(e.inv.no);
    e.name = f.name;
    e.kana = f.kana;
    e.day = dayNumber(e.inv.date);
    e.folded = true;
  }
}

/**
 * The last scoring lookups with what they were built from, position by position: the
 * tab drawn again over the same open invoices, rests and customers' names reuses them
 * instead of folding and sorting everything again.
 * @type {any}
 */
var RECV_SCORING = null;

function scoringSnapshot(open, look) {
  return {
    look,
    raw: open.map((e) => ({
      rest: e.rest, no: e.inv.no, date: e.inv.date, cn: e.customer ? e.customer.name : undefined, ck: e.customer ? e.customer.kana : undefined,
      fno: e.no, fname: e.name, fkana: e.kana, day: e.day,
    })),
  };
}

/** True when the remembered lookups fit these entries; their folded texts are then copied in. */
function reuseScoring(open) {
  const memo = RECV_SCORING;
  if (!memo || memo.raw.length !== open.length) return false;
  for (let k = 0; k < open.length; k++) {
    const e = open[k];
    const r = memo.raw[k];
    const c = e.customer;
    if (r.rest !== e.rest || r.no !== e.inv.no || r.date !== e.inv.date ||
      r.cn !== (c ? c.name : undefined) || r.ck !== (c ? c.kana : undefined)) return false;
  }
  for (let k = 0; k < open.length; k++) {
    const e = open[k];
    const r = memo.raw[k];
    e.no = r.fno;
    e.name = r.fname;
    e.kana = r.fkana;
    e.day = r.day;
    e.folded = true;
  }
  return true;
}

/**
 * A map from each entry's text under `key` to the entries' positions, the lengths of
 * those texts, and the pairs of first characters they start with (most places of a
 * description start no text, and a pair is checked without cutting a piece of the text).
 */
function recvTextMap(open, key) {
  /** @type {Map<string, number[]>} */
  const map = new Map();
  const lens = new Set();
  const starts = new Set();
  for (const e of open) {
    const t = e[key];
    if (!t) continue;
    const list = map.get(t);
    if (list) list.push(e.pos);
    else map.set(t, [e.pos]);
    lens.add(t.length);
    starts.add(t.length > 1 ? t.charCodeAt(0) * 65536 + t.charCodeAt(1) : t.charCodeAt(0));
  }
  return { map, lens: [...lens], starts };
}

/**
 * What finds the entries that can score above 0 without scoring all of them, as
 * positions in the open list: texts contained in the description (looked up by every
 * substring of a length some entry has), dates within 90 days and rests near the
 * amount (by binary search).
 */
function recvLookups(open) {
  const byDay = open.filter((e) => e.day === e.day).sort((a, b) => a.day - b.day);
  const byRest = open.slice().sort((a, b) => a.rest - b.rest);
  return {
    no: recvTextMap(open, 'no'), name: recvTextMap(open, 'name'), kana: recvTextMap(open, 'kana'),
    byDay: byDay.map((e) => e.pos), days: byDay.map((e) => e.day),
    byRest: byRest.map((e) => e.pos), rests: byRest.map((e) => e.rest),
  };
}

/** The first index in a sorted list of numbers whose value is at least v. */
function lowerBound(list, v) {
  let lo = 0;
  let hi = list.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (list[mid] < v) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

/** Calls visit once for the position of every entry whose text under the map is contained in text. */
function recvContained(text, tm, visit) {
  if (!tm.map.size) return;
  for (let i = 0; i < text.length; i++) {
    const c0 = text.charCodeAt(i);
    if (!tm.starts.has(i + 1 < text.length ? c0 * 65536 + text.charCodeAt(i + 1) : c0) && !tm.starts.has(c0)) continue;
    for (const L of tm.lens) {
      if (i + L > text.length) continue;
      const hit = tm.map.get(text.substr(i, L));
      if (hit) for (const p of hit) visit(p);
    }
  }
}

/**
 * Calls visit once for every entry that may score above 0 for a row (in no
 * particular order): its number or name in the description, its date within 90 days,
 * its rest near the amount. With `named`, only the entries whose number, name or
 * reading is in the description.
 */
function recvEachMaybe(index, desc, name, amount, day, visit, named) {
  const look = index.look;
  const open = index.open;
  const stamp = ++index.stamp;
  const once = (p) => {
    const e = open[p];
    if (e.mark !== stamp) { e.mark = stamp; visit(e); }
  };
  recvContained(desc, look.no, once);
  recvContained(name, look.name, once);
  recvContained(name, look.kana, once);
  if (named) return;
  if (day === day) {
    const days = look.days;
    for (let k = lowerBound(days, day - 90); k < days.length && days[k] <= day + 90; k++) once(look.byDay[k]);
  }
  const maxFee = Math.max(0, ...OB_CONFIG.transferFees);
  const hi = Math.max(amount / 0.97 + 2, amount + maxFee + 1);
  const rests = look.rests;
  for (let k = lowerBound(rests, amount / 1.03 - 2); k < rests.length && rests[k] <= hi; k++) once(look.byRest[k]);
}

/** The transfer fee a credit is short of the rest by, else 0. */
function shortByFee(rest, amount) {
  const d = rest - amount;
  return d > 0 && OB_CONFIG.transferFees.includes(d) ? d : 0;
}

/** The score of one open invoice for a bank row (folded description, amount, day). */
function bankScore(e, desc, name, amount, day) {
  let s = 0;
  if (desc && e.no && desc.includes(e.no)) s += 60;
  if (e.name && name.includes(e.name)) s += 28;
  if (e.kana && name.includes(e.kana)) s += 18;
  // A payer who kept a transfer fee back paid the invoice in full.
  if (Math.abs(e.rest - amount) < 1 || shortByFee(e.rest, amount)) s += 32;
  else if (Math.abs(e.rest - amount) <= Math.max(1, Math.round(e.rest * 0.03))) s += 8;
  if (e.day === e.day && day === day) {
    const days = Math.abs(day - e.day);
    if (days <= 45) s += 12;
    else if (days <= 90) s += 6;
    else if (days > 180) s -= 12;
  }
  return s;
}

/**
 * The open invoices scoring above 0 for a bank row, best first (equal scores keep the
 * collection order), each as { inv, rest, cust, score }. With `keep`, only the best
 * `keep` are listed (the screen shows six) and `count` tells how many there were.
 * @returns {{inv:any, rest:number, cust:string, score:number}[] & {count?: number}}
 */
function bankCands(row, index, keep) {
  return bankRanked(row, index, keep, false);
}

/** The best `keep` candidates of a row and their count; with `named`, among the named entries only. */
function bankRanked(row, index, keep, named) {
  const idx = index || recvIndex();
  const desc = foldNo(row && row.desc);
  const name = foldName(row && row.desc);
  const amount = parseNum(row && row.amount);
  const day = dayNumber(row && row.date);
  const max = keep > 0 ? keep : Infinity;
  /** @type {any} */
  const out = [];
  let count = 0;
  /** Collection positions of the kept candidates: equal scores keep the collection order. */
  const pos = [];
  idx.forScoring();
  recvEachMaybe(idx, desc, name, amount, day, (e) => {
    if (!(e.rest > 0)) return;
    const score = bankScore(e, desc, name, amount, day);
    if (score <= 0) return;
    count++;
    const before = (k) => out[k].score > score || (out[k].score === score && pos[k] < e.pos);
    if (out.length >= max && before(out.length - 1)) return;
    let k = out.length;
    while (k > 0 && !before(k - 1)) k--;
    out.splice(k, 0, { inv: e.inv, rest: e.rest, cust: e.cust, score });
    pos.splice(k, 0, e.pos);
    if (out.length > max) { out.pop(); pos.pop(); }
  }, named);
  out.count = count;
  return out;
}

/** The confident choice among candidates: the first with 60 or more, 12 ahead of the second. */
function bankAutoOf(cands) {
  const [a, b] = cands;
  if (!a || a.score < 60) return null;
  if (b && a.score - b.score < 12) return null;
  return a.inv;
}

/**
 * The invoice a bank row is matched to automatically, or null. Only invoices whose
 * number, name or reading is in the description are scored: any other scores at most
 * 44 (amount and date), so it can neither reach 60 nor come within 12 points of an
 * invoice that did.
 */
function bankAuto(row, index) {
  return bankAutoOf(bankRanked(row, index, 2, true));
}

/**
 * Turns a pending bank row into a payment of its whole amount (an overpayment is
 * booked, and shows on the invoice). A credit short of the rest by a transfer fee
 * settles the invoice, the fee recorded on the payment. With `batch`, the caller
 * saves; the index, when given, learns the new rest. True on success.
 */
function recvApplyOne(bankId, invoiceId, batch, index) {
  const row = findById('bank', bankId);
  const inv = invoiceOf(invoiceId);
  if (!row || row.status !== 'pending' || !inv) return false;
  const entry = index ? index.byId.get(inv.id) : null;
  const paid = entry ? entry.paid : invoicePaid(inv);
  const rest = invoiceRest(inv, paid);
  if (!(rest > 0)) {
    toast('この請求書は既に入金済みです', 'err');
    return false;
  }
  const amount = parseNum(row.amount);
  const pay = {
    id: uid('p'), date: row.date, invoiceId: inv.id, amount, method: '銀行振込',
    note: String(row.desc || '').slice(0, 60) + '（CSV取込）', customerId: inv.customerId || '', bankId: row.id,
  };
  const fee = shortByFee(rest, amount);
  if (fee) pay.fee = fee;
  if (!Array.isArray(S.payments)) S.payments = [];
  S.payments.push(pay);
  Object.assign(row, { status: 'matched', invoiceId: inv.id, paymentId: pay.id });
  if (entry) {
    entry.paid += amount + fee;
    entry.rest = invoiceRest(inv, entry.paid);
    index.look = null; // the rests are sorted again before the next row
  }
  return batch ? true : save();
}

/** Matches every pending row the rule is sure of, in turn, and saves once. */
function bankAutoAll() {
  const index = recvIndex();
  let n = 0;
  for (const row of bankOf().filter((b) => b && b.status === 'pending')) {
    const inv = bankAuto(row, index);
    if (inv && recvApplyOne(row.id, inv.id, true, index)) n++;
  }
  const ok = n ? save() : true;
  render();
  if (ok) toast(n + '件を自動消込しました', 'ok');
  return n;
}

/** Matches one row to the invoice chosen in its selector. */
function bankApply(bankId) {
  const sel = /** @type {any} */ (document.querySelector('select[data-bank="' + CSS.escape(String(bankId)) + '"]'));
  const invoiceId = sel ? sel.value : '';
  if (!invoiceId) {
    toast('消込先の請求書を選んでください', 'err');
    return;
  }
  if (recvApplyOne(bankId, invoiceId)) {
    toast('入金を消込しました', 'ok');
    render();
  }
}

function bankIgnore(bankId) {
  const row = findById('bank', bankId);
  if (!row || row.status !== 'pending') return;
  row.status = 'ignored';
  const ok = save();
  render();
  if (ok) toast('対象外にしました', 'ok');
}
