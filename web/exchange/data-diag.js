// The data diagnosis of the settings screen: record counts, repeated ids, payments
// and invoices whose partner is gone, pending bank rows, the document's size.

/** Records whose id repeats an earlier one of the same collection (no id counts as one id). */
function countDupIds(list) {
  const seen = new Set();
  let dup = 0;
  for (const r of list) {
    const id = r && r.id != null ? String(r.id) : '';
    if (seen.has(id)) dup++;
    else seen.add(id);
  }
  return dup;
}

function dataDiag() {
  const colls = {};
  let dup = 0;
  for (const name of DATA_COLLS) {
    const list = S && Array.isArray(S[name]) ? S[name] : [];
    colls[name] = list.length;
    dup += countDupIds(list);
  }
  const invoiceIds = new Set(coll('invoices').map((i) => i && i.id));
  const customerIds = new Set(coll('customers').map((c) => c && c.id));
  let badPay = 0;
  for (const p of coll('payments')) if (p && p.invoiceId && !invoiceIds.has(p.invoiceId)) badPay++;
  let badInv = 0;
  for (const i of coll('invoices')) if (i && i.customerId && !customerIds.has(i.customerId)) badInv++;
  let pend = 0;
  for (const b of coll('bank')) if (b && b.status === 'pending') pend++;
  let kb = 0;
  try {
    kb = Math.round(JSON.stringify(S).length / 1024);
  } catch {
    kb = 0;
  }
  return { colls, dup, badPay, badInv, pend, kb };
}

/** The diagnosis box of the settings screen. */
function dataDiagHTML(diag) {
  const d = diag || dataDiag();
  const updated = localStampText(S && S.meta && S.meta.updatedAt);
  const warn = [];
  if (d.dup) warn.push(`・重複ID ${d.dup}件`);
  if (d.badPay) warn.push(`・請求書が見つからない入金 ${d.badPay}件`);
  if (d.badInv) warn.push(`・得意先が見つからない請求書 ${d.badInv}件`);
  const status = warn.length
    ? warn.map((w) => `<div class="diag-warn">${esc(w)}</div>`).join('')
    : '<div class="diag-ok">整合性チェック：問題なし</div>';
  return '<div class="diag-box"><div class="diag-title">データ診断</div>' +
    `<div>保存 ${num(d.kb)}KB　／　最終更新 ${esc(updated)}</div>` +
    `<div>入金 ${num(d.colls.payments)}　／　未消込 ${num(d.pend)}　／　納品 ${num(d.colls.deliveries)}</div>` +
    status + '</div>';
}
