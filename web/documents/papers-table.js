// The head of an A4 paper, its line table and its totals box.

/** From this many lines the A4 papers set their table tighter. */
const DENSE_LINES = 10;

const QTY_DECIMALS = new Intl.NumberFormat('en-US', { maximumFractionDigits: 3 });

/**
 * A quantity as printed: whole values with digit grouping, others with up to three
 * decimals; a value that is not a number gives "".
 */
function qtyFmt(v) {
  if (v == null || v === '') return '';
  if (typeof v === 'number' && !Number.isFinite(v)) return '';
  const n = parseNum(v);
  // parseNum reads unreadable text as 0: only text that holds a zero digit is a real 0.
  if (n === 0 && typeof v !== 'number' && !/[0０]/.test(String(v))) return '';
  const whole = Math.round(n);
  if (Math.abs(n - whole) < 1e-9) return num(whole);
  return QTY_DECIMALS.format(n);
}

/** Rate cell: "非課税", the reduced-rate mark "※8%", else the rate the line is taxed at. */
function rateLabel(line) {
  const r = lineRate(line);
  if (r === 0) return '非課税';
  if (r === 8) return '※8%';
  return r + '%';
}

/** One row per line: number, name and spec, quantity, unit, price, amount, rate. */
function docRowsHTML(lines) {
  const list = Array.isArray(lines) ? lines : [];
  return list.map((l, i) => {
    const line = l && typeof l === 'object' ? l : {};
    const spec = paperText(line.spec);
    const disc = lineDiscount(line);
    return '<tr>' +
      `<td class="c">${i + 1}</td>` +
      `<td>${esc(line.name)}${spec ? `<div class="ln-spec">${esc(spec)}</div>` : ''}</td>` +
      `<td class="r">${qtyFmt(line.qty)}</td>` +
      `<td class="c">${esc(line.unit)}</td>` +
      `<td class="r">${num(line.price)}</td>` +
      `<td class="r">${num(lineAmount(line))}${disc > 0 ? `<div class="ln-disc">値引 -${num(disc)}</div>` : ''}</td>` +
      `<td class="c">${rateLabel(line)}</td></tr>`;
  }).join('');
}

const DOC_TABLE_HEAD = '<thead><tr><th class="w-no">No.</th><th class="w-name">品名・仕様</th>' +
  '<th class="w-qty">数量</th><th class="w-unit">単位</th><th class="w-price">単価（円）</th>' +
  '<th class="w-amt">金額（円）</th><th class="w-rate">税率</th></tr></thead>';

/** The line table, padded with blank rows to the given number of rows (8 when not given). */
function docTableHTML(lines, rows) {
  const list = Array.isArray(lines) ? lines : [];
  const want = rows == null ? 8 : rows;
  const blank = '<tr class="blank"><td></td><td></td><td></td><td></td><td></td><td></td><td></td></tr>';
  const pad = Math.max(0, want - list.length);
  return `<table class="doc-table">${DOC_TABLE_HEAD}<tbody>${docRowsHTML(list)}${blank.repeat(pad)}</tbody></table>`;
}

/** Japanese word of a rounding mode. */
function roundingWord(mode) {
  if (mode === 'ceil') return '切り上げ';
  if (mode === 'round') return '四捨五入';
  return '切り捨て';
}

/**
 * Totals box with the tax per rate, then the rounding note; frozen totals say so.
 * @param {any} t totals from docTotals or calcTotals
 */
function totalBoxHTML(t) {
  const row = (/** @type {string} */ label, /** @type {string} */ value) => `<tr><th>${label}</th><td>${value}</td></tr>`;
  const disc = t.discTotal > 0;
  let rows = row(disc ? '小計（税抜・値引後）' : '小計（税抜）', num(t.subtotal));
  if (disc) rows += row('（内 値引合計）', '-' + num(t.discTotal));
  if (t.subs[8] > 0) {
    if (t.subs[10] > 0) rows += row('10%対象 小計', num(t.subs[10])) + row('消費税 10%', num(t.tax[10]));
    rows += row('8%対象 小計（軽減）', num(t.subs[8])) + row('消費税 8%（軽減）', num(t.tax[8]));
  } else {
    rows += row('消費税 10%', num(t.tax[10]));
  }
  if (t.subs[0] > 0) rows += row('非課税・不課税', num(t.subs[0]));
  rows += `<tr class="grand"><th>合計（税込）</th><td>${yen(t.total)}</td></tr>`;
  const mode = t.rounding || companyRounding();
  const note = '※ 税抜金額に対し、税率ごとに消費税を計算し端数は' + roundingWord(mode) + 'ています。' +
    (t.locked ? '（発行時の金額で固定）' : '');
  return `<div class="total-wrap"><table class="total-box"><tbody>${rows}</tbody></table>` +
    `<div class="total-note">${note}</div></div>`;
}

/** Title row: the title centred, the meta table at its right. @param {[string, string][]} meta */
function titleRowHTML(title, meta, cls) {
  const rows = meta.map(([k, v]) => `<tr><th>${k}</th><td>${esc(v)}</td></tr>`).join('');
  return `<div class="title-row${cls ? ' ' + cls : ''}"><div></div><h1 class="paper-title">${title}</h1>` +
    `<table class="meta"><tbody>${rows}</tbody></table></div>`;
}

/** Subjects longer than this are set smaller on papers that mark them. */
const LONG_SUBJECT = 26;

/**
 * Top area: addressee and sender, the total line and the subject line. The total's
 * label is "合計金額" unless the paper names it otherwise.
 * @param {{party:any, total:number, subject:any, markLong:boolean, totalLabel?:string}} o
 */
function topAreaHTML(o) {
  const subject = paperText(o.subject);
  const long = o.markLong && subject.length > LONG_SUBJECT;
  return `<div class="top-area${long ? ' long-subject' : ''}">` +
    `<div class="top-to">${toBlockHTML(o.party)}</div><div class="top-co">${coBlockHTML()}</div>` +
    `<div class="top-total"><span class="top-total-label">${esc(o.totalLabel || '合計金額')}</span>` +
    `<span class="top-total-amt">${yen(o.total)}</span><span class="top-total-yen">円</span></div>` +
    `<div class="top-subject"><span class="top-subject-label">件名</span>` +
    `<span class="top-subject-text">${esc(subject)}</span></div></div>`;
}
