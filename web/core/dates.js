// Calendar dates as ISO text (year-month-day, the device's local calendar).
// Arithmetic reads a date as local noon of its day, so a change of daylight-saving
// time never moves a result by a day.

const DAY_MS = 86400000;
const WEEKDAYS_JA = ['日', '月', '火', '水', '木', '金', '土'];
const ISO_DATE = /^(\d{4})-(\d{1,2})-(\d{1,2})/;

/** Local noon of an ISO date as a Date, or null when the text is not a date. */
function dateAtNoon(iso) {
  const m = ISO_DATE.exec(iso == null ? '' : String(iso));
  if (!m) return null;
  const d = new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]), 12, 0, 0, 0);
  return Number.isNaN(d.getTime()) ? null : d;
}

/** The local calendar date of a date-time value as ISO text. */
function fmtISO(d) {
  const t = d instanceof Date ? d : new Date(d);
  if (Number.isNaN(t.getTime())) return '';
  return pad(t.getFullYear(), 4) + '-' + pad(t.getMonth() + 1) + '-' + pad(t.getDate());
}

/** Today's date. */
function today() {
  return fmtISO(new Date());
}

/** The current time as an ISO date-time in UTC with milliseconds. */
function nowStamp() {
  return new Date().toISOString();
}

/** The date n days later (earlier when negative); "" for a text that is not a date. */
function addDays(iso, n) {
  const d = dateAtNoon(iso);
  if (!d) return '';
  d.setDate(d.getDate() + Math.round(Number(n) || 0));
  return fmtISO(d);
}

/** The same day n months later, clamped to the target month's last day. */
function addMonths(iso, n) {
  const d = dateAtNoon(iso);
  if (!d) return '';
  const day = d.getDate();
  const target = new Date(d.getFullYear(), d.getMonth() + Math.round(Number(n) || 0), 1, 12);
  const last = new Date(target.getFullYear(), target.getMonth() + 1, 0, 12).getDate();
  target.setDate(Math.min(day, last));
  return fmtISO(target);
}

/** Year and month ("2026-04") of a date; "" for an empty date. */
function monthOf(iso) {
  return iso ? String(iso).slice(0, 7) : '';
}

/** The current year and month. */
function thisMonth() {
  return monthOf(today());
}

/** 2026/04/01; "—" for an empty date. */
function dsp(iso) {
  return iso ? String(iso).slice(0, 10).replace(/-/g, '/') : '—';
}

/** 2026年4月1日; "—" for an empty date. */
function djp(iso) {
  if (!iso) return '—';
  const m = ISO_DATE.exec(String(iso));
  if (!m) return String(iso);
  return Number(m[1]) + '年' + Number(m[2]) + '月' + Number(m[3]) + '日';
}

/** 2026年4月1日（水）; "—" for an empty date. */
function djpw(iso) {
  const d = dateAtNoon(iso);
  if (!d) return djp(iso);
  return djp(iso) + '（' + WEEKDAYS_JA[d.getDay()] + '）';
}

/** Whole days from the first date to the second (positive when the second is later). */
function daysBetween(a, b) {
  const da = dateAtNoon(a);
  const db = dateAtNoon(b);
  if (!da || !db) return 0;
  return Math.round((db.getTime() - da.getTime()) / DAY_MS);
}

/** Days from a date to today, never below 0; 0 for an empty date. */
function daysSince(iso) {
  if (!iso) return 0;
  return Math.max(0, daysBetween(iso, today()));
}
