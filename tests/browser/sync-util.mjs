// Small helpers shared by the sync test files.
import { createServer } from 'node:net';

/** A port that is free now, outside the range that hosts pick by themselves. */
export function freePort() {
  return new Promise((resolve, reject) => {
    const srv = createServer();
    srv.once('error', reject);
    srv.listen(0, '0.0.0.0', () => {
      const { port } = srv.address();
      srv.close(() => resolve(port));
    });
  });
}

/** Waits until boot has the data document in S. */
export const booted = (page) => page.waitForFunction(() => typeof S !== 'undefined' && S && S.company, null, { timeout: 15000 });

/** The host's stored document, or null. */
export async function stored(host) {
  const r = await fetch(host.at('/api/load'));
  return r.status === 204 ? null : r.json();
}

/**
 * Runs a health check now, as the periodic watch does (which may have run already:
 * then this one finds the work done or in flight).
 */
export const healthCheck = (page) => page.evaluate(() => { checkHealthNow(); }).catch(() => {});

/**
 * Runs the click and waits for the page to load again and boot. The wait covers the
 * click's own work (a resend, a restore) and a whole page load: on a slow machine
 * that takes longer than 15 s.
 */
export async function reloadBy(page, action) {
  await Promise.all([page.waitForEvent('load', { timeout: 45000 }), action()]);
  await booted(page);
}

/** Polls `probe` until it returns a truthy value (or gives up after `ms`). */
export async function until(probe, ms = 10000) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await probe();
    if (v || Date.now() > end) return v;
    await new Promise((r) => setTimeout(r, 100));
  }
}
