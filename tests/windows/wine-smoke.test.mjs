// The Windows executable under Wine, installed in a Japanese-named folder:
// start, health, two saves, a backup and its restore, an attachment and a
// ranged read of it, and Ctrl+C ending the server with exit code 0.
//   ORBELA_EXE=build-win/orbela.exe WINE=wine64 node --test tests/windows/wine-smoke.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const exe = resolve(process.env.ORBELA_EXE || 'build-win/orbela.exe');
const wine = process.env.WINE || 'wine64';

function startServer(installDir) {
  const env = { ...process.env, WINEDEBUG: '-all', ORBELA_TOKEN: '' };
  delete env.DISPLAY;  // the server-only mode needs no display
  const child = spawn(wine, [join(installDir, 'orbela.exe'), '--server'], {
    env,
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let out = '';
  const exited = new Promise((res) => child.on('exit', (code, signal) => res({ code, signal })));
  const url = new Promise((res, rej) => {
    const timer = setTimeout(() => rej(new Error(`no address within 120 s:\n${out}`)), 120000).unref();
    const look = (chunk) => {
      out += chunk;
      const m = out.match(/^Local: (http:\/\/127\.0\.0\.1:\d+\/)/m);
      if (m) {
        clearTimeout(timer);
        res(m[1]);
      }
    };
    child.stdout.on('data', look);
    child.stderr.on('data', (c) => (out += c));
    child.on('exit', () => rej(new Error(`exited before serving:\n${out}`)));
  });
  return { child, url, exited, output: () => out };
}

test('the Windows build serves and saves from a Japanese-named folder under Wine', async (t) => {
  const top = mkdtempSync(join(tmpdir(), 'orbela-wine-'));
  const installDir = join(top, '山田 商店', 'ORBELA');
  mkdirSync(installDir, { recursive: true });
  copyFileSync(exe, join(installDir, 'orbela.exe'));
  const server = startServer(installDir);
  t.after(() => {
    if (server.child.exitCode == null) server.child.kill('SIGKILL');
    // Wine's helper processes inherit the pipes and outlive the program.
    server.child.stdout.destroy();
    server.child.stderr.destroy();
    rmSync(top, { recursive: true, force: true });
  });
  const base = await server.url;
  const origin = base.replace(/\/$/, '');
  const post = (path, body, type = 'application/json') =>
    fetch(base + path.replace(/^\//, ''), {
      method: 'POST',
      headers: type ? { 'Content-Type': type, Origin: origin } : { Origin: origin },
      body,
    });
  const json = async (r) => {
    const text = await r.text();
    assert.equal(r.status, 200, text);
    return text ? JSON.parse(text) : {};
  };

  const health = await json(await fetch(base + 'api/health'));
  assert.equal(health.ok, true);

  const first = '{"company":{"name":"山田商店"},"items":[]}';
  const second = '{"company":{"name":"山田商店"},"items":[{"id":"i1","name":"配管"}]}';
  await json(await post('/api/save', first));
  await json(await post('/api/save', second));
  const dataDir = join(installDir, 'data');
  assert.equal(readFileSync(join(dataDir, 'orbela-data.json'), 'utf8'), second);
  assert.equal(readFileSync(join(dataDir, 'orbela-data.json.bak'), 'utf8'), first);

  const saved = await json(await post('/api/backup-save', '', 'text/plain'));
  assert.ok(saved.dir.includes('山田 商店'), saved.dir);
  await json(await post('/api/save', first));
  await json(await post('/api/backup-restore', JSON.stringify({ name: saved.name })));
  assert.equal(await (await fetch(base + 'api/load')).text(), second);

  const form = new FormData();
  form.append('file', new Blob(['0123456789'], { type: 'application/pdf' }), '見積書.pdf');
  const att = await json(await post('/api/att', form, null));
  const part = await fetch(new URL(att.url, base), { headers: { Range: 'bytes=2-4' } });
  assert.equal(part.status, 206);
  assert.equal(await part.text(), '234');
  assert.equal(part.headers.get('content-range'), 'bytes 2-4/10');

  server.child.kill('SIGINT');  // Wine hands it to the program as Ctrl+C
  const { code } = await Promise.race([
    server.exited,
    new Promise((_, rej) => setTimeout(() => rej(new Error('no exit after Ctrl+C')), 30000).unref()),
  ]);
  assert.equal(code, 0, server.output());
  assert.ok(existsSync(join(dataDir, 'backup', saved.name)));
});
