// The page's own SHA-256 and PBKDF2-SHA-256 against published vectors and node's
// OpenSSL, and the stored password forms.
import assert from 'node:assert/strict';
import { createHash, pbkdf2Sync, webcrypto } from 'node:crypto';
import { test } from 'node:test';
import { loadPage } from './load.mjs';

const page = loadPage({ globals: { crypto: webcrypto } });
const f = (name) => page.run(name);
const hex = (bytes) => Buffer.from(bytes).toString('hex');
const enc = (text) => new Uint8Array(Buffer.from(text, 'utf8'));

test('sha256Hex: FIPS 180-4 vectors, block boundaries and UTF-8', () => {
  const sha256Hex = f('sha256Hex');
  const vectors = [
    ['', 'e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855'],
    ['abc', 'ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad'],
    ['abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq',
      '248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1'],
  ];
  for (const [text, want] of vectors) assert.equal(sha256Hex(text), want, JSON.stringify(text));
  // Padding edges (55/56/63/64/65 bytes), several blocks, multi-byte characters.
  const texts = [55, 56, 63, 64, 65, 119, 120, 1000].map((n) => 'a'.repeat(n))
    .concat(['パスワード', '密码🔑', 'x\u0000y']);
  for (const t of texts) {
    assert.equal(sha256Hex(t), createHash('sha256').update(t, 'utf8').digest('hex'), `length ${t.length}`);
  }
});

test('pbkdf2Sha256: published PBKDF2-HMAC-SHA256 vectors', () => {
  const pbkdf2 = f('pbkdf2Sha256');
  const vectors = [
    ['password', 'salt', 1, 32, '120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b'],
    ['password', 'salt', 2, 32, 'ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43'],
    ['password', 'salt', 4096, 32, 'c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a'],
    ['passwordPASSWORDpassword', 'saltSALTsaltSALTsaltSALTsaltSALTsalt', 4096, 40,
      '348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9'],
    ['pass\0word', 'sa\0lt', 4096, 16, '89b69d0516f829893c696226650a8687'],
    // RFC 7914, section 11: two output blocks.
    ['passwd', 'salt', 1, 64, '55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc'
      + '49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783'],
  ];
  for (const [pw, salt, n, len, want] of vectors) {
    assert.equal(hex(pbkdf2(enc(pw), enc(salt), n, len)), want, `${pw} / ${salt} / ${n}`);
  }
});

test('pbkdf2Sha256 agrees with OpenSSL on long keys, long salts and odd lengths', () => {
  const pbkdf2 = f('pbkdf2Sha256');
  const cases = [
    ['k'.repeat(64), 's', 3, 32], // a key of exactly one block is used as it is
    ['k'.repeat(65), 's', 3, 32], // a longer one is hashed first
    ['日本語のパスワード', 'x'.repeat(100), 5, 70],
    ['', 'salt', 2, 1],
  ];
  for (const [pw, salt, n, len] of cases) {
    assert.equal(hex(pbkdf2(enc(pw), enc(salt), n, len)), pbkdf2Sync(pw, salt, n, len, 'sha256').toString('hex'),
      `${pw.length} / ${salt.length} / ${len}`);
  }
});

test('stored forms: salted PBKDF2 for new passwords, the bare SHA-256 still verifies', () => {
  const hashPassword = f('hashPassword');
  const verify = f('verifyPassword');
  const upgrade = f('passHashNeedsUpgrade');
  const iterations = f('OB_CONFIG').passHashIterations;

  const a = hashPassword('s3cret-パス', 1000);
  const b = hashPassword('s3cret-パス', 1000);
  const m = /^pbkdf2-sha256\$1000\$([0-9a-f]{32})\$([0-9a-f]{64})$/.exec(a);
  assert.ok(m, a);
  assert.notEqual(a, b, 'every hash gets its own salt');
  assert.equal(m[2], pbkdf2Sync('s3cret-パス', Buffer.from(m[1], 'hex'), 1000, 32, 'sha256').toString('hex'));
  assert.match(hashPassword('x'), new RegExp(`^pbkdf2-sha256\\$${iterations}\\$`));

  const legacy = createHash('sha256').update('orbela-admin').digest('hex');
  const cases = [
    // [password, stored, verifies, needs upgrade]
    ['s3cret-パス', a, true, true], // fewer iterations than configured
    ['s3cret-パス ', a, false, true],
    ['S3cret-パス', a, false, true],
    ['orbela-admin', legacy, true, true],
    ['orbela-admin', legacy.toUpperCase(), true, true],
    ['orbela-admi', legacy, false, true],
    ['', '', false, true],
    ['x', undefined, false, true],
    ['x', 'pbkdf2-sha256$0$00$00', false, true],
    ['x', 'pbkdf2-sha256$10$zz$00', false, true],
    ['x', 'md5$abc', false, true],
  ];
  for (const [pw, stored, ok, up] of cases) {
    assert.equal(verify(pw, stored), ok, `verify ${pw} against ${stored}`);
    assert.equal(upgrade(stored), up, `upgrade ${stored}`);
  }
  assert.equal(upgrade(hashPassword('x')), false);
});
