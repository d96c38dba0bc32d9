// save() against a model of the host that answers with deltas: three devices make
// random changes (sets, deletions, duplicates, records without id, reordered lists,
// whole values) and save them in turn, with restarts of the host and whole saves in
// between. After every save a device's S and SERVER_BASE must hold exactly the
// merged document, as adopting the whole reply would give.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { loadPage } from './load.mjs';

const LISTS = ['invoices', 'quotes', 'bank', 'payments'];
const WHOLE = ['company', 'prefs', 'cats'];

/** Host ids: non-empty strings; anything else is never matched. */
const hostId = (r) => (r && typeof r === 'object' && typeof r.id === 'string' && r.id !== '' ? r.id : null);

/** Object with members in ascending order of their names, as the host writes it. */
const sorted = (o) => Object.fromEntries(Object.keys(o).sort().map((k) => [k, o[k]]));

/** The host: record merge, whole saves, restarts, and a log of what each merge changed. */
class ModelHost {
  constructor(text) {
    this.run = 0;
    this.text = text;
    this.restart();
  }

  name() {
    return `run${this.run}-${++this.count}`;
  }

  restart() {
    this.run++;
    this.count = 0;
    this.revision = this.name();
    this.log = [];
    this.stamps = 0;
  }

  save(text) {
    this.text = text;
    this.revision = this.name();
    this.log = [];
    return this.revision;
  }

  patch(p, since) {
    const doc = JSON.parse(this.text);
    const changes = { set: {}, del: {}, obj: new Set(['meta']) };
    for (const [name, records] of Object.entries(p.set || {})) {
      const list = Array.isArray(doc[name]) ? doc[name] : (doc[name] = []);
      const last = new Map();
      list.forEach((r, i) => hostId(r) && last.set(hostId(r), i));
      changes.set[name] = new Set();
      for (const r of records) {
        const id = hostId(r);
        if (!id) throw new Error('record without id');
        changes.set[name].add(id);
        if (last.has(id)) list[last.get(id)] = r;
        else last.set(id, list.push(r) - 1);
      }
    }
    for (const [name, ids] of Object.entries(p.del || {})) {
      changes.del[name] = new Set(ids.filter((id) => id));
      if (Array.isArray(doc[name])) doc[name] = doc[name].filter((r) => !hostId(r) || !changes.del[name].has(hostId(r)));
    }
    for (const [key, value] of Object.entries(p.obj || {})) {
      doc[key] = value;
      changes.obj.add(key);
    }
    const meta = doc.meta && typeof doc.meta === 'object' && !Array.isArray(doc.meta) ? doc.meta : {};
    doc.meta = sorted({ ...meta, updatedAt: `2026-01-01T00:00:00.${String(++this.stamps % 1000).padStart(3, '0')}Z` });
    const from = this.revision;
    this.text = JSON.stringify(sorted(doc));
    this.revision = this.name();
    this.log.push({ from, changes });
    const at = this.log.findIndex((e) => e.from === since);
    return { text: this.text, delta: since && at >= 0 ? this.delta(JSON.parse(this.text), since, this.log.slice(at)) : null };
  }

  delta(doc, from, entries) {
    const out = { form: 'delta', from, revision: this.revision, del: {}, set: {}, obj: {} };
    for (const { changes } of entries) {
      for (const [name, ids] of Object.entries(changes.del)) out.del[name] = [...new Set([...(out.del[name] || []), ...ids])];
      for (const [name, ids] of Object.entries(changes.set)) out.set[name] = new Set([...(out.set[name] || []), ...ids]);
      for (const key of changes.obj) out.obj[key] = doc[key];
    }
    for (const [name, ids] of Object.entries(out.set)) {
      const list = doc[name];
      const last = new Map();
      list.forEach((r, i) => ids.has(hostId(r)) && last.set(hostId(r), i));
      out.set[name] = list.filter((r, i) => last.get(hostId(r)) === i);
    }
    return JSON.stringify(out);
  }

  handle(method, url, body, headers) {
    const json = { 'content-type': 'application/json; charset=utf-8' };
    if (url === '/api/load') return { status: 200, text: this.text, headers: { ...json, 'x-orbela-revision': this.revision } };
    if (url === '/api/save') return { status: 200, text: '', headers: { 'x-orbela-revision': this.save(body) } };
    if (url === '/api/patch') {
      const replaced = this.revision;
      const since = headers['x-orbela-since-revision'];
      const { text, delta } = this.patch(JSON.parse(body), since);
      const form = since ? { 'x-orbela-reply-form': delta ? 'delta' : 'whole' } : {};
      if (delta) this.deltaReplies = (this.deltaReplies || 0) + 1;
      return { status: 200, text: delta || text, headers: { ...json, ...form, 'x-orbela-revision': this.revision, 'x-orbela-replaced-revision': replaced } };
    }
    return { status: 404, text: '{"error":"not found"}', headers: json };
  }
}

function fakeXHR(host) {
  return class {
    open(method, url) {
      this.method = method;
      this.url = url.split('?')[0];
      this.headers = {};
    }
    setRequestHeader(name, value) {
      this.headers[name.toLowerCase()] = value;
    }
    send(body) {
      const r = host.handle(this.method, this.url, body, this.headers);
      this.status = r.status;
      this.responseText = r.text;
      this.replyHeaders = r.headers;
    }
    getResponseHeader(name) {
      return this.replyHeaders[name.toLowerCase()] ?? null;
    }
  };
}

function memoryStorage() {
  const m = new Map();
  return { getItem: (k) => (m.has(k) ? m.get(k) : null), setItem: (k, v) => m.set(k, String(v)), removeItem: (k) => m.delete(k) };
}

