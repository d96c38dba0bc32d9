// Saving the checked import: ticked lines new to the product master become items, each
// document kept becomes a quotation or invoice (its customer found by exact name, else
// added), and an invoice marked as settled gets its payment on its own date.

const IMPORT_NAME_SEP = '\u3000';

/** A dialog row as line values: the name input split at ideographic spaces into name and spec. */
function importRowValues(r) {
  const parts = String(r.name == null ? '' : r.name).split(IMPORT_NAME_SEP);
  const qty = parseNum(r.qty);
  return {
    name: parts[0].trim(), spec: parts.slice(1).join(IMPORT_NAME_SEP).trim(),
    qty: qty || 1, unit: String(r.unit == null ? '' : r.unit).trim() || '式',
    price: Math.round(parseNum(r.price)), rate: Number(r.rate), disc: Math.max(0, Math.round(parseNum(r.disc))), tick: !!r.tick,
  };
}

/** The first problem that stops the documents being saved, as [document index, message]; null when none. */
function importProblem(docs) {
  for (let i = 0; i < docs.length; i++) {
    const d = docs[i];
    if (!importUsable(d) || d.choice === 'skip') continue;
    if (d.choice === 'invoice' && !ISO_DATE.test(String(d.date || ''))) {
      return [i, '請求書の日付を入力してください（古い請求書が今月分にならないように）：' + d.file];
    }
    if (d.rows.some((r) => String(r.name).trim() && ![10, 8, 0].includes(Number(r.rate)))) {
      return [i, '税率を10%・8%・0%から選んでください：' + d.file];
    }
  }
  return null;
}

/** A code of the form "X-nnn" not yet in the set, starting at count + 1. */
function importFreeCode(prefix, count, used) {
  let n = count + 1;
  while (used.has(prefix + '-' + pad(n, 3))) n++;
  const code = prefix + '-' + pad(n, 3);
  used.add(code);
  return code;
}

/** Numbering of one document kind over a run: the imported number when free, else the next one. */
function importNumbering(kind) {
  const list = docListOf(kind);
  const used = new Set(list.map((r) => r && r.no));
  const prefix = noPrefixOf(kind) + '-';
  const first = nextNo(kind);
  const head = first.slice(0, first.lastIndexOf('-') + 1);
  let seq = parseInt(first.slice(head.length), 10) || 1;
  return (/** @type {string} */ found) => {
    let no = found && found.startsWith(prefix) && !used.has(found) ? found : '';
    while (!no) {
      const cand = head + pad(seq++, 3);
      if (!used.has(cand)) no = cand;
    }
    used.add(no);
    return no;
  };
}

/** Adds the ticked rows that are new to the product master; returns how many. */
function importAddItems(docs) {
  if (!Array.isArray(S.items)) S.items = [];
  const known = new Set(S.items.map((it) => it && pdfCompact(it.name)).filter(Boolean));
  const codes = new Set(S.items.map((it) => it && it.code));
  let added = 0;
  for (const d of docs) {
    if (!importUsable(d)) continue;
    for (const r of d.rows) {
      const v = importRowValues(r);
      const key = pdfCompact(v.name);
      if (!v.tick || !key || known.has(key)) continue;
      known.add(key);
      S.items.push({
        id: uid('it'), code: importFreeCode('P', S.items.length, codes), name: v.name, spec: v.spec, unit: v.unit,
        price: v.price, rate: v.rate, cat: pdfGuessCat(v.name + ' ' + v.spec), note: 'ファイル取込',
      });
      added++;
    }
  }
  return added;
}

/** The customer of a document: the one with the same name, else a new one. */
function importCustomer(name, src, byName, codes) {
  const key = pdfCompact(name);
  const found = byName.get(key);
  if (found) return found;
  const c = {
    id: uid('cu'), code: importFreeCode('C', S.customers.length, codes), name, honor: '御中', person: '', zip: '',
    address: '', tel: '', email: '', terms: '', note: src, created: today(),
  };
  S.customers.push(c);
  byName.set(key, c);
  return c;
}

