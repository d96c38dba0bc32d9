// Browser-test harness: the real executable and Debian's chromium through
// playwright-core. Each test file gets its own temporary data directory; the
// executable is started from a copy inside it (the data directory is data/ beside
// the executable), in server-only mode.
//
//   const env = await browserEnv();          // host + browser, closed by env.close()
//   const [a, b] = await env.devices(2);     // two devices: separate browser contexts
//   await env.host.restart();                // same data directory, new process
import { spawn } from 'node:child_process';
import { copyFileSync, chmodSync, existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { ROOT } from '../../tools/page-order.mjs';

export const CHROMIUM = process.env.CHROMIUM_BIN || '/usr/bin/chromium';
export const CHROMIUM_ARGS = [
  '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync',
];

/** Path of the executable under test: $ORBELA_BIN, else build/orbela. */
export function orbelaBin() {
  return process.env.ORBELA_BIN ? resolve(ROOT, process.env.ORBELA_BIN) : join(ROOT, 'build', 'orbela');
}

/**
 * Skip reason when the executable is missing and nobody asked for it explicitly
 * (a plain `npm run test:browser` before the first build); with ORBELA_BIN set, a
 * missing executable is a failure instead.
 */
export function missingBin() {
  const bin = orbelaBin();
  if (existsSync(bin)) return '';
  if (process.env.ORBELA_BIN) throw new Error(`ORBELA_BIN=${bin} does not exist`);
  return `no executable at ${bin} (build it first)`;
}

/** A fresh temporary directory, removed by the returned function. */
export function tempDir(prefix = 'orbela-test-') {
  const dir = mkdtempSync(join(tmpdir(), prefix));
  return { dir, remove: () => rmSync(dir, { recursive: true, force: true }) };
}

/** The executable running in server-only mode in its own directory. */
export class Host {
  /** @param {{dir?: string, env?: Record<string,string>}} [opts] */
  constructor(opts = {}) {
    this.dir = opts.dir || mkdtempSync(join(tmpdir(), 'orbela-host-'));
    this.env = opts.env || {};
    this.bin = join(this.dir, 'orbela');
    this.proc = null;
    this.url = '';
    this.output = '';
    if (!existsSync(this.bin)) {
      copyFileSync(orbelaBin(), this.bin);
      chmodSync(this.bin, 0o755);
    }
  }

  get dataDir() { return join(this.dir, 'data'); }

  /** Starts the executable; resolves when it has printed its local URL. */
  start(timeoutMs = 20000) {
    if (this.proc) throw new Error('host already running');
    const proc = spawn(this.bin, ['--server'], {
      cwd: this.dir,
      // The auto-start entry that every start writes stays inside the test folder.
      env: { ...process.env, DISPLAY: '', WAYLAND_DISPLAY: '', XDG_CONFIG_HOME: join(this.dir, 'config'), ...this.env },
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    this.proc = proc;
    this.output = '';
    this.exited = new Promise((res) => proc.on('exit', (code, signal) => res({ code, signal })));
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => fail(new Error(`host printed no URL within ${timeoutMs} ms:\n${this.output}`)), timeoutMs);
      const fail = (err) => { clearTimeout(timer); proc.kill('SIGKILL'); this.proc = null; reject(err); };
      const onData = (chunk) => {
        this.output += chunk;
        const m = /Local: (http:\/\/127\.0\.0\.1:(\d+)\/)/.exec(this.output);
        if (m && !this.url) {
          this.url = m[1];
          this.port = Number(m[2]);
          clearTimeout(timer);
          resolve(this);
        }
      };
      proc.stdout.setEncoding('utf8').on('data', onData);
      proc.stderr.setEncoding('utf8').on('data', (c) => { this.output += c; });
      proc.on('exit', (code, signal) => {
        if (!this.url) fail(new Error(`host exited (${code ?? signal}) before printing its URL:\n${this.output}`));
      });
      proc.on('error', fail);
    });
  }

  /** SIGTERM and wait; resolves with the exit code (null on a signal death). */
  async stop(timeoutMs = 10000) {
    const proc = this.proc;
    if (!proc) return 0;
    proc.kill('SIGTERM');
    let timer;
    const done = await Promise.race([
      this.exited,
      new Promise((res) => { timer = setTimeout(() => res(null), timeoutMs); }),
    ]);
    clearTimeout(timer);
    this.proc = null;
    this.url = '';
    if (!done) {
      proc.kill('SIGKILL');
      throw new Error(`host did not end within ${timeoutMs} ms of SIGTERM`);
    }
    return done.code;
  }

  /** Stop and start again on the same data directory (a new port). */
  async restart() {
    const code = await this.stop();
    if (code !== 0) throw new Error(`host exited with ${code} on SIGTERM`);
    return this.start();
  }

  /**
   * A route on the LAN listener through the loopback address. Its port is kept in the
   * data directory, so a page opened here keeps reaching the host across restarts.
   */
  lanAt(path) {
    if (!this.url) throw new Error('host not running');
    const port = readFileSync(join(this.dataDir, 'lan-port.txt'), 'utf8').trim();
    return new URL(path, `http://127.0.0.1:${port}/`).href;
  }

  /** A host route as an absolute URL. */
  at(path) {
    if (!this.url) throw new Error('host not running');
    return new URL(path, this.url).href;
  }

  /** Stops the host (best effort) and removes its directory. */
  async dispose() {
    try { await this.stop(); } catch { /* removed anyway */ }
    rmSync(this.dir, { recursive: true, force: true });
  }
}

