// Password hashing in the page's own code: browsers hide crypto.subtle on plain-HTTP
// LAN addresses, and phones open the page exactly that way.
//
// Stored form (users[].passHash): "pbkdf2-sha256$ITERATIONS$SALT_HEX$HASH_HEX", a
// salted slow hash that names its own parameters, so the iteration count can grow
// later without breaking stored hashes. A bare 64-digit SHA-256 hex is the older
// form: it still signs in, and sign-in replaces it (passHashNeedsUpgrade).

const PASS_HASH_SCHEME = 'pbkdf2-sha256';
const PASS_SALT_BYTES = 16;
const PASS_KEY_BYTES = 32;
const LEGACY_HASH = /^[0-9a-f]{64}$/i;
const PBKDF2_HASH = /^pbkdf2-sha256\$([1-9]\d{0,8})\$((?:[0-9a-f]{2})+)\$((?:[0-9a-f]{2})+)$/;

const SHA256_IV = Object.freeze([
  0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
]);
const SHA256_K = new Int32Array([
  0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
  0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
  0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
  0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
  0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
  0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
  0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
  0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
]);

/**
 * One SHA-256 block: w[0..15] holds the block's big-endian words (w is a 64-word
 * scratch array), state the eight running words, updated in place.
 * @param {Int32Array} state @param {Int32Array} w
 */
function sha256Block(state, w) {
  // Every sum is truncated pair by pair so the engine keeps 32-bit integer
  // arithmetic; one long sum would run in floating point, several times slower.
  for (let i = 16; i < 64; i++) {
    const x = w[i - 15], y = w[i - 2];
    const s0 = ((x >>> 7) | (x << 25)) ^ ((x >>> 18) | (x << 14)) ^ (x >>> 3);
    const s1 = ((y >>> 17) | (y << 15)) ^ ((y >>> 19) | (y << 13)) ^ (y >>> 10);
    w[i] = (((w[i - 16] + s0) | 0) + ((w[i - 7] + s1) | 0)) | 0;
  }
  let a = state[0], b = state[1], c = state[2], d = state[3];
  let e = state[4], f = state[5], g = state[6], h = state[7];
  for (let i = 0; i < 64; i++) {
    const S1 = ((e >>> 6) | (e << 26)) ^ ((e >>> 11) | (e << 21)) ^ ((e >>> 25) | (e << 7));
    const ch = (e & f) ^ (~e & g);
    const t1 = (((h + S1) | 0) + ((ch + ((SHA256_K[i] + w[i]) | 0)) | 0)) | 0;
    const S0 = ((a >>> 2) | (a << 30)) ^ ((a >>> 13) | (a << 19)) ^ ((a >>> 22) | (a << 10));
    const t2 = (S0 + ((a & b) ^ (a & c) ^ (b & c))) | 0;
    h = g; g = f; f = e; e = (d + t1) | 0;
    d = c; c = b; b = a; a = (t1 + t2) | 0;
  }
  state[0] = (state[0] + a) | 0; state[1] = (state[1] + b) | 0;
  state[2] = (state[2] + c) | 0; state[3] = (state[3] + d) | 0;
  state[4] = (state[4] + e) | 0; state[5] = (state[5] + f) | 0;
  state[6] = (state[6] + g) | 0; state[7] = (state[7] + h) | 0;
}

/** The SHA-256 state after hashing bytes (padded) on top of a start state. */
function sha256Run(bytes, start, prefixBytes) {
  const state = new Int32Array(start);
  const w = new Int32Array(64);
  const bitLen = (bytes.length + prefixBytes) * 8;
  const padded = new Uint8Array(((bytes.length + 8) >> 6) * 64 + 64);
  padded.set(bytes);
  padded[bytes.length] = 0x80;
  const n = padded.length;
  // Lengths stay far below 2^32 bits here; the high length word is the division.
  padded[n - 8] = (bitLen / 0x100000000) >>> 24; padded[n - 7] = (bitLen / 0x100000000) >>> 16;
  padded[n - 6] = (bitLen / 0x100000000) >>> 8; padded[n - 5] = bitLen / 0x100000000;
  padded[n - 4] = bitLen >>> 24; padded[n - 3] = bitLen >>> 16; padded[n - 2] = bitLen >>> 8; padded[n - 1] = bitLen;
  for (let off = 0; off < n; off += 64) {
    for (let i = 0; i < 16; i++) {
      const j = off + i * 4;
      w[i] = (padded[j] << 24) | (padded[j + 1] << 16) | (padded[j + 2] << 8) | padded[j + 3];
    }
    sha256Block(state, w);
  }
  return state;
}

/** @param {Int32Array} words @returns {Uint8Array} */
function wordsToBytes(words) {
  const out = new Uint8Array(words.length * 4);
  for (let i = 0; i < words.length; i++) {
    out[i * 4] = words[i] >>> 24; out[i * 4 + 1] = words[i] >>> 16;
    out[i * 4 + 2] = words[i] >>> 8; out[i * 4 + 3] = words[i];
  }
  return out;
}

/** @param {Uint8Array} bytes */
function bytesToHex(bytes) {
  let s = '';
  for (let i = 0; i < bytes.length; i++) s += (bytes[i] < 16 ? '0' : '') + bytes[i].toString(16);
  return s;
}

/** @param {string} hex */
function hexToBytes(hex) {
  const out = new Uint8Array(hex.length >> 1);
  for (let i = 0; i < out.length; i++) out[i] = parseInt(hex.substr(i * 2, 2), 16);
  return out;
}