/** Saves the documents kept in the dialog; returns [saved count, kind of the first]. */
function importAddDocs(docs) {
  if (!Array.isArray(S.customers)) S.customers = [];
  /** @type {Map<string, any>} */
  const byName = new Map();
  for (const c of S.customers) {
    const k = c && pdfCompact(c.name);
    if (k && !byName.has(k)) byName.set(k, c);
  }
  const codes = new Set(S.customers.map((c) => c && c.code));
  const numbering = { quote: importNumbering('quote'), invoice: importNumbering('invoice') };
  const user = signedInUser();
  const stamp = nowStamp();
  let saved = 0;
  let firstKind = '';
  for (const d of docs) {
    if (!importUsable(d) || d.choice === 'skip') continue;
    const rows = d.rows.map(importRowValues).filter((v) => v.name);
    if (!rows.length) continue;
    const kind = d.choice === 'invoice' ? 'invoice' : 'quote';
    const cust = importCustomer(String(d.customer || '').trim() || '得意先', d.src, byName, codes);
    const date = ISO_DATE.test(String(d.date || '')) ? d.date : today();
    const rec = {
      id: uid(kind === 'quote' ? 'q' : 'i'), no: numbering[kind](String(d.no || '')), date,
      due: addDays(date, companyDays(kind === 'quote' ? 'quoteDays' : 'dueDays')), customerId: cust.id,
      subject: String(d.subject || '').trim() || rows[0].name, status: kind === 'quote' ? 'draft' : 'unpaid',
      person: '', terms: '', note: d.src + '：' + d.file, updatedAt: stamp, updatedBy: (user && user.name) || '',
      lines: rows.map((v) => Object.assign({ id: uid('ln'), itemId: '', name: v.name, spec: v.spec, cat: pdfGuessCat(v.name),
        qty: v.qty, unit: v.unit, price: v.price, rate: v.rate }, v.disc ? { disc: v.disc } : {})),
    };
    if (kind === 'invoice') {
      Object.assign(rec, { custSnap: Object.assign({}, cust) });
      if (d.settled) importSettle(rec);
    }
    const list = kind === 'quote' ? 'quotes' : 'invoices';
    if (!Array.isArray(S[list])) S[list] = [];
    S[list].push(rec);
    saved++;
    if (!firstKind) firstKind = kind;
  }
  return [saved, firstKind];
}

/** An old invoice that was paid long ago: its payment on its own date, so it is not owed now. */
function importSettle(inv) {
  const total = calcTotals(inv.lines, companyRounding()).total;
  inv.status = 'paid';
  if (!(total > 0)) return;
  if (!Array.isArray(S.payments)) S.payments = [];
  S.payments.push({ id: uid('p'), date: inv.date, invoiceId: inv.id, amount: total, method: 'その他', note: 'ファイル取込（入金済み）',
    customerId: inv.customerId });
}

/** The dialog's "追加する": checks, then items, documents, one save and the list of the first kind. */
function importSave() {
  const st = IMPORT;
  if (!st) return;
  const problem = importProblem(st.docs);
  if (problem) {
    const page = st.pages.findIndex(([a, b]) => problem[0] >= a && problem[0] < b);
    if (page >= 0 && page !== st.page) importShowPage(page);
    toast(problem[1], 'err');
    return;
  }
  const added = importAddItems(st.docs);
  const [saved, firstKind] = importAddDocs(st.docs);
  IMPORT = null;
  closeModal();
  const ok = save();
  render();
  if (!ok) return; // the save has said why; the records wait as the pending change
  logAct('create', 'ファイル取込：商品マスタ ' + added + '件／帳票 ' + saved + '件');
  toast('商品マスタ ' + added + '件／帳票 ' + saved + '件を保存しました', added + saved > 0 ? 'ok' : '');
  if (firstKind) laterUnlessMovedOn(() => go(firstKind === 'quote' ? 'quotes' : 'invoices'), 120);
}