// ORBELA_TEST_CPU_SLOWDOWN=N runs every page N times slower (Chrome's CPU throttling) to bring out timing races; off by default.
const CPU_SLOWDOWN = Number(process.env.ORBELA_TEST_CPU_SLOWDOWN) || 1;

/**
 * Makes every page opened in the browser's contexts from here on run at the slowdown
 * above: pages from newPage are throttled before they are handed out, tabs a page
 * opens itself as soon as they appear. Playwright's default waits (30 s) grow by the
 * same factor, since loading the page alone takes that much longer; waits a test sets
 * itself stay as they are. Without a slowdown the browser is untouched.
 * @param {import('playwright-core').Browser} browser
 */
export function slowPages(browser) {
  if (CPU_SLOWDOWN <= 1) return browser;
  const throttled = new WeakMap();
  const throttle = (page) => {
    if (!throttled.has(page)) {
      throttled.set(page, page.context().newCDPSession(page)
        .then((cdp) => cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN })));
    }
    return throttled.get(page);
  };
  const newContext = browser.newContext.bind(browser);
  browser.newContext = async (...args) => {
    const context = await newContext(...args);
    context.setDefaultTimeout(30000 * CPU_SLOWDOWN);
    context.on('page', (page) => { throttle(page).catch(() => {}); });
    const newPage = context.newPage.bind(context);
    context.newPage = async () => {
      const page = await newPage();
      await throttle(page);
      return page;
    };
    return context;
  };
  return browser;
}

/** Debian's chromium, headless, with a fresh profile (playwright makes one per launch). */
export async function launchBrowser() {
  return slowPages(await chromium.launch({ executablePath: CHROMIUM, headless: true, args: CHROMIUM_ARGS, timeout: 30000 }));
}

/** Tests never reach the internet: the web-font stylesheet comes back empty. */
export function offline(context) {
  return context.route(/^https:\/\/fonts\.(googleapis|gstatic)\.com\//, (route) =>
    route.fulfill({ status: 200, contentType: 'text/css', body: '' }));
}

/**
 * Collects what a page reports as wrong: uncaught exceptions and console errors.
 * @param {import('playwright-core').Page} page
 */
