// Attachments: which addresses may become links, the names the clean-up keeps, and the
// picture sizes read from file headers before anything is decoded.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, describe, test } from 'node:test';
import { loadPage } from './load.mjs';

const page = loadPage({ now: '2026-04-15', globals: { Blob } });
const f = (name) => page.run(name);

describe('attachment addresses', () => {
  const PNG = 'data:image/png;base64,iVBORw0KGgo=';
  const cases = [
    ['a stored file', { url: '/att/20260415-101500-site.jpg' }, '/att/20260415-101500-site.jpg'],
    ['a stored file with a query', { url: '/att/20260415-101500-a.pdf?v=2' }, '/att/20260415-101500-a.pdf?v=2'],
    ['a script address', { url: 'javascript:alert(1)' }, ''],
    ['a script address that names the store', { url: 'javascript:alert("/att/x")' }, ''],
    ['another origin', { url: 'https://evil.example/att/x.jpg' }, ''],
    ['a protocol-relative address', { url: '//evil.example/att/x.jpg' }, ''],
    ['a folder below the store', { url: '/att/../orbela-data.json' }, ''],
    ['a second path element', { url: '/att/a/b.jpg' }, ''],
    ['a hidden name', { url: '/att/.secret' }, ''],
    ['a quote breaking out of the attribute', { url: '/att/x.jpg"onerror="alert(1)' }, ''],
    ['an embedded JPEG', { dataUrl: 'data:image/jpeg;base64,/9j/4AAQ' }, 'data:image/jpeg;base64,/9j/4AAQ'],
    ['an embedded PNG', { dataUrl: PNG }, PNG],
    ['an embedded PDF', { dataUrl: 'data:application/pdf;base64,JVBERi0=' }, 'data:application/pdf;base64,JVBERi0='],
    ['an SVG, which can carry script', { dataUrl: 'data:image/svg+xml;base64,PHN2Zz4=' }, ''],
    ['an HTML page', { dataUrl: 'data:text/html;base64,PHNjcmlwdD4=' }, ''],
    ['a script in the data field', { dataUrl: 'javascript:alert(1)' }, ''],
    ['a text data URL', { dataUrl: 'data:image/png,<script>' }, ''],
    ['nothing', {}, ''],
  ];
  for (const [name, att, want] of cases) {
    test(name, () => assert.equal(f('attSrc')(att), want));
  }

  test('a full address of this host counts as its path; a look-alike host does not', () => {
    page.set('location', { protocol: 'http:', origin: 'http://192.168.1.5:8080' });
    try {
      assert.equal(f('attSrc')({ url: 'http://192.168.1.5:8080/att/a.jpg' }), '/att/a.jpg');
      assert.equal(f('attSrc')({ url: 'http://192.168.1.5:8080.evil.example/att/a.jpg' }), '');
    } finally {
      page.run('delete globalThis.location');
    }
  });

  test('tiles and the viewer of a stored document never carry a refused address', () => {
    const bad = { id: 'a1', name: '<img src=x onerror=alert(1)>', type: 'image/jpeg', size: 10, url: 'javascript:alert(1)' };
    const pdf = { id: 'a2', name: 'p.pdf', type: 'application/pdf', size: 2048, dataUrl: 'data:text/html;base64,PHNjcmlwdD4=' };
    page.set('S', { quotes: [{ id: 'q1', attachments: [bad, pdf] }] });
    let shown = '';
    page.set('showModal', (html) => { shown += html; return null; });
    const html = f('attachmentsView')('quote:q1') + (f('openAttachModal')('quote:q1', 0), f('openAttachModal')('quote:q1', 1), shown);
    assert.ok(!/javascript:|data:text/.test(html), html);
    assert.ok(!html.includes('<img src=x'), 'the name is escaped');
    assert.match(html, /2件（印刷には出ません）/);
    assert.ok(!html.includes('download='), 'nothing to download without a safe address');
  });

  test('the stored name of an address: after /att/, before the query', () => {
    const table = [['/att/a.jpg', 'a.jpg'], ['/att/a.jpg?t=1', 'a.jpg'], ['http://192.168.1.5:8080/att/b.pdf', 'b.pdf'], ['data:image/png;base64,x', ''], ['', '']];
    for (const [url, want] of table) assert.equal(f('attUrlName')(url), want, url);
  });

  test('size texts', () => {
    const table = [[0, '0B'], [1023, '1023B'], [1024, '1KB'], [1048575, '1024KB'], [1048576, '1.0MB'], [1500000, '1.4MB']];
    for (const [n, want] of table) assert.equal(f('attrSize')(n), want, String(n));
  });
});

