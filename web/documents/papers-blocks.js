// Blocks every printed paper is made of: the parties, the pictures, the signature,
// the bank box, conditions, remarks and the footer. Generic on purpose: sales
// documents and purchase orders share them. Papers are always Japanese; the
// language layer leaves everything inside .paper alone.

/** A stored text value, trimmed ("" for nothing). */
function paperText(v) {
  return v == null ? '' : String(v).trim();
}

/**
 * The representative's name for a line that already says 代表取締役: a profile that
 * holds the title with the name (as earlier installations shipped it) would print
 * the title twice.
 */
function repName(rep) {
  return paperText(rep).replace(/^代表取締役[\s:：]*/, '');
}

/** Escaped text with its line breaks kept. */
function escLines(v) {
  return esc(v == null ? '' : String(v).replace(/\r\n?/g, '\n')).replace(/\n/g, '<br>');
}

/** The party a sales document is addressed to: the live customer, else its copy, else none. */
function paperCustomer(doc) {
  if (!doc) return null;
  const live = custOf(doc.customerId);
  if (live) return live;
  const snap = doc.custSnap;
  return snap && typeof snap === 'object' && !Array.isArray(snap) ? snap : null;
}

/** "Name　honorific" of a party; an unnamed one and a missing honorific have defaults. */
function partyNameLine(party) {
  const p = party || {};
  return esc(paperText(p.name) || '（得意先未設定）') + '　' + esc(paperText(p.honor) || '御中');
}

/** Addressee block: name and honorific, then postal code, address, telephone and contact. */
function toBlockHTML(party) {
  const p = party || {};
  const zip = paperText(p.zip);
  const rows = [];
  if (paperText(p.address)) rows.push(esc(paperText(p.address)));
  if (paperText(p.tel)) rows.push('TEL ' + esc(paperText(p.tel)));
  if (paperText(p.person)) rows.push('ご担当：' + esc(paperText(p.person)));
  const sub = (zip ? '〒' + esc(zip) + '<br>' : '') + rows.join('<br>');
  return `<div class="to-block"><div class="to-name">${partyNameLine(p)}</div>` +
    (sub ? `<div class="to-sub">${sub}</div>` : '') + '</div>';
}

/** "〒zip　address" (the postal code part only when there is one). */
function companyAddress(co) {
  const zip = paperText(co.zip);
  return (zip ? '〒' + esc(zip) + '　' : '') + esc(paperText(co.address));
}

/** The sender's contact lines, each only when present. @param {[string, string][]} pairs */
function labelLines(pairs) {
  return pairs.filter(([, v]) => v).map(([label, v]) => `<div>${label}${v}</div>`).join('');
}

/** The logo picture; placed by markCfg.logo unless a style is given. */
function logoHTML(cls, style) {
  const css = style == null ? markCSS('logo', markCfg().logo) : style;
  return `<img class="${esc(cls)}" src="${esc(logoSrc())}" alt="" style="${css}">`;
}

/**
 * The company seal picture, only when the company prints its seal; placed by
 * markCfg.seal, or by rcCfg.seal on the A5 receipt, or not at all ('none').
 * @param {'markCfg'|'rcCfg'|'none'} [cfgKey]
 */
function sealSVG(cls, cfgKey) {
  if (!paperCompany().seal) return '';
  let css = '';
  if (cfgKey === 'rcCfg') css = rcMarkCSS('seal', rcCfg().seal);
  else if (cfgKey !== 'none') css = markCSS('seal', markCfg().seal);
  return `<img class="${esc(cls)}" src="${esc(companySealSrc())}" alt="" style="${css}">`;
}

/** The staff seal picture with an inline placement style. */
function staffSealHTML(cls, style) {
  return `<img class="${esc(cls)}" src="${esc(staffSealSrc())}" alt="" style="${style || ''}">`;
}