export function watchErrors(page) {
  const errors = [];
  page.on('pageerror', (e) => errors.push(`pageerror: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(`console: ${m.text()}`); });
  return errors;
}

/**
 * Keeps every toast the context's pages show in window.__toastLog ({text, kind}: kind
 * "ok", "err", "warn" or ""), also after it faded: on a slow machine a toast can be
 * gone before the test looks.
 * @param {import('playwright-core').BrowserContext} context
 */
export function keepToasts(context) {
  return context.addInitScript(() => {
    const w = /** @type {any} */ (window);
    w.__toastLog = [];
    document.addEventListener('DOMContentLoaded', () => {
      const wrap = document.getElementById('toastWrap');
      if (!wrap) return;
      new MutationObserver((records) => {
        for (const r of records) {
          for (const n of r.addedNodes) {
            if (n.nodeType !== 1) continue;
            const kind = ['ok', 'err', 'warn'].find((k) => n.classList.contains(k)) || '';
            w.__toastLog.push({ text: n.textContent, kind });
          }
        }
      }).observe(wrap, { childList: true });
    });
  });
}

/**
 * Waits until the page has shown a toast with the text (kept by keepToasts, whether or
 * not it is still up): containing it, or equal to it with `exact`. That toast is used
 * up, so the same text expected again needs a new one.
 * @param {import('playwright-core').Page} page
 * @param {string} text
 */
export async function toastSeen(page, text, { exact = false } = {}) {
  await page.waitForFunction(([t, whole]) => {
    const log = /** @type {any} */ (window).__toastLog;
    const at = log.findIndex((e) => (whole ? e.text.trim() === t : e.text.includes(t)));
    if (at < 0) return false;
    log.splice(at, 1);
    return true;
  }, [text, exact]);
}

/**
 * Waits for a toast of the kind ("ok", "err", "warn") kept by keepToasts and returns
 * its text; that toast is used up, as in toastSeen.
 * @param {import('playwright-core').Page} page
 */
export async function toastOf(page, kind) {
  const found = await page.waitForFunction((k) => {
    const log = /** @type {any} */ (window).__toastLog;
    const at = log.findIndex((e) => e.kind === k);
    return at < 0 ? false : log.splice(at, 1)[0].text;
  }, kind);
  return found.jsonValue();
}

/**
 * One test file's environment: a host on a fresh data directory and a browser.
 * `devices(n, path)` opens n separate browser contexts (devices with their own
 * storage), each with a page at the host's path (default "/") that keeps its toasts
 * (toastSeen).
 */
export async function browserEnv(opts = {}) {
  const host = new Host(opts);
  const browser = await launchBrowser();
  const contexts = [];
  try {
    await host.start();
  } catch (e) {
    await browser.close();
    await host.dispose();
    throw e;
  }
  return {
    host,
    browser,
    async devices(n = 1, path = '/') {
      const out = [];
      for (let i = 0; i < n; i++) {
        const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, locale: 'ja-JP', timezoneId: 'Asia/Tokyo' });
        contexts.push(context);
        await offline(context);
        await keepToasts(context);
        const page = await context.newPage();
        const errors = watchErrors(page);
        if (path != null) await page.goto(host.at(path), { waitUntil: 'load' });
        out.push({ context, page, errors });
      }
      return out;
    },
    async close() {
      for (const c of contexts) await c.close().catch(() => {});
      await browser.close().catch(() => {});
      await host.dispose();
    },
  };
}

/**
 * Makes every page of the device start signed in as the user (default the initial
 * administrator), as after an earlier sign-in on that device: for tests about
 * something else than signing in. Call before the first page is opened.
 * @param {import('playwright-core').BrowserContext} context
 */
export function startSignedIn(context, userId = 'u_admin') {
  return context.addInitScript((id) => localStorage.setItem('orbela_session_v1', id), userId);
}

/** The initial administrator of a new installation (web/core/config.js). */
export const ADMIN = Object.freeze({ name: 'admin', password: 'orbela-admin' });

/**
 * Signs in through the login card (Enter in the password field) and waits until the
 * card is gone; `expectRefusal` leaves the card up instead of waiting.
 */
export async function signIn(page, name = ADMIN.name, password = ADMIN.password, expectRefusal = false) {
  await page.evaluate(() => { document.getElementById('lgErr').hidden = true; });
  await page.fill('#lgUser', name);
  await page.fill('#lgPass', password);
  await page.press('#lgPass', 'Enter');
  if (expectRefusal) return;
  await page.waitForFunction(() => document.getElementById('loginRoot').hidden || !document.getElementById('lgErr').hidden);
  const refused = await page.evaluate(() => !document.getElementById('loginRoot').hidden && document.getElementById('lgErr').textContent);
  if (refused) throw new Error(`sign-in as ${name} refused: ${refused}`);
}


/** Resolves once the page has booted: its data document is loaded. */
export function booted(page) {
  return page.waitForFunction(() => typeof S !== 'undefined' && S && S.company);
}

/**
 * One device with its page booted at the host's path: signed in as the user (default
 * the initial administrator; null leaves the device signed out), at the loopback
 * address or, to outlive a restart of the host, at the LAN port. Playwright's clock
 * is installed, so a test can stop the page's timers (pauseClock). Tests that need
 * no fresh storage share one such device per suite instead of booting one each.
 * @returns {Promise<{context: import('playwright-core').BrowserContext, page: import('playwright-core').Page, errors: string[]}>}
 */
export async function bootDevice(env, { user = 'u_admin', path = '/', lan = false } = {}) {
  const [d] = await env.devices(1, null);
  if (user) await startSignedIn(d.context, user);
  await d.page.clock.install();
  await d.page.goto(lan ? env.host.lanAt(path) : env.host.at(path), { waitUntil: 'load' });
  await booted(d.page);
  return d;
}

// Far enough ahead that the clock has not passed it by the time the pause arrives.
const PAUSE_AHEAD_MS = 5000;

/**
 * Stops the page's clock (installed by bootDevice) a moment ahead, firing what was
 * due by then: from here the page's timers run only as far as the test advances them
 * with page.clock.runFor(ms). Resolves to a function that lets time flow again.
 * @param {import('playwright-core').Page} page
 */
export async function pauseClock(page) {
  const now = await page.evaluate(() => Date.now());
  await page.clock.pauseAt(now + PAUSE_AHEAD_MS);
  return () => page.clock.resume();
}

/**
 * Goes to a fragment and resolves once the shell has drawn the route it ends up on
 * (a refused route goes on to the user's first allowed one); the same fragment again
 * is drawn again.
 * @param {import('playwright-core').Page} page
 */
export async function showRoute(page, hash) {
  await page.evaluate((h) => {
    const w = /** @type {any} */ (window);
    if (!w.__drawnBy) {
      // Each drawing records the fragment it started from.
      const draw = w.render;
      w.render = () => {
        const at = location.hash;
        draw();
        w.__drawnAt = at;
      };
      w.__drawnBy = w.render;
    }
    w.__drawnAt = null;
    if (location.hash === h) w.render();
    else location.hash = h;
  }, hash);
  await page.waitForFunction(() => /** @type {any} */ (window).__drawnAt === location.hash);
}