describe('names the clean-up keeps', () => {
  const att = (name) => ({ id: 'att_' + name, name, type: 'image/jpeg', url: '/att/' + name + '?v=1' });
  const server = {
    quotes: [{ id: 'q1', attachments: [att('q1.jpg'), { id: 'e', dataUrl: 'data:image/jpeg;base64,AA' }] }],
    equipment: [{ id: 'e1', attachments: [att('eq.jpg')] }],
    customers: [{ id: 'c1', attachments: [att('c.pdf'), att('c.pdf')] }],
  };
  // This page has saved a document the host does not have yet.
  const pageDoc = { quotes: server.quotes, invoices: [{ id: 'i1', attachments: [att('local.jpg')] }] };
  const draft = { kind: 'quote', data: { id: 'q9', attachments: [att('draft.jpg')] } };
  const pending = {
    json: JSON.stringify({ deliveries: [{ id: 'd1', attachments: [att('unsent-doc.jpg')] }] }),
    changes: { set: { receipts: [{ id: 'r1', attachments: [att('unsent-patch.png')] }] }, del: {} },
  };

  test('the host document, the page, the open draft and the unsent change all keep their files', () => {
    const { keep, refs } = f('attKeepSet')(server, pageDoc, draft, pending);
    assert.deepEqual([...keep].sort(), ['c.pdf', 'draft.jpg', 'eq.jpg', 'local.jpg', 'q1.jpg', 'unsent-doc.jpg', 'unsent-patch.png']);
    assert.equal(refs, 4, 'references of the host document, counted as they occur');
  });

  test('without the host document the page counts', () => {
    const { keep, refs } = f('attKeepSet')(null, pageDoc, null, null);
    assert.deepEqual([...keep].sort(), ['local.jpg', 'q1.jpg']);
    assert.equal(refs, 2);
  });

  test('an unreadable unsent change keeps what the rest names', () => {
    const { keep } = f('attKeepSet')(server, null, null, { json: '{broken', changes: null });
    assert.deepEqual([...keep].sort(), ['c.pdf', 'eq.jpg', 'q1.jpg']);
  });
});

describe('picture sizes from the header', () => {
  const dir = mkdtempSync(join(tmpdir(), 'orbela-att-'));
  after(() => rmSync(dir, { recursive: true, force: true }));
  const make = (file, ...args) => {
    const out = join(dir, file);
    execFileSync('convert', [...args, out]);
    return readFileSync(out);
  };
  const sizeOf = (bytes) => {
    page.set('__bytes', new Blob([bytes]));
    return page.run('imageHeaderSize(__bytes)').then((r) => r && { w: r.w, h: r.h });
  };
  // Comment segments after the start marker push the frame header 260 KB in.
  const withComments = (jpeg) => {
    const com = Buffer.alloc(65535, 0x78);
    com.writeUInt16BE(0xfffe, 0);
    com.writeUInt16BE(65533, 2);
    return Buffer.concat([jpeg.subarray(0, 2), com, com, com, com, jpeg.subarray(2)]);
  };

  const cases = [
    ['baseline JPEG', () => make('a.jpg', '-size', '321x123', 'xc:red'), { w: 321, h: 123 }],
    ['progressive JPEG with long comments first', () => withComments(make('p.jpg', '-size', '400x300', 'xc:blue', '-interlace', 'JPEG')), { w: 400, h: 300 }],
    ['JPEG turned by its orientation tag (stored size)', () => make('o.jpg', '-size', '640x480', 'xc:green', '-orient', 'RightTop'), { w: 640, h: 480 }],
    ['PNG', () => make('a.png', '-size', '777x55', 'xc:white'), { w: 777, h: 55 }],
    ['GIF', () => make('a.gif', '-size', '90x60', 'xc:white'), { w: 90, h: 60 }],
    ['BMP', () => make('a.bmp', '-size', '33x44', 'xc:white'), { w: 33, h: 44 }],
    ['lossy WebP', () => make('a.webp', '-size', '500x250', 'xc:white'), { w: 500, h: 250 }],
    ['lossless WebP', () => make('l.webp', '-size', '301x201', 'xc:white', '-define', 'webp:lossless=true'), { w: 301, h: 201 }],
    ['not a picture', () => Buffer.from('%PDF-1.4 hello'), null],
  ];
  for (const [name, bytes, want] of cases) {
    test(name, async () => assert.deepEqual(await sizeOf(bytes()), want));
  }

  test('a 20,000-pixel-square PNG is refused before it is decoded', async () => {
    // Written by Python's zlib: a few kilobytes that would decode to 1.6 GB of pixels.
    const out = join(dir, 'huge.png');
    execFileSync('python3', ['-c', `
import struct, zlib, sys
w = h = 20000
def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
row = b'\\0' + b'\\0' * (w // 8)
z = zlib.compressobj(9); data = b''.join(z.compress(row) for _ in range(h)) + z.flush()
open(sys.argv[1], 'wb').write(b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 1, 0, 0, 0, 0)) + chunk(b'IDAT', data) + chunk(b'IEND', b''))
`, out]);
    page.set('__bytes', new Blob([readFileSync(out)]));
    const refused = await page.run('checkImagePixels(__bytes).then(() => "", (e) => e instanceof AttImageTooLarge ? "too large" : String(e))');
    assert.equal(refused, 'too large');
    page.set('__bytes', new Blob([make('ok.png', '-size', '4000x3000', 'xc:white')]));
    assert.equal(await page.run('checkImagePixels(__bytes).then(() => "ok", (e) => String(e))'), 'ok');
  });
});
