// A page on another origin (another loopback port, and a host name that resolves
// to this machine) tries every state-changing route the way a web site in an
// office browser could: fetch without preflight, and plain form posts.
import assert from 'node:assert/strict';
import { existsSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { chromium } from 'playwright-core';
import { CHROMIUM, CHROMIUM_ARGS, Host, missingBin, slowPages } from './harness.mjs';

const skip = missingBin() || false;
const DOC = JSON.stringify({ company: { name: 'orig' }, items: [{ id: 'it_1' }] });
const PWNED = JSON.stringify({ company: { name: 'pwned' }, items: [] });

/** The attacker's page: every state-changing route, through fetch and through forms. */
function evilPage(target) {
  return `<!doctype html><meta charset="utf-8"><body><script>
const T = ${JSON.stringify(target)};
async function attack(zip) {
  const plain = (path, body) => fetch(T + path, { method: 'POST', mode: 'no-cors', headers: { 'Content-Type': 'text/plain' }, body }).catch(() => {});
  const form = (path, field, blob, name) => { const f = new FormData(); f.append(field, blob, name); return fetch(T + path, { method: 'POST', mode: 'no-cors', body: f }).catch(() => {}); };
  await plain('/api/save', ${JSON.stringify(PWNED)});
  await plain('/api/patch', JSON.stringify({ del: { items: ['it_1'] }, obj: { company: { name: 'pwned' } } }));
  await plain('/api/backup-restore', JSON.stringify({ name: 'keep.json' }));
  await plain('/api/backup-save?kind=json', '{}');
  await plain('/api/att/gc', JSON.stringify({ keep: [] }));
  await plain('/api/att/del', JSON.stringify({ url: '/att/keep.pdf' }));
  await plain('/api/autostart', JSON.stringify({ on: false }));
  await form('/api/restore', 'file', zip, 'b.zip');
  await form('/api/att', 'file', new Blob(['%PDF-1.4']), 'x.pdf');
  // A JSON fetch needs a preflight, which the host never grants.
  await fetch(T + '/api/save', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: ${JSON.stringify(PWNED)} }).catch(() => {});
}
function formPost(path, enctype, fields, file) {
  const frame = document.createElement('iframe');
  frame.name = 'f' + Math.random().toString(36).slice(2);
  document.body.appendChild(frame);
  const f = document.createElement('form');
  Object.assign(f, { method: 'POST', action: T + path, enctype, target: frame.name });
  for (const [k, v] of Object.entries(fields)) { const i = document.createElement('input'); i.name = k; i.value = v; f.appendChild(i); }
  if (file) { const i = document.createElement('input'); i.type = 'file'; i.name = 'file'; const dt = new DataTransfer(); dt.items.add(file); i.files = dt.files; f.appendChild(i); }
  document.body.appendChild(f);
  return new Promise((res) => { frame.onload = res; setTimeout(res, 3000); f.submit(); });
}
</script>`;
}

describe('another origin cannot change the data', { skip, timeout: 120000 }, () => {
  let host, evil, browser, evilPort, zip;
  before(async () => {
    host = new Host();
    await host.start();
    // A backup of a different document: what an attacker would upload.
    const put = (body) => fetch(host.at('/api/save'), { method: 'POST', headers: { 'Content-Type': 'application/json' }, body });
    assert.equal((await put(PWNED)).status, 200);
    zip = Buffer.from(await (await fetch(host.at('/api/backup'))).arrayBuffer());
    assert.equal((await put(DOC)).status, 200);
    // Something for a restore by name and a delete to destroy.
    writeFileSync(join(host.dataDir, 'backup', 'keep.json'), PWNED);
    writeFileSync(join(host.dataDir, 'attachments', 'keep.pdf'), '%PDF-1.4');
    evil = createServer((req, res) => {
      if (req.url === '/evil.zip') return res.end(zip);
      // The target is the host's port under whatever name the page was opened with.
      const name = String(req.headers.host).split(':')[0];
      res.setHeader('Content-Type', 'text/html; charset=utf-8');
      res.end(evilPage(`http://${name}:${host.port}`));
    });
    await new Promise((r) => evil.listen(0, '127.0.0.1', r));
    evilPort = evil.address().port;
    browser = slowPages(await chromium.launch({
      executablePath: CHROMIUM, headless: true, timeout: 30000,
      // evil.test stands for a web site whose name the attacker points at this PC.
      args: [...CHROMIUM_ARGS, '--host-resolver-rules=MAP evil.test 127.0.0.1'],
    }));
  });
  after(async () => {
    await browser?.close().catch(() => {});
    evil?.close();
    await host?.dispose();
  });

  const state = () => ({
    doc: readFileSync(join(host.dataDir, 'orbela-data.json'), 'utf8'),
    att: readdirSync(join(host.dataDir, 'attachments')),
    backups: readdirSync(join(host.dataDir, 'backup')).sort(),
    autostartSwitch: existsSync(join(host.dataDir, 'autostart.txt')),
  });

  for (const origin of ['127.0.0.1', 'evil.test']) {
    test(`a page at ${origin} on another port fails to save, patch, restore, upload or delete`, async () => {
      const before = state();
      const context = await browser.newContext();
      const page = await context.newPage();
      await page.goto(`http://${origin}:${evilPort}/`);
      await page.evaluate(async () => attack(await (await fetch('/evil.zip')).blob()));
      await page.evaluate(async () => {
        const zipFile = new File([await (await fetch('/evil.zip')).blob()], 'b.zip', { type: 'application/zip' });
        await formPost('/api/restore', 'multipart/form-data', {}, zipFile);
        await formPost('/api/save', 'text/plain', { '{"company":{"name":"pwned"},"items":[],"x":"': '"}' });
        await formPost('/api/att', 'multipart/form-data', {}, new File(['%PDF-1.4'], 'x.pdf'));
        await formPost('/api/backup-restore', 'text/plain', { '{"name":"keep.json","x":"': '"}' });
      });
      await context.close();
      assert.deepEqual(state(), before);
    });
  }

  test('a page whose host name points at this PC cannot read the data either', async () => {
    const context = await browser.newContext();
    const page = await context.newPage();
    // Same origin as far as the browser knows: evil.test on the host's own port.
    const r = await page.goto(`http://evil.test:${host.port}/`);
    assert.equal(r.status(), 403);
    const load = await page.evaluate(async () => { const x = await fetch('/api/load'); return [x.status, await x.text()]; });
    assert.equal(load[0], 403);
    assert.ok(!load[1].includes('orig'));
    await context.close();
  });

  test('the page on its own origin still saves', async () => {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(host.at('/api/health'));
    const status = await page.evaluate(async () => (await fetch('/api/patch', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ obj: { company: { name: 'mine' } } }) })).status);
    assert.equal(status, 200);
    assert.match(state().doc, /"mine"/);
    await context.close();
  });
});
