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
  if (ver) {
    ver.textContent = 'v' + APP_VER;
    ver.title = versionTitle(SERVER_VER);
  }
  const chip = document.getElementById('chipToday');
  if (chip) chip.textContent = todayChipText();
}

/** The host's version from its last health check, or ''. */
var SERVER_VER = '';

/**
 * The pill shows the page's version; the host that serves it has a version of its
 * own, which may differ. The pill's tooltip says which is which.
 */
function versionTitle(serverVer) {
  return obL('画面', '界面', 'Page', '화면', 'Giao diện') + ' v' + APP_VER +
    (serverVer ? ' / ' + obL('サーバー', '服务器', 'Server', '서버', 'Máy chủ') + ' v' + serverVer : '');
}

/** Writes the pill's tooltip in the interface language. */
function paintVersionTitle() {
  const ver = document.getElementById('brandVer');
  if (ver) ver.title = versionTitle(SERVER_VER);
}

/** Adds the host's version (from its health check) to the pill's tooltip. */
function noteServerVersion(serverVer) {
  if (typeof serverVer !== 'string' || !serverVer) return;
  SERVER_VER = serverVer;
  paintVersionTitle();
}
