// Reading an old quotation or invoice from a PDF: pdf.js gives the positioned text,
// which is grouped into lines; the head gives kind, customer, number and date, and the
// table under the 品名・数量・単価 header gives the lines, read by the header's columns
// when they can be placed, else by the usual line patterns.

/** A line that is only one of these words is a label of the paper, not an item. */
const PDF_STOP = new Set(['小計', '消費税', '合計', '税込', '税抜', '備考', '納期', '支払', '有効期限', '条件', 'お振込先',
  '振込先', '口座', '※', '以上', '御見積', '請求書', '見積書', '領収書']);
const PDF_STOP_HEADS = ['小計', '消費税', '合計', '備考', '納期', '支払', '有効期限', 'お振込先', '振込先'];
const PDF_END_HEADS = ['小計', '消費税', '合計', '税込', '税抜'];
const SIGNED = '[-▲△−]?[\\d,]+';
const PDF_PATTERNS = [
  new RegExp(`^(?:\\d+\\s)?(.+?)\\s([\\d,]+(?:\\.\\d+)?)\\s?([^\\d\\s]{1,4})?\\s(${SIGNED})\\s(${SIGNED})\\s(\\d+(?:\\.\\d+)?)\\s*%$`),
  new RegExp(`^(?:\\d+\\s)?(.+?)\\s([\\d,]+(?:\\.\\d+)?)\\s?([^\\d\\s]{1,4})\\s(${SIGNED})\\s(${SIGNED})$`),
];

const noSpace = (/** @type {string} */ s) => s.replace(/\s+/g, '');

/**
 * Whether a space goes before a token that follows text ending at `end`: a gap wider
 * than a third of a character, or a blank the file itself put there (a narrow space
 * between words of one cell, such as 「LEDパネル P3.9」).
 */
function pdfSpaced(t, end) {
  return t.x - end > Math.max(2, t.h * 0.32) || (!!t.sp && t.x - end > -1);
}

/**
 * Tokens into lines: a token joins the first line within 2.6 pt of its baseline; lines
 * top first, tokens left to right, a space where the gap is wider than a third of a
 * character.
 * @param {{s:string,x:number,y:number,w:number,h:number}[]} tokens
 */
function pdfGroupLines(tokens) {
  /** @type {{y:number, tokens:any[], text:string}[]} */
  const lines = [];
  for (const t of tokens) {
    if (!t || !String(t.s).trim()) continue;
    let line = null;
    for (let i = 0; i < lines.length; i++) {
      if (Math.abs(lines[i].y - t.y) <= 2.6) { line = lines[i]; break; }
    }
    if (line) line.tokens.push(t);
    else lines.push({ y: t.y, tokens: [t], text: '' });
  }
  lines.sort((a, b) => a.y - b.y);
  const out = [];
  for (const l of lines) {
    l.tokens.sort((a, b) => a.x - b.x);
    let text = '';
    let end = null;
    for (const t of l.tokens) {
      if (end != null && pdfSpaced(t, end)) text += ' ';
      text += t.s;
      end = t.x + t.w;
    }
    l.text = text.replace(/\s+/g, ' ').trim();
    if (l.text) out.push(l);
  }
  return out;
}

/** Head fields from the first lines: kind, customer, number, date. */
function pdfHead(doc, lines) {
  const head = lines.slice(0, 12).map((l) => l.text).join(' ');
  const compact = noSpace(head);
  doc.kind = compact.includes('見積') ? 'quote' : compact.includes('請求書') ? 'invoice' : '';
  for (const l of lines.slice(0, 10)) {
    const t = l.text.trim();
    const m = /^(.*?)\s*(?:御中|様)$/.exec(t);
    if (m && m[1] && t.length < 40) { doc.customer = m[1]; break; }
  }
  const subj = lines.find((l) => /^件\s*名/.test(l.text));
  if (subj) doc.subject = subj.text.replace(/^件\s*名\s*[:：]?\s*/, '');
  const no = /(?:見\s*積\s*番\s*号|請\s*求\s*番\s*号|(?<![A-Za-z])No\.?)\s*[:：]?\s*([A-Za-z0-9][A-Za-z0-9\-_]*)/.exec(head);
  if (no) doc.no = no[1];
  const d = /(\d{4})\s*[年/\-.]\s*(\d{1,2})\s*[月/\-.]\s*(\d{1,2})/.exec(head);
  if (d && +d[2] >= 1 && +d[2] <= 12 && +d[3] >= 1 && +d[3] <= 31) doc.date = d[1] + '-' + pad(d[2]) + '-' + pad(d[3]);
}