/** A page in server mode on the model host, with the host's document loaded as at boot. */
function device(host) {
  const page = loadPage({ globals: { __OB_SERVER: true, XMLHttpRequest: fakeXHR(host), localStorage: memoryStorage() } });
  page.set('setOffline', () => {});
  page.set('toast', (msg, type) => {
    if (type === 'err') throw new Error('save reported: ' + msg);
  });
  // Derived figures would add saves of their own; what is tested here is the reply.
  page.set('settleDerived', () => {});
  page.run(`{ const r = FILE_API.loadRaw(); S = JSON.parse(r.text); SERVER_BASE = JSON.parse(r.text); BASE_REVISION = r.header(REVISION_HEADER); }`);
  return page;
}

/** A small deterministic random source. */
function random(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return s / 4294967296;
  };
}

/** Random changes to S, as screens make them: in place, appended, removed, reordered. */
function change(page, rnd, tag) {
  const pick = (xs) => xs[Math.floor(rnd() * xs.length)];
  const S = page.run('S');
  const n = 1 + Math.floor(rnd() * 4);
  for (let i = 0; i < n; i++) {
    const name = pick(LISTS);
    if (!Array.isArray(S[name])) S[name] = [];
    const list = S[name];
    const someId = () => pick(['a', 'b', 'c', 'd', 'e', 'f']) + Math.floor(rnd() * 4);
    const r = rnd();
    const target = pick(list);
    if (r < 0.3 && target && typeof target === 'object') target.v = tag + i;
    else if (r < 0.45) list.push({ id: someId(), v: tag + i, lines: [{ q: i }] });
    else if (r < 0.55) list.unshift({ id: someId(), v: tag });
    else if (r < 0.7 && list.length) list.splice(Math.floor(rnd() * list.length), 1);
    else if (r < 0.75) list.push({ v: 'no id ' + tag });
    else if (r < 0.8) list.reverse();
    else if (r < 0.85 && list.length) list.push(JSON.parse(JSON.stringify(pick(list)))); // a duplicate
    else if (r < 0.95) S[pick(WHOLE)] = { v: tag + i };
    else delete S[pick(WHOLE)];
  }
}

/** No record or whole value of S is an object of SERVER_BASE: S is changed in place. */
function sharesNothing(page) {
  const S = page.run('S');
  const base = page.run('SERVER_BASE');
  const inBase = new Set();
  for (const v of Object.values(base)) {
    if (v && typeof v === 'object') inBase.add(v);
    if (Array.isArray(v)) for (const r of v) if (r && typeof r === 'object') inBase.add(r);
  }
  for (const v of Object.values(S)) {
    if (inBase.has(v)) return false;
    if (Array.isArray(v) && v.some((r) => inBase.has(r))) return false;
  }
  return true;
}

const START = JSON.stringify({
  bank: [{ id: 'k1', v: 1 }, { v: 'no id' }],
  company: { name: 'A' },
  invoices: [{ id: 'a0', v: 0 }, { id: 'b0', v: 1 }, { id: 'a0', v: 2 }, { id: 'c0', v: 3 }],
  items: [{ id: 'it1' }],
  meta: { updatedAt: 'start' },
  quotes: [{ id: 'q', v: 0 }, 'text'],
  version: 3,
});

test('three devices end each save with exactly the merged document', () => {
  const host = new ModelHost(START);
  const devices = [device(host), device(host), device(host)];
  const rnd = random(17);
  for (let step = 0; step < 240; step++) {
    const who = Math.floor(rnd() * 3);
    const page = devices[who];
    const r = rnd();
    if (r < 0.03) {
      host.restart();
      continue;
    }
    change(page, rnd, `s${step}`);
    if (r < 0.08) {
      assert.equal(page.run("saveWhole('', null)"), true);
      assert.equal(host.text, JSON.stringify(page.run('S')));
      continue;
    }
    assert.equal(page.run('save()'), true, `save of step ${step}`);
    const want = JSON.stringify(JSON.parse(host.text));
    assert.equal(JSON.stringify(page.run('SERVER_BASE')), want, `base after step ${step}`);
    assert.equal(JSON.stringify(page.run('S')), want, `S after step ${step}`);
    assert.equal(page.run('BASE_REVISION'), host.revision);
    assert.ok(sharesNothing(page), `S shares an object with the base after step ${step}`);
  }
  assert.ok(host.deltaReplies > 100, 'most saves were answered with a delta');
});

test('a delta that does not start from the page\'s base is not applied: the page reads the document again', () => {
  const host = new ModelHost(START);
  const [a, b] = [device(host), device(host)];
  a.run("S.invoices[0].v = 'a'");
  assert.equal(a.run('save()'), true);
  const handle = host.handle.bind(host);
  const loads = [];
  host.handle = (method, url, body, headers) => {
    loads.push(url);
    const r = handle(method, url, body, headers);
    // A reply cut to its form, or one that names another version as its start.
    if (url === '/api/patch') r.text = loads.length === 1 ? r.text.replace('"from":"', '"from":"x') : '{"form":"delta"}';
    return r;
  };
  for (const change of ["S.quotes[0].v = 'b1'", "S.bank.push({ id: 'k9' })"]) {
    b.run(change);
    assert.equal(b.run('save()'), true);
    const want = JSON.stringify(JSON.parse(host.text));
    assert.equal(JSON.stringify(b.run('S')), want);
    assert.equal(JSON.stringify(b.run('SERVER_BASE')), want);
    assert.equal(b.run('BASE_REVISION'), host.revision);
  }
  assert.deepEqual(loads, ['/api/patch', '/api/load', '/api/patch', '/api/load']);
});
