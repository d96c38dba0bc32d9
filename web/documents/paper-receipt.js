// Receipts: the A5 paper and the 80 mm slip for a thermal roll printer. Receipts hold
// one tax-inclusive amount; from a tax-exclusive 50,000 yen they need a revenue stamp.

/** Net amount from which a receipt needs a revenue stamp. */
const STAMP_NET_FROM = 50000;

/** What a receipt prints: payer, honorific, amounts and texts with their defaults. */
function receiptFacts(rc) {
  const cust = custOf(rc.customerId);
  const amount = parseNum(rc.amount);
  const tax = receiptTax(amount);
  return {
    payer: paperText(rc.payer) || paperText(cust && cust.name),
    honor: paperText(rc.honor) || paperText(cust && cust.honor) || '御中',
    amount,
    tax,
    stamp: tax.net >= STAMP_NET_FROM,
    forWhat: paperText(rc.forWhat) || '諸費用として',
    method: paperText(rc.method) || '現金',
    note: paperText(rc.note),
  };
}

/** "消費税率 10％（税抜 ¥net　消費税 ¥tax）" without the label. */
function receiptTaxText(tax) {
  return `${tax.rate}％（税抜 ${yen(tax.net)}　消費税 ${yen(tax.tax)}）`;
}

/** The dashed frame where the revenue stamp goes. */
const STAMP_BOX = '<div class="stamp-box">収入印紙</div>';

/** Sender lines of a receipt; the staff line carries the staff seal over the name. */
function receiptSenderLines(co, staffSeal) {
  const staff = paperText(co.staff);
  return labelLines([
    ['住所：', paperText(co.address) || paperText(co.zip) ? companyAddress(co) : ''],
    ['代表取締役：', esc(repName(co.rep))],
    ['電話番号：', esc(paperText(co.tel))],
    ['登録番号：', esc(paperText(co.regNo))],
    ['担当者：', staff ? `<span class="rc-staff">${esc(staff)}${staffSeal}</span>` : ''],
    ['携帯：', esc(paperText(co.mobile))],
  ]);
}

/** The A5 receipt's sender: logo, then the text block with both seals, placed by rcCfg. */
function receiptSenderHTML() {
  const co = paperCompany();
  const place = rcCfg();
  const staffSeal = staffSealHTML('rc-staff-seal', rcMarkCSS('staff', place.staff));
  return '<div class="rc-sender">' + logoHTML('rc-logo', rcMarkCSS('logo', place.logo)) +
    '<div class="rc-sender-text">' + sealSVG('rc-seal', 'rcCfg') +
    `<div class="rc-co-name">${esc(paperText(co.name))}</div>` +
    receiptSenderLines(co, staffSeal) + '</div></div>';
}

/** The A5 receipt. */
function buildReceiptDoc(rc) {
  const f = receiptFacts(rc);
  const left = f.stamp ? STAMP_BOX : '<div class="stamp-hint">※ 5万円（税抜）以下：収入印紙は不要です。</div>';
  const hint = f.stamp
    ? '<div class="stamp-note">※ 金額5万円（税抜）を超えるため収入印紙の貼付が必要です。／振込入金の場合は金融機関の振込明細を領収書としてご利用ください。</div>'
    : '';
  return '<div class="paper paper--receipt">' +
    '<div class="rc-title">領 収 書</div>' +
    `<div class="rc-no">No. ${esc(rc.no)}　／　${esc(djp(rc.date))}</div>` +
    `<div class="rc-to">${esc(f.payer)}　${esc(f.honor)}</div>` +
    `<div class="rc-amount">金<span class="rc-amount-num">${num(f.amount)}</span>円</div>` +
    `<div class="rc-kanji">${kanjiAmount(f.amount)}</div>` +
    `<div class="rc-tax">消費税率 ${receiptTaxText(f.tax)}</div>` +
    `<div class="rc-for"><span class="rc-for-label">但し書き</span><span class="rc-for-text">${esc(f.forWhat)}</span></div>` +
    `<div class="rc-ack">上記の金額を正に領収いたしました。<br>支払方法：${esc(f.method)}</div>` +
    (f.note ? `<div class="rc-note">${escLines(f.note)}</div>` : '') +
    `<div class="rc-foot"><div class="rc-foot-left">${left}</div>${receiptSenderHTML()}${hint}</div>` +
    '</div>';
}

/** The 80 mm slip's sender block: fixed positions, no placement settings. */
function receipt80SenderHTML() {
  const co = paperCompany();
  return '<div class="r80-sender">' + logoHTML('r80-logo', '') +
    '<div class="r80-sender-text">' + sealSVG('r80-seal', 'none') +
    `<div class="r80-co-name">${esc(paperText(co.name))}</div>` +
    receiptSenderLines(co, staffSealHTML('r80-staff-seal', '')) + '</div></div>';
}

/** The 80 mm receipt. */
function buildReceipt80Doc(rc) {
  const f = receiptFacts(rc);
  const row = (/** @type {string} */ k, /** @type {string} */ v) => `<tr><th>${k}</th><td>${v}</td></tr>`;
  return '<div class="paper paper--r80 r80">' +
    '<div class="r80-title">領 収 書</div>' +
    `<div class="r80-c">No. ${esc(rc.no)}</div><div class="r80-c">${esc(djp(rc.date))}</div>` +
    '<div class="r80-rule"></div>' +
    `<div class="r80-to">${esc(f.payer)}　${esc(f.honor)}</div>` +
    `<div class="r80-amount">金${num(f.amount)}円</div>` +
    `<div class="r80-c">${kanjiAmount(f.amount)}</div>` +
    '<table class="r80-rows"><tbody>' + row('消費税率', receiptTaxText(f.tax)) +
    row('但し書き', esc(f.forWhat)) + row('支払方法', esc(f.method)) + '</tbody></table>' +
    '<div class="r80-ack">上記の金額を正に領収いたしました。</div><div class="r80-rule"></div>' +
    `<div class="r80-foot">${f.stamp ? `<div class="r80-stamp">${STAMP_BOX}</div>` : ''}${receipt80SenderHTML()}</div>` +
    '<div class="r80-rule"></div>' +
    `<div class="r80-hint">${f.stamp ? '※ 5万円（税抜）を超えるため収入印紙の貼付が必要です。' : '※ 5万円（税抜）以下のため収入印紙は不要です。'}` +
    '<br>※ 振込入金の場合は振込明細を領収書としてご利用ください。</div>' +
    (f.note ? `<div class="r80-note">${escLines(f.note)}</div>` : '') +
    '</div>';
}