/** Width share of a character: full-width ones take a whole em, others half of it. */
const pdfCharWeight = (/** @type {string} */ c) => (/[\u1100-\uffff]/.test(c) ? 1 : 0.5);

/**
 * Tokens split at their blanks, each part placed by its share of the token's width:
 * pdf.js hands neighbouring cells in one font over as one text ("数量 単位", "1 台").
 */
function pdfSplitTokens(tokens) {
  const out = [];
  for (const t of tokens) {
    const s = String(t.s);
    if (!/\S\s+\S/.test(s)) {
      if (s.trim()) out.push(t);
      continue;
    }
    const chars = [...s];
    const total = chars.reduce((n, c) => n + pdfCharWeight(c), 0) || 1;
    let at = 0;
    let part = '';
    let start = 0;
    chars.forEach((c, i) => {
      if (/\s/.test(c)) {
        if (part) out.push({ s: part, x: t.x + (t.w * start) / total, y: t.y, w: (t.w * (at - start)) / total, h: t.h, sp: out.length > 0 });
        part = '';
      } else {
        if (!part) start = at;
        part += c;
      }
      at += pdfCharWeight(c);
      if (i === chars.length - 1 && part) out.push({ s: part, x: t.x + (t.w * start) / total, y: t.y, w: (t.w * (at - start)) / total, h: t.h, sp: true });
    });
  }
  return out;
}

/**
 * Where a header label sits: found when up to four consecutive tokens spell it; the
 * left edge when one or two tokens do, and the centre of the tokens.
 * @returns {{left:number|null, centre:number}|null}
 */
function pdfLabelAt(tokens, label) {
  for (let i = 0; i < tokens.length; i++) {
    let joined = '';
    for (let j = i; j < tokens.length && j < i + 4; j++) {
      joined += tokens[j].c;
      if (joined.startsWith(label)) {
        return { left: j - i <= 1 ? tokens[i].x : null, centre: (tokens[i].x + tokens[j].x + tokens[j].w) / 2 };
      }
      if (!label.startsWith(joined)) break;
    }
  }
  return null;
}

/** Column starts from the header line, or null when 数量, 単価 and 金額 cannot be placed. */
function pdfColumns(header) {
  const toks = pdfSplitTokens(header.tokens).map((t) => ({ x: t.x, w: t.w, c: t.s.replace(/[()（）\s]/g, '') })).filter((t) => t.c);
  const at = (/** @type {string} */ label) => pdfLabelAt(toks, label);
  const qty = at('数量');
  const price = at('単価');
  const amount = at('金額');
  if (!qty || !price || !amount || qty.left == null || price.left == null || amount.left == null) return null;
  const no = at('No.');
  const unit = at('単位');
  const rate = at('税率');
  return {
    name: no ? (no.left != null ? no.left + 22 : no.centre + 12) : 0,
    qty: qty.left - 4,
    unit: unit && unit.left != null ? unit.left - 4 : qty.left + 30,
    price: price.left - 4,
    amount: amount.left - 4,
    rate: rate && rate.left != null ? rate.left - 4 : amount.left + 50,
  };
}

/** Adds a read line as an item unless it is no item (no name, too long, no price). */
function pdfAddItem(doc, name, qty, unit, price, rate) {
  const n = String(name || '').trim();
  if (!n || n.length > 80) return;
  if (qty == null && price == null) return;
  if (qty != null && !price) return;
  doc.items.push(importItem(n, '', qty, unit, price, rate));
}

/** One table line read by the header's columns. */
function pdfColumnLine(doc, line, cols) {
  const txt = { name: '', qty: '', unit: '', price: '', amount: '', rate: '' };
  /** @type {Record<string, number>} */
  const ends = {};
  for (const t of pdfSplitTokens(line.tokens)) {
    const key = t.x < cols.name ? '' : t.x < cols.qty ? 'name' : t.x < cols.unit ? 'qty' : t.x < cols.price ? 'unit'
      : t.x < cols.amount ? 'price' : t.x < cols.rate ? 'amount' : 'rate';
    if (!key) continue;
    const k = /** @type {'name'} */ (key);
    // Words of one cell keep the space the paper shows between them.
    if (txt[k] && pdfSpaced(t, ends[k])) txt[k] += ' ';
    txt[k] += t.s;
    ends[k] = t.x + t.w;
  }
  const unitNums = textNums(txt.unit);
  const unitMoney = txt.unit.includes(',') || unitNums.some((n) => Math.abs(n) >= 1000);
  const prices = unitMoney ? unitNums : textNums(txt.price).length ? textNums(txt.price) : textNums(txt.amount);
  const price = prices.length ? prices[0] : null;
  const qtys = textNums(txt.qty);
  const qty = qtys.length ? qtys[0] : null;
  const unit = unitMoney ? txt.unit.replace(/[-▲△−\d,.]/g, '').trim() : txt.unit.trim();
  const rates = textNums(txt.rate);
  const name = txt.name.trim();
  if (price != null && name) {
    pdfAddItem(doc, name, qty, unit, price, rates.length ? rates[0] : 10);
  } else if (name && price == null && !qty && doc.items.length) {
    const last = doc.items[doc.items.length - 1];
    last.spec = last.spec ? last.spec + ' ' + name : name;
  }
}

