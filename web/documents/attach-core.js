// Attachments of documents: site photos and PDF files kept for the company's own
// records, never printed. On the host they are files of its attachment store and the
// record keeps the store's path; standalone (or when the host refuses one) the file
// sits in the record as a data URL. Photos are shrunk to a JPEG before storing, since
// the document travels whole between devices.

const ATT_MAX_SIDE = IS_SERVER ? 1800 : 1280;
const ATT_QUALITY = IS_SERVER ? 0.8 : 0.7;
const ATT_PDF_MAX = (IS_SERVER ? 15 : 3) * 1048576;
const ATT_TYPE_JPEG = 'image/jpeg';
const ATT_TYPE_PDF = 'application/pdf';
// The collections whose records the maintenance tools look at for attachments.
const ATT_COLLECTIONS = ['quotes', 'invoices', 'deliveries', 'receipts', 'equipment', 'customers'];

/** Size text: 512B, 12KB, 1.4MB. */
function attrSize(bytes) {
  const n = Number(bytes) || 0;
  if (n < 1024) return n + 'B';
  if (n < 1048576) return Math.round(n / 1024) + 'KB';
  return (Math.round(n / 104857) / 10).toFixed(1) + 'MB';
}

// A path of the host's store: /att/ and one stored name (no folders, no leading point),
// optionally a query. Anything else, however it got into a record, never becomes a link.
const ATT_STORE_PATH = /^\/att\/(?![.])[^/\\?#"'<>\s]+(\?[^#"'<>\s]*)?$/;
// Embedded files: only the picture types a browser shows as pictures (no SVG, which
// can carry script) and PDF.
const ATT_DATA_URL = /^data:(image\/(?:jpeg|png|gif|webp)|application\/pdf);base64,[A-Za-z0-9+/=\s]*$/i;

/** The address to show or download the attachment at; '' when it has none that is safe. */
function attSrc(a) {
  if (!a || typeof a !== 'object') return '';
  if (typeof a.url === 'string' && a.url) {
    // A full address of this very page's host is its path.
    const origin = typeof location !== 'undefined' && /^https?:$/.test(location.protocol) ? location.origin : '';
    const url = origin && a.url.startsWith(origin + '/') ? a.url.slice(origin.length) : a.url;
    return ATT_STORE_PATH.test(url) ? obAuthUrl(url) : '';
  }
  if (typeof a.dataUrl === 'string' && ATT_DATA_URL.test(a.dataUrl.slice(0, 64)) && !/["'<>]/.test(a.dataUrl)) return a.dataUrl;
  return '';
}

/** The stored file name an attachment URL names: after "/att/", before any "?". */
function attUrlName(url) {
  const s = String(url == null ? '' : url);
  const at = s.indexOf('/att/');
  if (at < 0) return '';
  const rest = s.slice(at + 5);
  const q = rest.indexOf('?');
  return q < 0 ? rest : rest.slice(0, q);
}

/** Whether the attachment is (or is shown as) a picture. */
function attIsImage(a) {
  return !!a && String(a.type || '').startsWith('image/');
}

/** Whether a chosen file is a PDF: by its type, or by its name when the type is empty. */
function attIsPdfFile(file) {
  return file.type === ATT_TYPE_PDF || /\.pdf$/i.test(String(file.name || ''));
}

/**
 * Every record of the document that carries attachments: the document collections and
 * the equipment and customer records.
 */
function attDocsAll(doc) {
  const out = [];
  if (!doc || typeof doc !== 'object') return out;
  for (const name of ATT_COLLECTIONS) {
    const list = doc[name];
    if (!Array.isArray(list)) continue;
    for (const r of list) if (r && Array.isArray(r.attachments) && r.attachments.length) out.push(r);
  }
  return out;
}

/** The record a document key names, for the kinds that carry attachments; null otherwise. */
function docByRef(key) {
  const { kind, id } = splitDocKey(key);
  const lists = { quote: 'quotes', invoice: 'invoices', delivery: 'deliveries', receipt: 'receipts' };
  return Object.prototype.hasOwnProperty.call(lists, kind) ? findById(lists[kind], id) : null;
}

/** Bytes of a part of the file. */
async function fileBytes(file, from, to) {
  return new Uint8Array(await file.slice(from, to).arrayBuffer());
}

// Start-of-frame markers of JPEG that carry the frame size (C4, C8 and CC are not frames).
const JPEG_SOF = new Set([0xc0, 0xc1, 0xc2, 0xc3, 0xc5, 0xc6, 0xc7, 0xc9, 0xca, 0xcb, 0xcd, 0xce, 0xcf]);
const JPEG_MAX_SEGMENTS = 200;

const JPEG_HEAD_READ = 131072;

async function jpegSize(file) {
  // One read holds the headers of nearly every photo; a longer one is read on from there.
  let buf = await fileBytes(file, 0, JPEG_HEAD_READ);
  let base = 0;
  let at = 2;
  for (let n = 0; n < JPEG_MAX_SEGMENTS && at + 9 < file.size; n++) {
    if (at + 9 > base + buf.length) {
      base = at;
      buf = await fileBytes(file, at, at + JPEG_HEAD_READ);
    }
    const i = at - base;
    if (buf[i] !== 0xff) return null;
    const marker = buf[i + 1];
    if (marker === 0xff) { at += 1; continue; } // fill byte
    if (JPEG_SOF.has(marker)) return { w: (buf[i + 7] << 8) | buf[i + 8], h: (buf[i + 5] << 8) | buf[i + 6] };
    if (marker === 0xd9 || marker === 0xda) return null;
    at += 2 + ((buf[i + 2] << 8) | buf[i + 3]);
  }
  return null;
}

/**
 * Width and height read from the file's header, before anything is decoded (JPEG,
 * PNG, GIF, WebP, BMP); null when the header is not one of those.
 */
async function imageHeaderSize(file) {
  const b = await fileBytes(file, 0, 32);
  const u32 = (i) => ((b[i] << 24) >>> 0) + (b[i + 1] << 16) + (b[i + 2] << 8) + b[i + 3];
  const le16 = (i) => b[i] | (b[i + 1] << 8);
  const le24 = (i) => b[i] | (b[i + 1] << 8) | (b[i + 2] << 16);
  if (b[0] === 0xff && b[1] === 0xd8) return jpegSize(file);
  if (b[0] === 0x89 && b[1] === 0x50 && b[2] === 0x4e && b[3] === 0x47) return { w: u32(16), h: u32(20) };
  if (b[0] === 0x47 && b[1] === 0x49 && b[2] === 0x46) return { w: le16(6), h: le16(8) };
  if (b[0] === 0x42 && b[1] === 0x4d) return { w: Math.abs(new DataView(b.buffer).getInt32(18, true)), h: Math.abs(new DataView(b.buffer).getInt32(22, true)) };
  const tag = String.fromCharCode(b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  if (String.fromCharCode(b[0], b[1], b[2], b[3]) === 'RIFF' && tag.startsWith('WEBP')) {
    if (tag === 'WEBPVP8X') return { w: le24(24) + 1, h: le24(27) + 1 };
    if (tag === 'WEBPVP8L') return { w: (le16(21) & 0x3fff) + 1, h: ((b[22] >> 6) | (b[23] << 2) | ((b[24] & 0x0f) << 10)) + 1 };
    if (tag === 'WEBPVP8 ') return { w: le16(26) & 0x3fff, h: le16(28) & 0x3fff };
  }
  return null;
}

/** Thrown for a picture over the size the page decodes. */
class AttImageTooLarge extends Error {}

/**
 * Refuses a picture whose decoded pixels would not fit a phone's memory, before it is
 * decoded: decoding takes four bytes a pixel whatever the file's size.
 */
async function checkImagePixels(file) {
  let size = null;
  try {
    size = await imageHeaderSize(file);
  } catch {
    size = null;
  }
  if (!size) return;
  if (!(size.w > 0 && size.h > 0) || size.w * size.h > OB_CONFIG.attMaxPixels || Math.max(size.w, size.h) > OB_CONFIG.attMaxImageSide) {
    throw new AttImageTooLarge('image too large');
  }
}

/** Decodes the picture upright when the platform can; else through an image element. */
async function decodeImage(file) {
  if (typeof createImageBitmap === 'function') {
    try {
      return await createImageBitmap(file, { imageOrientation: 'from-image' });
    } catch {
      // fall through to the image element
    }
  }
  const url = URL.createObjectURL(file);
  try {
    const img = new Image();
    img.decoding = 'async';
    img.src = url;
    await img.decode();
    return img;
  } finally {
    URL.revokeObjectURL(url);
  }
}

/**
 * Shrinks a picture to a JPEG whose longest side is at most `maxSide` (never larger
 * than it was), on white. { dataUrl ('' unless asked for), blob, w, h, size }.
 */
async function compressImage(file, maxSide, quality, needDataUrl) {
  await checkImagePixels(file);
  const img = await decodeImage(file);
  const sw = img.width || img.naturalWidth || 0;
  const sh = img.height || img.naturalHeight || 0;
  const canvas = document.createElement('canvas');
  try {
    if (!sw || !sh) throw new Error('no picture');
    const scale = Math.min(1, maxSide / Math.max(sw, sh));
    const w = Math.max(1, Math.round(sw * scale));
    const h = Math.max(1, Math.round(sh * scale));
    canvas.width = w;
    canvas.height = h;
    const ctx = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
    ctx.fillStyle = '#fff';
    ctx.fillRect(0, 0, w, h);
    ctx.drawImage(img, 0, 0, w, h);
    if (typeof img.close === 'function') img.close();
    const blob = await canvasBlob(canvas, ATT_TYPE_JPEG, quality);
    const dataUrl = needDataUrl ? await readDataUrl(blob) : '';
    return { dataUrl, blob, w, h, size: blob.size || Math.round(dataUrl.length * 0.75) };
  } finally {
    if (typeof img.close === 'function') img.close();
    releaseCanvas(canvas); // its pixels go now, not when the collector finds the element
  }
}

/**
 * One attachment record for a file: sent to the host's store in server mode, embedded
 * as a data URL standalone or when the host does not take it.
 * input: { name, type, blob?, dataUrl?, size, w?, h? }.
 */
async function attMake(input) {
  const rec = { id: uid('att'), name: String(input.name || ''), type: input.type };
  const dims = input.w && input.h ? { w: input.w, h: input.h } : {};
  if (IS_SERVER && FILE_API) {
    let reply = null;
    let failed = false;
    try {
      reply = input.blob ? FILE_API.attSave({ blob: input.blob, name: rec.name, type: rec.type })
        : FILE_API.attSave({ name: rec.name, type: rec.type, data: input.dataUrl });
    } catch {
      failed = true;
    }
    if (reply && typeof reply.url === 'string' && reply.url) {
      return Object.assign(rec, { size: Number(reply.size) || input.size || 0, url: reply.url }, dims);
    }
    toast(failed || !reply ? 'サーバーへの保存に失敗しました' : 'サーバーへの保存に失敗しました。端末内に一時保存します', 'err');
  }
  const dataUrl = input.dataUrl || (input.blob ? await readDataUrl(input.blob) : '');
  return Object.assign(rec, { size: input.size || Math.round(dataUrl.length * 0.75), dataUrl }, dims);
}
