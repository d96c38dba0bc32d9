// A minimal PDF 1.4 writer: one A4 portrait page per JPEG picture, the picture
// stretched over the whole page. The JPEG bytes go in unchanged (DCTDecode), so a
// batch costs no re-encoding; everything around them is plain ASCII.

const PDF_A4_W = '595.28';
const PDF_A4_H = '841.89';
const PDF_DRAW = 'q ' + PDF_A4_W + ' 0 0 ' + PDF_A4_H + ' 0 0 cm /Im0 Do Q';

/**
 * The bodies of the three objects of page i (page, contents, picture) as pieces:
 * ASCII text, with the picture's bytes as a separate piece.
 * @param {{bytes: Uint8Array, w: number, h: number}} pic
 * @returns {(string|Uint8Array)[][]}
 */
function pdfPageObjects(pic, i) {
  const contents = 4 + 3 * i;
  const image = 5 + 3 * i;
  return [
    ['<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ' + PDF_A4_W + ' ' + PDF_A4_H + '] /Resources << /XObject << /Im0 ' +
      image + ' 0 R >> >> /Contents ' + contents + ' 0 R >>\n'],
    ['<< /Length ' + PDF_DRAW.length + ' >>\nstream\n' + PDF_DRAW + '\nendstream\n'],
    ['<< /Type /XObject /Subtype /Image /Width ' + pic.w + ' /Height ' + pic.h +
      ' /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length ' + pic.bytes.length + ' >>\nstream\n',
    pic.bytes, '\nendstream\n'],
  ];
}

/**
 * The PDF file of the pictures as one blob (application/pdf).
 * @param {{bytes: Uint8Array, w: number, h: number}[]} pages
 */
function makePdfFromJpegs(pages) {
  const n = pages.length;
  const kids = pages.map((_, i) => (3 + 3 * i) + ' 0 R').join(' ');
  /** @type {(string|Uint8Array)[][]} */
  const bodies = [
    ['<< /Type /Catalog /Pages 2 0 R >>\n'],
    ['<< /Type /Pages /Count ' + n + ' /Kids [' + kids + '] >>\n'],
  ];
  pages.forEach((pic, i) => bodies.push(...pdfPageObjects(pic, i)));

  /** @type {(string|Uint8Array)[]} */
  const parts = ['%PDF-1.4\n'];
  let at = parts[0].length;
  /** @type {number[]} */
  const offsets = [];
  bodies.forEach((body, i) => {
    offsets.push(at);
    for (const piece of [(i + 1) + ' 0 obj\n', ...body, 'endobj\n']) {
      parts.push(piece);
      // Text pieces are ASCII: their length is their byte count.
      at += piece.length;
    }
  });
  const size = bodies.length + 1;
  parts.push('xref\n0 ' + size + '\n0000000000 65535 f \n' +
    offsets.map((o) => String(o).padStart(10, '0') + ' 00000 n \n').join('') +
    'trailer\n<< /Size ' + size + ' /Root 1 0 R >>\nstartxref\n' + at + '\n%%EOF\n');
  return new Blob(parts, { type: 'application/pdf' });
}
