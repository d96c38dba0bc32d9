// The page's own fonts. Served by the host, the page links the host's font
// stylesheet (same origin, nothing fetched from elsewhere); opened on its own it
// draws with the device's fonts. The stylesheet splits each face by unicode range,
// so a device downloads only the pieces its text needs, when that text is laid out.

// Longest wait for a paper's fonts before it is drawn or printed anyway.
const FONT_WAIT_MS = 4000;

/**
 * Links the host's Japanese font stylesheet, and the one of the interface language
 * when it has one, each once; nothing in standalone mode. Call again after a
 * change of language.
 */
function linkWebFonts() {
  if (!IS_SERVER) return;
  const sheets = OB_CONFIG.fontCss || {};
  const lang = typeof LANG === 'string' ? LANG : 'ja';
  for (const code of lang === 'ja' ? ['ja'] : ['ja', lang]) {
    const id = code === 'ja' ? 'webFonts' : 'webFonts-' + code;
    if (!sheets[code] || document.getElementById(id)) continue;
    const link = document.createElement('link');
    link.id = id;
    link.rel = 'stylesheet';
    link.href = obAuthUrl(sheets[code]);
    document.head.appendChild(link);
  }
}

/**
 * Resolves once the fonts of the laid-out text have loaded (or failed), at most
 * FONT_WAIT_MS later: a paper drawn or printed before that would show the
 * device's fallback glyphs, or empty boxes on a device without Japanese fonts.
 * @param {HTMLElement|null} [el] laid out first, so that its pieces are requested
 */
function fontsSettled(el) {
  const fonts = typeof document !== 'undefined' && document.fonts;
  if (!fonts) return Promise.resolve();
  if (el) void el.offsetHeight;
  const link = /** @type {HTMLLinkElement|null} */ (document.getElementById('webFonts'));
  // Until the stylesheet itself has arrived, no face is known to be pending.
  const sheet = link && !link.sheet
    ? new Promise((r) => { link.addEventListener('load', r, { once: true }); link.addEventListener('error', r, { once: true }); })
    : Promise.resolve();
  let timer;
  const cap = new Promise((r) => { timer = setTimeout(r, FONT_WAIT_MS); });
  const ready = sheet.then(() => { if (el) void el.offsetHeight; return fonts.ready; });
  return Promise.race([ready, cap]).then(() => clearTimeout(timer));
}
