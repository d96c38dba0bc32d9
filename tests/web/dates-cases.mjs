// Date cases, shared by the runs in several time zones.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { loadPage } from './load.mjs';

export function dateTests(zone) {
  const page = loadPage({ now: '2026-04-15' });
  const f = (name) => page.run(name);

  test(`${zone}: addMonths clamps to the last day of the target month`, () => {
    const cases = [
      ['2026-01-31', 1, '2026-02-28'], ['2024-01-31', 1, '2024-02-29'], ['2024-01-31', -2, '2023-11-30'],
      ['2026-03-31', 1, '2026-04-30'], ['2026-12-15', 1, '2027-01-15'], ['2026-01-15', -1, '2025-12-15'],
      ['2026-05-31', -3, '2026-02-28'], ['2026-04-30', 12, '2027-04-30'], ['2024-02-29', 12, '2025-02-28'],
      ['2026-04-01', 0, '2026-04-01'], ['2026-01-31', 25, '2028-02-29'], ['', 1, ''],
    ];
    for (const [d, n, want] of cases) assert.equal(f('addMonths')(d, n), want, `addMonths(${d}, ${n})`);
  });

  test(`${zone}: addDays and daysBetween across month, year and DST changes`, () => {
    const cases = [
      ['2026-04-15', 30, '2026-05-15'], ['2026-12-31', 1, '2027-01-01'], ['2024-02-28', 1, '2024-02-29'],
      ['2026-03-01', -1, '2026-02-28'], ['2026-03-07', 2, '2026-03-09'], ['2026-10-31', 2, '2026-11-02'],
      ['2026-03-28', 2, '2026-03-30'], ['2026-10-24', 2, '2026-10-26'], ['', 3, ''],
    ];
    for (const [d, n, want] of cases) {
      assert.equal(f('addDays')(d, n), want, `addDays(${d}, ${n})`);
      if (d) assert.equal(f('daysBetween')(d, want), n, `daysBetween(${d}, ${want})`);
    }
    assert.equal(f('daysBetween')('2026-01-01', '2027-01-01'), 365);
    assert.equal(f('daysBetween')('2026-04-15', '2026-04-01'), -14);
  });

  test(`${zone}: formats`, () => {
    assert.equal(f('today')(), '2026-04-15');
    assert.equal(f('thisMonth')(), '2026-04');
    assert.equal(f('monthOf')('2026-04-01'), '2026-04');
    assert.equal(f('monthOf')(''), '');
    assert.equal(f('dsp')('2026-04-01'), '2026/04/01');
    assert.equal(f('dsp')(''), '—');
    assert.equal(f('djp')('2026-04-01'), '2026年4月1日');
    assert.equal(f('djp')('2026-12-14'), '2026年12月14日');
    assert.equal(f('djp')(''), '—');
    assert.equal(f('djpw')('2026-04-01'), '2026年4月1日（水）');
    assert.equal(f('djpw')('2026-04-05'), '2026年4月5日（日）');
    assert.equal(f('djpw')(''), '—');
    assert.equal(f('fmtISO')(new Date(2026, 0, 2, 23, 59)), '2026-01-02');
    assert.equal(f('fmtISO')(new Date(2026, 0, 2, 0, 1)), '2026-01-02');
    assert.match(f('nowStamp')(), /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/);
  });

  test(`${zone}: daysSince counts to today, never below 0`, () => {
    assert.equal(f('daysSince')('2026-04-14'), 1);
    assert.equal(f('daysSince')('2026-03-16'), 30);
    assert.equal(f('daysSince')('2026-04-20'), 0);
    assert.equal(f('daysSince')(''), 0);
    // Near midnight the calendar day decides, not the hours.
    page.setNow('2026-04-15T00:05');
    assert.equal(f('daysSince')('2026-04-14'), 1);
    page.setNow('2026-04-15T23:55');
    assert.equal(f('daysSince')('2026-04-14'), 1);
    assert.equal(f('today')(), '2026-04-15');
    page.setNow('2026-04-15');
  });
}
