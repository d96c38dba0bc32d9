// Shift_JIS as Windows writes it (CP932), for the accounting programs that read
// nothing else. No table is shipped: the reverse of the browser's own Shift_JIS
// decoder is built once, when a file is first written. A character with no CP932
// form is reported to the caller, never replaced by a look-alike or a "?".

/** Code point → the two bytes (lead × 256 + trail); built by cp932Map(). */
var CP932_MAP = null;

/**
 * Lead bytes in the order their characters are preferred, as Windows writes them:
 * the JIS rows and the NEC row, then the IBM extension (FA–FC) before its NEC copy
 * (ED–EE). User-defined rows (F0–F9) have no meaning on another machine and are left out.
 */
function cp932Leads() {
  const leads = [];
  for (let b = 0x81; b <= 0x9f; b++) leads.push(b);
  for (let b = 0xe0; b <= 0xec; b++) leads.push(b);
  leads.push(0xfa, 0xfb, 0xfc, 0xed, 0xee);
  return leads;
}

/**
 * Characters whose Unicode form differs between the JIS standard mapping and the
 * Windows one (the wave dash 〜, the double bar ‖, the minus −, ¢, £, ¬). They are the
 * same JIS characters, typed on other systems, so they get the Windows bytes.
 */
const CP932_JIS_FORMS = Object.freeze([[0x301c, 0x8160], [0x2016, 0x8161], [0x2212, 0x817c], [0xa2, 0x8191], [0xa3, 0x8192], [0xac, 0x81ca]]);

/** The reverse map of the browser's decoder over every double-byte pair; first form wins. */
function cp932Map() {
  if (CP932_MAP) return CP932_MAP;
  const leads = cp932Leads();
  const bytes = [];
  // Every pair followed by a line feed: one decoder run, split at the line feeds.
  for (const lead of leads) for (let t = 0x40; t <= 0xfc; t++) if (t !== 0x7f) bytes.push(lead, t, 0x0a);
  const parts = new TextDecoder('shift_jis').decode(new Uint8Array(bytes)).split('\n');
  /** @type {Map<number, number>} */
  const map = new Map();
  let i = 0;
  for (const lead of leads) {
    for (let t = 0x40; t <= 0xfc; t++) {
      if (t === 0x7f) continue;
      const s = parts[i++];
      // A pair the decoder does not know comes out as U+FFFD (and the trail byte).
      const cp = s.length === 1 ? s.charCodeAt(0) : 0xfffd;
      if (cp !== 0xfffd && !map.has(cp)) map.set(cp, lead * 256 + t);
    }
  }
  for (const [cp, w] of CP932_JIS_FORMS) if (!map.has(cp)) map.set(cp, w);
  CP932_MAP = map;
  return map;
}

/**
 * Text as CP932 bytes. `missing` lists the characters with no CP932 form, each once,
 * in the order met; they are left out of the bytes, so a caller must not write a
 * file while the list is not empty.
 * @param {string} text
 */
function cp932Encode(text) {
  const map = cp932Map();
  const out = new Uint8Array(text.length * 2);
  /** @type {Set<string>} */
  const missing = new Set();
  let n = 0;
  for (const ch of text) {
    const cp = /** @type {number} */ (ch.codePointAt(0));
    if (cp < 0x80) out[n++] = cp;
    else if (cp >= 0xff61 && cp <= 0xff9f) out[n++] = cp - 0xfec0; // half-width katakana
    else {
      const w = map.get(cp);
      if (w === undefined) missing.add(ch);
      else {
        out[n++] = w >> 8;
        out[n++] = w & 0xff;
      }
    }
  }
  return { bytes: out.subarray(0, n), missing: [...missing] };
}

/**
 * Writes the rows as a CSV file in CP932 (no byte-order mark: those programs take it
 * for data) and offers it as a download. When some text has no CP932 form nothing
 * is written: the error names the characters and, through `rowLabel`, the rows.
 * @param {string} fileName
 * @param {any[][]} rows
 * @param {(index: number) => string} [rowLabel]
 */
function csvDownloadCP932(fileName, rows, rowLabel) {
  const enc = cp932Encode(csvBody(rows));
  if (enc.missing.length) {
    const bad = new Set(enc.missing);
    const where = new Set();
    rows.forEach((row, i) => {
      if (rowLabel && (row || []).some((v) => [...String(v == null ? '' : v)].some((ch) => bad.has(ch)))) where.add(rowLabel(i));
    });
    const places = [...where].filter(Boolean);
    const shown = places.slice(0, 5).join(', ') + (places.length > 5 ? ', …' : '');
    toast(`Shift_JISで書けない文字があります：${enc.missing.join(' ')}${places.length ? `（${shown}）` : ''}`, 'err');
    return false;
  }
  downloadBlob(new Blob([enc.bytes], { type: 'text/csv;charset=shift_jis' }), fileName);
  toast('CSVを書き出しました（Excelで開けます）', 'ok');
  return true;
}
