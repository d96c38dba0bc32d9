// The top bar's brand and date chip, drawn from the data document
// when there is one and from the built-ins before.

/** Today as 2026/04/01（水）. */
function todayChipText() {
  const t = today();
  const d = dateAtNoon(t);
  return dsp(t) + (d ? '（' + WEEKDAYS_JA[d.getDay()] + '）' : '');
}

/** Fills the top bar's logo, version pill and date chip. */
function paintFrame() {
  const logo = /** @type {HTMLImageElement|null} */ (document.getElementById('brandLogo'));
  if (logo) logo.src = (S && S.company && S.company.logo) || BUILTIN_LOGO;
  const ver = document.getElementById('brandVer');
  if (ver) ver.textContent = 'v' + APP_VER;
  const chip = document.getElementById('chipToday');
  if (chip) chip.textContent = todayChipText();
}

/** Links the configured web-font stylesheet; without it the local Japanese fonts serve. */
function linkWebFonts() {
  if (!OB_CONFIG.fontCssUrl || document.getElementById('webFonts')) return;
  const link = document.createElement('link');
  link.id = 'webFonts';
  link.rel = 'stylesheet';
  link.href = OB_CONFIG.fontCssUrl;
  document.head.appendChild(link);
}