/** Sender block: seal over the block, logo, names and contact lines. */
function coBlockHTML() {
  const co = paperCompany();
  const en = paperText(co.enName);
  const lines = labelLines([
    ['住所：', paperText(co.address) || paperText(co.zip) ? companyAddress(co) : ''],
    ['代表取締役：', esc(repName(co.rep))],
    ['電話番号：', esc(paperText(co.tel))],
    ['登録番号：', esc(paperText(co.regNo))],
    ['携帯：', esc(paperText(co.mobile))],
    ['メール：', esc(paperText(co.email))],
  ]);
  return '<div class="co-block">' + sealSVG('co-seal') +
    `<div class="co-logo-row">${logoHTML('co-logo')}</div>` +
    `<div class="co-name">${esc(paperText(co.name))}</div>` +
    (en ? `<div class="co-en">${esc(en)}</div>` : '') +
    `<div class="co-lines">${lines}</div></div>`;
}

/** The signer of a document: the company's staff name, else the document's person. */
function signerName(doc) {
  return paperText(paperCompany().staff) || paperText(doc && doc.person);
}

/** Signature: staff seal and "担当者：" name; nothing when nobody signs. */
function signHTML(doc) {
  const name = signerName(doc);
  if (!name) return '';
  return '<div class="sign">' + staffSealHTML('sign-seal', markCSS('staff', markCfg().staff)) +
    `<span class="sign-name">担当者：${esc(name)}</span></div>`;
}

/** Bank transfer box; a prompt to register the account when there is no bank name. */
function bankHTML() {
  const co = paperCompany();
  const bank = paperText(co.bankName);
  if (!bank) return '<div class="bank"><b>お振込先：</b><br>※ 設定画面で振込先をご登録ください。</div>';
  const code = paperText(co.bankCode);
  const branchCode = paperText(co.branchCode);
  const first = esc(bank) + (code ? '（' + esc(code) + '）' : '') + '　' +
    esc(paperText(co.bankBranch)) + (branchCode ? '（' + esc(branchCode) + '）' : '') + '　' +
    esc(paperText(co.bankType));
  return `<div class="bank"><b>お振込先：</b><br>${first}<br>` +
    `口座番号 ${esc(paperText(co.bankAccount))}<span class="bank-gap"></span>` +
    `口座名義：${esc(paperText(co.bankHolder))}</div>`;
}

/** The bank box taking the free width, the signature in its own column. */
function bankRowHTML(doc) {
  return `<div class="bank-row"><div class="bank-cell">${bankHTML()}</div>` +
    `<div class="sign-cell">${signHTML(doc)}</div></div>`;
}

/**
 * Rows of a conditions text: one per non-empty line, split at the first full-width
 * colon after the line's first character; other lines are headed "条件".
 * @returns {[string, string][]}
 */
function termsRows(terms) {
  /** @type {[string, string][]} */
  const rows = [];
  for (const raw of String(terms == null ? '' : terms).split(/\r?\n|\r/)) {
    const line = raw.trim();
    if (!line) continue;
    const at = line.indexOf('：', 1);
    rows.push(at > 0 ? [line.slice(0, at), line.slice(at + 1)] : ['条件', line]);
  }
  return rows;
}

/** Conditions table of heading/value rows; nothing without rows. @param {[string, string][]} rows */
function termsTableHTML(rows) {
  if (!rows.length) return '';
  const body = rows.map(([h, v]) => `<tr><th>${esc(h)}</th><td>${esc(v)}</td></tr>`).join('');
  return `<table class="terms"><tbody>${body}</tbody></table>`;
}

/** Remarks block "備考", kept on one page; nothing for an empty note. */
function remarksHTML(note) {
  if (!paperText(note)) return '';
  return `<div class="remarks"><div class="remarks-head">備考</div><div class="remarks-body">${escLines(note)}</div></div>`;
}

/** Footer: a thin rule with the document number at the right. */
function paperFoot(doc) {
  return `<div class="paper-foot">${esc(paperText(doc && doc.no))}</div>`;
}
