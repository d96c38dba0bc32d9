// Rules shared by the readers of old PDF and Excel documents: numbers with the signs
// Japanese papers print for minus, name comparison, category guessing, and the last
// pass over a read document that turns minus lines into discounts.

/** Limits of one import; a file past them is named in the failures with the reason. */
const IMPORT_LIMITS = OB_CONFIG.legacyImport;

/** The error of a file past one of the import's limits; its message names the limit. */
function importLimitError(msg) {
  return Object.assign(new Error(msg), { importLimit: true });
}

/** Signs that print a minus on Japanese papers: ▲ and △ before an amount, and the math minus. */
const MINUS_SIGNS = /[▲△−‐－]/g;

/**
 * A number of a printed cell: ¥, ￥, white space and commas removed, ▲ △ − read as
 * minus; an optional minus, digits and optional decimals, else null.
 * @returns {number|null}
 */
function pdfNum(text) {
  const s = String(text == null ? '' : text).replace(/[¥￥,，\s]/g, '').replace(MINUS_SIGNS, '-');
  if (!/^-?\d+(?:\.\d+)?$/.test(s)) return null;
  return Number(s);
}

/** The signed numbers of a text, in order: runs of digits and commas with decimals. */
function textNums(text) {
  const out = [];
  const re = /([-▲△−‐－]?)\s*(\d[\d,]*(?:\.\d+)?)/g;
  let m;
  while ((m = re.exec(String(text == null ? '' : text)))) {
    const n = pdfNum(m[1] + m[2]);
    if (n != null) out.push(n);
  }
  return out;
}

/** Text that NFKC leaves as it is: printable ASCII, kana and the common kanji. */
const NFKC_STABLE = /^[\u0020-\u007e\u3041-\u3096\u30a1-\u30fa\u30fc\u4e00-\u9fff]*$/;

/** NFKC form, without the costly call for the text most names are made of. */
function nfkc(text) {
  return NFKC_STABLE.test(text) ? text : text.normalize('NFKC');
}

/** A name reduced for comparison: NFKC, no spaces, dots, dashes, brackets; lower case. */
function pdfCompact(text) {
  return nfkc(String(text == null ? '' : text)).replace(/[\s\u3000・･\-ー_()（）]/g, '').toLowerCase();
}

/**
 * Whether two names are the same record: equal once compacted. Containment is no match
 * (「LEDパネル P2.5」 is not 「LEDパネル P2.5 屋外用」); it is offered as a suggestion only.
 */
function pdfSame(a, b) {
  const x = pdfCompact(a);
  return x !== '' && x === pdfCompact(b);
}

/** Whether one compacted name holds the other (both longer than 3): a likely match to offer. */
function pdfLike(a, b) {
  return compactLike(pdfCompact(a), pdfCompact(b));
}

/** pdfLike of names already compacted. */
function compactLike(x, y) {
  return x.length > 3 && y.length > 3 && x !== y && (x.includes(y) || y.includes(x));
}

const GUESS_CATS = Object.freeze([
  [['led', 'スクリーン', 'ピッチ'], 'LEDスクリーン'],
  [['ktv', 'カラオケ', 'スピーカー', 'アンプ', 'マイク', '音響', 'dam'], 'KTV設計・施工'],
  [['照明', 'ライト', 'スポット', 'dmx', '演出'], '照明・演出'],
  [['点餐', 'オーダー', 'pos', 'タブレット', 'メニュー'], 'システム'],
  [['カメラ', '監視', 'ネットワーク', 'lan', '通信', '弱電'], '弱電（通信設備）'],
  [['電気', '配線', '分電', 'ブレーカー', 'コンセント', '強電', '電源'], '強電（電気設備）'],
]);

/** The category an item name suggests; "その他" when nothing does. */
function pdfGuessCat(name) {
  const s = nfkc(String(name == null ? '' : name)).toLowerCase();
  for (const [words, cat] of GUESS_CATS) if (words.some((w) => s.includes(w))) return cat;
  return 'その他';
}

/** A new parsed document. */
function importDoc(file, src) {
  return { file, kind: '', customer: '', no: '', date: '', subject: '', items: [], scanned: false, src, refused: '' };
}

/**
 * Turns minus lines into the discount of the line above them, which is how papers
 * print 値引. A minus line with nothing above it, or a discount larger than the line
 * it belongs to, makes the document refused: a total must never come out higher than
 * the paper's.
 */
function importFoldDiscounts(doc) {
  const kept = [];
  for (const it of doc.items) {
    const amount = Math.round(it.qty * it.price);
    if (amount >= 0 && it.price >= 0) {
      kept.push(it);
      continue;
    }
    const prev = kept[kept.length - 1];
    const disc = Math.abs(amount);
    if (!prev || Math.round(prev.qty * prev.price) < (prev.disc || 0) + disc) {
      doc.refused = '値引き「' + it.name + '」を割り当てる明細がありません';
      return doc;
    }
    prev.disc = (prev.disc || 0) + disc;
  }
  doc.items = kept;
  return doc;
}

/** A read item as the parsers give it: trimmed name and unit, whole-yen price. */
function importItem(name, spec, qty, unit, price, rate) {
  return {
    name: String(name).trim(), spec: String(spec == null ? '' : spec).trim(),
    qty: qty == null || qty === 0 ? 1 : qty, unit: String(unit == null ? '' : unit).trim() || '式',
    price: Math.round(price || 0), rate: rate == null ? 10 : rate, disc: 0,
  };
}
