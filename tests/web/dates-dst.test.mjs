// The same date cases where daylight-saving time changes (local noon arithmetic must
// never move a result by a day), and in Japan's zone. node --test runs each file in
// a process of its own, so the zone set here applies to this file only.
import { test } from 'node:test';

process.env.TZ = 'America/New_York';
const { dateTests } = await import('./dates-cases.mjs');
dateTests('America/New_York');
test('zone is in effect', (t) => {
  if (new Date(2026, 6, 1).getTimezoneOffset() === new Date(2026, 0, 1).getTimezoneOffset()) {
    t.skip('no time-zone data on this machine');
  }
});