/** One line read by the patterns of a table without a usable header. */
function pdfPatternLine(doc, text) {
  let m = PDF_PATTERNS[0].exec(text);
  if (m) { pdfAddItem(doc, m[1], pdfNum(m[2]), m[3] || '', pdfNum(m[4]), Number(m[6])); return; }
  m = PDF_PATTERNS[1].exec(text);
  if (m) pdfAddItem(doc, m[1], pdfNum(m[2]), m[3], pdfNum(m[4]), 10);
}

/** Whether a line repeats the table header (later pages print it again). */
function pdfIsHeader(line) {
  const c = noSpace(line.text);
  return c.includes('品名') && c.includes('数量') && c.includes('単価');
}

/**
 * A document from the lines of all its pages (each line with its page number).
 * @param {{y:number, page?:number, tokens:any[], text:string}[]} lines
 */
function pdfParse(lines, file) {
  const doc = importDoc(file || '', 'PDF取込');
  pdfHead(doc, lines);
  const hi = lines.findIndex(pdfIsHeader);
  const header = hi >= 0 ? lines[hi] : null;
  const cols = header ? pdfColumns(header) : null;
  for (let i = hi + 1; i < lines.length; i++) {
    const line = lines[i];
    // Only the header's own height on its own page is skipped: rows of later pages at
    // that height are items, and the header those pages repeat is recognised as such.
    if (header && (line.page || 0) === (header.page || 0) && Math.abs(line.y - header.y) < 3) continue;
    if (header && pdfIsHeader(line)) continue;
    const compact = noSpace(line.text);
    if (PDF_STOP.has(compact) || PDF_STOP_HEADS.some((w) => line.text.startsWith(w))) {
      if (PDF_END_HEADS.some((w) => compact.startsWith(w))) break;
      continue;
    }
    if (cols) pdfColumnLine(doc, line, cols);
    else pdfPatternLine(doc, line.text);
  }
  return importFoldDiscounts(doc);
}

/** Reads a PDF file into a parsed document; too large or too long files throw. @param {File} file */
async function pdfParseFile(file) {
  if (file.size > IMPORT_LIMITS.fileMB * 1048576) throw importLimitError('ファイルが大きすぎます（上限 ' + IMPORT_LIMITS.fileMB + 'MB）');
  const pdf = await openPdf(await file.arrayBuffer(), { worker: await sharedPdfWorker() });
  try {
    if (pdf.numPages > IMPORT_LIMITS.pages) throw importLimitError('ページが多すぎます（上限 ' + IMPORT_LIMITS.pages + 'ページ）');
    const lines = [];
    let chars = 0;
    for (let p = 1; p <= pdf.numPages; p++) {
      const page = await pdf.getPage(p);
      const vp = page.getViewport({ scale: 1 });
      const content = await page.getTextContent();
      const tokens = [];
      let blank = null;
      for (const it of content.items) {
        if (typeof it.str !== 'string') continue;
        chars += it.str.trim().length;
        const tr = it.transform;
        const [x, y] = vp.convertToViewportPoint(tr[4], tr[5]);
        const t = { s: it.str.normalize('NFKC'), x, y, w: it.width || 0, h: Math.abs(tr[3]) || 10, sp: false };
        // A blank is dropped with the line grouping; the word after it remembers it.
        if (blank && Math.abs(blank.y - y) <= 2.6 && x >= blank.x) t.sp = true;
        blank = t.s.trim() ? null : t;
        tokens.push(t);
      }
      for (const l of pdfGroupLines(tokens)) lines.push(Object.assign(l, { page: p }));
      page.cleanup();
    }
    const doc = pdfParse(lines, file.name);
    doc.scanned = chars < 30;
    return doc;
  } finally {
    // Frees the worker's copy of the file; the document proxy has no destroy of its own.
    const task = pdf.loadingTask || pdf;
    if (task && typeof task.destroy === 'function') task.destroy();
  }
}
