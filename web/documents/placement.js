// Where the logo and the two seals sit on the papers. Companies place them by eye
// (the placement editors of the settings screen), so every stored value is read
// through a normaliser: anything that is not a number takes the default, and the
// result is clamped to its range. All lengths are millimetres.

/** The built-in pictures under the names the papers use. */
const LOGO_IMG = BUILTIN_LOGO;
const SEAL_IMG = BUILTIN_SEAL;
const STAFF_SEAL_IMG = BUILTIN_STAFF_SEAL;

/** Ranges [min, max] of each placement value. */
const PLACEMENT_RANGES = Object.freeze({
  markCfg: Object.freeze({
    logo: Object.freeze({ x: [-60, 60], y: [-50, 60], size: [0, 80] }),
    seal: Object.freeze({ x: [-60, 60], y: [-50, 60], size: [8, 30] }),
    staff: Object.freeze({ x: [-60, 60], y: [-50, 60], size: [4, 20] }),
  }),
  rcCfg: Object.freeze({
    logo: Object.freeze({ x: [-50, 50], y: [-40, 40], size: [0, 60] }),
    seal: Object.freeze({ x: [-50, 50], y: [-40, 40], size: [0, 30] }),
    staff: Object.freeze({ x: [-50, 50], y: [-40, 40], size: [0, 20] }),
  }),
  sealCfg: Object.freeze({ dx: [-20, 20], dy: [-20, 20], size: [4, 20] }),
});

/** The company profile of the data document ({} before boot). */
function paperCompany() {
  return (S && S.company && typeof S.company === 'object') ? S.company : {};
}

/** A stored sub-object, or {} when it is not one. */
function placementObj(v) {
  return v && typeof v === 'object' && !Array.isArray(v) ? v : {};
}

/**
 * A placement value: numbers and numeric text count, anything else takes the
 * default; the result is clamped to the range.
 * @param {number[]} range
 */
function placementNum(v, def, range) {
  let n = NaN;
  if (typeof v === 'number') n = v;
  else if (typeof v === 'string' && v.trim() !== '') n = Number(v.trim());
  const x = Number.isFinite(n) ? n : def;
  return Math.min(range[1], Math.max(range[0], x));
}

/** One image's { x, y, size } from a stored entry, its defaults and ranges. */
function placementOf(stored, defs, ranges) {
  const s = placementObj(stored);
  return {
    x: placementNum(s.x, defs.x, ranges.x),
    y: placementNum(s.y, defs.y, ranges.y),
    size: placementNum(s.size, defs.size, ranges.size),
  };
}

/** The older staff-seal setting { dx, dy, size }; the default of markCfg.staff. */
function sealCfg() {
  const s = placementObj(paperCompany().sealCfg);
  const r = PLACEMENT_RANGES.sealCfg;
  return {
    dx: placementNum(s.dx, 0, r.dx),
    dy: placementNum(s.dy, 0, r.dy),
    size: placementNum(s.size, 8, r.size),
  };
}

/** Placement of logo, company seal and staff seal on the A4 papers. */
function markCfg() {
  const m = placementObj(paperCompany().markCfg);
  const r = PLACEMENT_RANGES.markCfg;
  const sc = sealCfg();
  return {
    logo: placementOf(m.logo, { x: 0, y: 0, size: 0 }, r.logo),
    seal: placementOf(m.seal, { x: 0, y: 0, size: 15 }, r.seal),
    staff: placementOf(m.staff, { x: sc.dx, y: sc.dy, size: sc.size }, r.staff),
  };
}

/** Placement of logo, company seal and staff seal on the A5 receipt. */
function rcCfg() {
  const m = placementObj(paperCompany().rcCfg);
  const r = PLACEMENT_RANGES.rcCfg;
  const zero = { x: 0, y: 0, size: 0 };
  return {
    logo: placementOf(m.logo, zero, r.logo),
    seal: placementOf(m.seal, zero, r.seal),
    staff: placementOf(m.staff, zero, r.staff),
  };
}

/** A length in millimetres for inline styles (values are clamped numbers). */
function mmCSS(v) {
  return (Math.round(Number(v) * 100) / 100) + 'mm';
}

/** Logo style: shifted in place; a size sets its width and lifts the style sheet's limits. */
function logoPlaceCSS(p) {
  let css = `position:relative;left:${mmCSS(p.x)};top:${mmCSS(p.y)};`;
  if (p.size > 0) css += `width:${mmCSS(p.size)};height:auto;max-width:none;max-height:none;`;
  return css;
}

/** Square size of a seal, when one is set. */
function squareCSS(size) {
  return size > 0 ? `width:${mmCSS(size)};height:${mmCSS(size)};` : '';
}

/**
 * Inline style of an image on the A4 papers: the logo and the staff seal move by
 * relative position, the company seal (centred by the style sheet) by margins.
 * @param {'logo'|'seal'|'staff'} kind
 * @param {{x:number, y:number, size:number}} p a normalised setting
 */
function markCSS(kind, p) {
  if (kind === 'logo') return logoPlaceCSS(p);
  if (kind === 'seal') return `margin-left:${mmCSS(p.x)};margin-top:${mmCSS(p.y)};` + squareCSS(p.size);
  return `position:relative;left:${mmCSS(p.x)};top:${mmCSS(p.y)};` + squareCSS(p.size);
}

/** Inline style of an image on the A5 receipt: seals move by margins and are sized only above 0. */
function rcMarkCSS(kind, p) {
  if (kind === 'logo') return logoPlaceCSS(p);
  return `margin-left:${mmCSS(p.x)};margin-top:${mmCSS(p.y)};` + squareCSS(p.size);
}

/** The logo shown: the company's own when it is a real picture, else the built-in one. */
function logoSrc() {
  const l = paperCompany().logo;
  return typeof l === 'string' && l.length > 20 ? l : LOGO_IMG;
}

function companySealSrc() {
  const s = paperCompany().sealImg;
  return typeof s === 'string' && s ? s : SEAL_IMG;
}

function staffSealSrc() {
  const s = paperCompany().staffSealImg;
  return typeof s === 'string' && s.length > 20 ? s : STAFF_SEAL_IMG;
}
