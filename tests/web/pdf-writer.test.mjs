// The PDF writer's bytes around two tiny JPEG pictures: objects, streams, the
// cross-reference table and the trailer.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { loadPage } from './load.mjs';

const page = loadPage({ globals: { Blob }, files: ['web/documents/pdf-writer.js'] });

// Not real pictures: the writer copies bytes without looking at them. Bytes above
// 0x7f and a line feed inside show that they go in unchanged.
const JPEG_A = Uint8Array.from([0xff, 0xd8, 0xff, 0x0a, 0xd9]);
const JPEG_B = Uint8Array.from([0xff, 0xd8, 0x00, 0xff, 0xd9, 0x80]);

const latin1 = (bytes) => Buffer.from(bytes).toString('latin1');

test('makePdfFromJpegs: exact structure of a two-page file', async () => {
  const blob = page.run('makePdfFromJpegs')([{ bytes: JPEG_A, w: 3, h: 4 }, { bytes: JPEG_B, w: 1190, h: 1684 }]);
  assert.equal(blob.type, 'application/pdf');
  const file = latin1(new Uint8Array(await blob.arrayBuffer()));

  const page0 = '3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.28 841.89] /Resources << /XObject << /Im0 5 0 R >> >> /Contents 4 0 R >>\nendobj\n';
  const page1 = '6 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.28 841.89] /Resources << /XObject << /Im0 8 0 R >> >> /Contents 7 0 R >>\nendobj\n';
  const draw = (n) => `${n} 0 obj\n<< /Length 36 >>\nstream\nq 595.28 0 0 841.89 0 0 cm /Im0 Do Q\nendstream\nendobj\n`;
  const body = '%PDF-1.4\n' +
    '1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n' +
    '2 0 obj\n<< /Type /Pages /Count 2 /Kids [3 0 R 6 0 R] >>\nendobj\n' +
    page0 + draw(4) +
    '5 0 obj\n<< /Type /XObject /Subtype /Image /Width 3 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length 5 >>\nstream\n' +
    latin1(JPEG_A) + '\nendstream\nendobj\n' +
    page1 + draw(7) +
    '8 0 obj\n<< /Type /XObject /Subtype /Image /Width 1190 /Height 1684 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length 6 >>\nstream\n' +
    latin1(JPEG_B) + '\nendstream\nendobj\n';
  assert.equal(file.slice(0, body.length), body);

  // Every entry points at the first byte of its object's header line.
  const offsets = [1, 2, 3, 4, 5, 6, 7, 8].map((n) => body.indexOf(`\n${n} 0 obj\n`) + 1);
  const xref = 'xref\n0 9\n0000000000 65535 f \n' +
    offsets.map((o) => `${String(o).padStart(10, '0')} 00000 n \n`).join('');
  const trailer = `trailer\n<< /Size 9 /Root 1 0 R >>\nstartxref\n${body.length}\n%%EOF\n`;
  assert.equal(file.slice(body.length), xref + trailer);
  assert.equal(offsets[0], '%PDF-1.4\n'.length);
});