/** @param {any} text */
function utf8Bytes(text) {
  return new TextEncoder().encode(String(text == null ? '' : text));
}

/** @param {Uint8Array} bytes */
function sha256Bytes(bytes) {
  return wordsToBytes(sha256Run(bytes, SHA256_IV, 0));
}

/** SHA-256 of the text's UTF-8 bytes as 64 lower-case hex digits. */
function sha256Hex(text) {
  return bytesToHex(sha256Bytes(utf8Bytes(text)));
}

/**
 * PBKDF2 with HMAC-SHA-256. The HMAC key's inner and outer pad states are
 * computed once, so each iteration costs two block compressions.
 * @param {Uint8Array} password @param {Uint8Array} salt
 * @param {number} iterations @param {number} keyBytes
 */
function pbkdf2Sha256(password, salt, iterations, keyBytes) {
  const key = new Uint8Array(64);
  key.set(password.length > 64 ? sha256Bytes(password) : password);
  const ipad = key.map((x) => x ^ 0x36);
  const opad = key.map((x) => x ^ 0x5c);
  const inner = new Int32Array(SHA256_IV);
  const outer = new Int32Array(SHA256_IV);
  const w = new Int32Array(64);
  loadBlock(w, ipad); sha256Block(inner, w);
  loadBlock(w, opad); sha256Block(outer, w);
  const out = new Uint8Array(keyBytes);
  for (let block = 1, done = 0; done < keyBytes; block++) {
    const first = new Uint8Array(salt.length + 4);
    first.set(salt);
    first.set([block >>> 24, block >>> 16, block >>> 8, block], salt.length);
    const u = hmacFinish(outer, sha256Run(first, inner, 64), w);
    const t = new Int32Array(u);
    const scratch = new Int32Array(8);
    for (let i = 1; i < iterations; i++) {
      hmacDigest32(inner, outer, u, w, scratch);
      for (let k = 0; k < 8; k++) t[k] ^= u[k];
    }
    const bytes = wordsToBytes(t);
    out.set(bytes.subarray(0, Math.min(32, keyBytes - done)), done);
    done += 32;
  }
  return out;
}

/** Copies a 64-byte block into w[0..15] as big-endian words. */
function loadBlock(w, bytes) {
  for (let i = 0; i < 16; i++) {
    w[i] = (bytes[i * 4] << 24) | (bytes[i * 4 + 1] << 16) | (bytes[i * 4 + 2] << 8) | bytes[i * 4 + 3];
  }
}

/** Outer HMAC hash over an inner digest: one block on the outer pad state. */
function hmacFinish(outer, innerDigest, w) {
  const state = new Int32Array(outer);
  fillDigestBlock(w, innerDigest);
  sha256Block(state, w);
  return state;
}

/** u = HMAC(key, u) for a 32-byte message u, in place: two compressions. */
function hmacDigest32(inner, outer, u, w, s) {
  s.set(inner);
  fillDigestBlock(w, u);
  sha256Block(s, w);
  fillDigestBlock(w, s);
  u.set(outer);
  sha256Block(u, w);
}

/** The single padded block of a 32-byte message that follows one 64-byte block. */
function fillDigestBlock(w, digest) {
  for (let i = 0; i < 8; i++) w[i] = digest[i];
  w[8] = 0x80000000 | 0;
  for (let i = 9; i < 15; i++) w[i] = 0;
  w[15] = (64 + 32) * 8;
}

/** Random salt bytes; the page's random source is there on plain HTTP too. */
function passSalt() {
  const salt = new Uint8Array(PASS_SALT_BYTES);
  const c = typeof crypto !== 'undefined' ? crypto : null;
  if (c && typeof c.getRandomValues === 'function') c.getRandomValues(salt);
  else for (let i = 0; i < salt.length; i++) salt[i] = Math.floor(Math.random() * 256);
  return salt;
}

/** The stored form of a new or changed password. */
function hashPassword(password, iterations) {
  const n = iterations || OB_CONFIG.passHashIterations;
  const salt = passSalt();
  const key = pbkdf2Sha256(utf8Bytes(password), salt, n, PASS_KEY_BYTES);
  return [PASS_HASH_SCHEME, n, bytesToHex(salt), bytesToHex(key)].join('$');
}

/** Compares two texts without stopping at the first difference. */
function sameText(a, b) {
  if (a.length !== b.length) return false;
  let diff = 0;
  for (let i = 0; i < a.length; i++) diff |= a.charCodeAt(i) ^ b.charCodeAt(i);
  return diff === 0;
}

/** Whether the password matches a stored hash of either form. */
function verifyPassword(password, stored) {
  const s = String(stored || '');
  if (LEGACY_HASH.test(s)) return sameText(sha256Hex(password), s.toLowerCase());
  const m = PBKDF2_HASH.exec(s);
  if (!m) return false;
  const want = m[3];
  const got = pbkdf2Sha256(utf8Bytes(password), hexToBytes(m[2]), Number(m[1]), want.length / 2);
  return sameText(bytesToHex(got), want);
}

/** True for a stored hash that sign-in should replace by the current form. */
function passHashNeedsUpgrade(stored) {
  const m = PBKDF2_HASH.exec(String(stored || ''));
  return !m || Number(m[1]) < OB_CONFIG.passHashIterations;
}
