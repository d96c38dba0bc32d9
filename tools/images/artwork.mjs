// The artwork of the three built-in images, drawn as SVG from strokes: the logo
// (560×340), the company seal (240×240) and the staff seal (260×260). Our own
// artwork for this fictitious company. tools/make-images.mjs turns them into the PNG
// data URLs that the page carries (web/core/images.js).

/** Stroke glyphs in a 60×80 box (letters of the word mark, seal characters). */
const OB_GLYPHS = {
  O: 'M30 4C52 4 56 24 56 40S52 76 30 76 4 56 4 40 8 4 30 4Z',
  R: 'M6 78V4H32C56 4 56 42 32 42H6M30 42L56 78',
  B: 'M6 4V76H34C58 76 58 40 32 40H6M6 4H30C52 4 52 40 30 40',
  E: 'M52 4H6V76H52M6 40H44',
  L: 'M6 2V76H52',
  A: 'M4 78L30 2 56 78M14 52H46',
};

/** An SVG picture of the size. */
function obSvgUrl(w, h, body) {
  const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}">${body}</svg>`;
  return { w, h, svg };
}

/** The word mark ORBELA as stroked paths at (x, y), scaled. */
function obWordmark(x, y, scale, color, width) {
  return 'ORBELA'.split('').map((ch, i) =>
    `<path d="${OB_GLYPHS[ch]}" transform="translate(${x + i * 72 * scale} ${y}) scale(${scale})" ` +
    `fill="none" stroke="${color}" stroke-width="${width / scale}" stroke-linejoin="round" stroke-linecap="round"/>`
  ).join('');
}

/** The orbit mark: a planet with a tilted ring and a small moon. */
function obOrbit(cx, cy, r, planet, ring, ringWidth) {
  return `<circle cx="${cx}" cy="${cy}" r="${r}" fill="${planet}"/>` +
    `<ellipse cx="${cx}" cy="${cy}" rx="${r * 2.1}" ry="${r * 0.6}" fill="none" stroke="${ring}" ` +
    `stroke-width="${ringWidth}" transform="rotate(-18 ${cx} ${cy})"/>` +
    `<circle cx="${cx + r * 1.95}" cy="${cy - r * 0.95}" r="${r * 0.16}" fill="${ring}"/>`;
}

export const LOGO = obSvgUrl(560, 340,
  obOrbit(280, 112, 56, '#18527f', '#3aa0d8', 11) +
  `<circle cx="262" cy="96" r="14" fill="#ffffff" opacity="0.35"/>` +
  obWordmark(70, 200, 1, '#18527f', 14) +
  `<rect x="70" y="300" width="420" height="4" rx="2" fill="#3aa0d8"/>` +
  `<text x="280" y="332" text-anchor="middle" font-family="Arial, Helvetica, sans-serif" ` +
  `font-size="20" font-weight="700" letter-spacing="7" fill="#5b7183">CO., LTD.</text>`);

const OB_SEAL_RED = '#d0262d';

export const SEAL = obSvgUrl(240, 240,
  `<rect x="8" y="8" width="224" height="224" rx="10" fill="none" stroke="${OB_SEAL_RED}" stroke-width="10"/>` +
  `<rect x="22" y="22" width="196" height="196" rx="4" fill="none" stroke="${OB_SEAL_RED}" stroke-width="3"/>` +
  obWordmark(34, 38, 0.42, OB_SEAL_RED, 7) +
  obOrbit(120, 116, 22, OB_SEAL_RED, OB_SEAL_RED, 6) +
  // 印, drawn in a 100×100 box
  `<g transform="translate(85 150) scale(0.7)" fill="none" stroke="${OB_SEAL_RED}" stroke-width="12" ` +
  `stroke-linecap="square" stroke-linejoin="miter">` +
  `<path d="M40 6L12 20M12 20V94H44M12 56H38M56 12H88V68L78 78M56 12V100"/></g>`);

export const STAFF_SEAL = obSvgUrl(260, 260,
  `<circle cx="130" cy="130" r="118" fill="none" stroke="${OB_SEAL_RED}" stroke-width="10"/>` +
  `<g transform="translate(130 130) scale(0.88) translate(-130 -130)" fill="none" stroke="${OB_SEAL_RED}" ` +
  `stroke-width="13" stroke-linecap="square" stroke-linejoin="miter">` +
  // 白
  `<path d="M126 22L112 40M88 44V114M88 44H172V114M88 79H172M88 112H172"/>` +
  // 石
  `<path d="M76 148H184M124 148C112 186 98 208 74 230M108 184V232M108 184H170V232M108 230H170"/></g>`);
