#!/usr/bin/env node
// Prints the stored form of a password, made by the page's own hash code, for the
// initial administrator setting (initialAdminPassHash in web/core/config.js):
//   node tools/pass-hash.mjs          (asks; the typed password is not shown)
//   printf %s "$PASSWORD" | node tools/pass-hash.mjs
// The password is read from standard input, never from the command line, so it
// stays out of the shell history and the process list.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { webcrypto } from 'node:crypto';
import vm from 'node:vm';
import { ROOT } from './page-order.mjs';

function pageHasher() {
  const ctx = vm.createContext({ TextEncoder, crypto: webcrypto });
  for (const f of ['web/core/config.js', 'web/users/password-hash.js']) {
    vm.runInContext(readFileSync(join(ROOT, f), 'utf8'), ctx, { filename: f });
  }
  return vm.runInContext('hashPassword', ctx);
}

function readHidden() {
  return new Promise((resolve) => {
    const stdin = process.stdin;
    process.stderr.write('Password: ');
    stdin.setRawMode(true);
    stdin.setEncoding('utf8');
    let text = '';
    const onData = (chunk) => {
      for (const ch of chunk) {
        if (ch === '\r' || ch === '\n') {
          stdin.setRawMode(false);
          stdin.off('data', onData);
          stdin.pause();
          process.stderr.write('\n');
          return resolve(text);
        }
        if (ch === '\u0003') process.exit(130);
        if (ch === '\u007f' || ch === '\b') text = Array.from(text).slice(0, -1).join('');
        else text += ch;
      }
    };
    stdin.on('data', onData);
  });
}

async function readPiped() {
  let text = '';
  for await (const chunk of process.stdin) text += chunk;
  return text.replace(/\r?\n$/, '');
}

const password = process.stdin.isTTY ? await readHidden() : await readPiped();
if (!password) {
  console.error('pass-hash: empty password');
  process.exit(2);
}
console.log(pageHasher()(password));
