// Starting the page: load the data document, fill the frame, restore the session,
// draw the first screen and start watching the connection.

const PENDING_OFFER_MS = 600;

/** Brand picture and page icon from the company logo (the built-in one when empty). */
function paintBrand() {
  const src = (S.company && S.company.logo) || BUILTIN_LOGO;
  const logo = /** @type {HTMLImageElement|null} */ (document.getElementById('brandLogo'));
  if (logo) logo.src = src;
  const pageIcon = /** @type {HTMLLinkElement|null} */ (document.getElementById('pageIcon'));
  if (pageIcon) pageIcon.href = src;
  const validate = pageFn('validateBrandImages');
  if (validate) validate();
}

/** Enter in the login card: from the user name to the password, and from there signs in. */
function bindLoginKeys() {
  const user = document.getElementById('lgUser');
  const pass = document.getElementById('lgPass');
  if (user && pass) user.addEventListener('keydown', (e) => { if (e.key === 'Enter') { e.preventDefault(); pass.focus(); } });
  if (pass) {
    pass.addEventListener('keydown', (e) => {
      const login = pageFn('doLogin');
      if (e.key === 'Enter' && login) { e.preventDefault(); login(); }
    });
  }
}

/** Leaving the page while a document editor is open asks first. */
function guardOpenEditor() {
  window.addEventListener('beforeunload', (e) => {
    if (!EDIT) return;
    e.preventDefault();
    e.returnValue = '';
  });
}

function showBootError(err) {
  const content = document.getElementById('content');
  if (!content) return;
  const msg = err && err.message ? err.message : String(err);
  content.innerHTML = '<div class="card boot-err">' +
    esc(obL('起動中にエラーが発生しました：', '启动时发生错误：', 'Error while starting: ')) + esc(msg) + '<br>' +
    esc(obL('ブラウザのデータを初期化するには、設定→すべて初期化をお試しください。', '如需初始化浏览器数据，请尝试 设置→全部初始化。',
      'To reset browser data, try Settings → Reset all.')) + '</div>';
}

/** The boot sequence; the page's last script calls it. */
function boot() {
  try {
    bindShell();
    linkWebFonts();
    snapshotStatic();
    try {
      S = loadData();
    } catch (e) {
      const message = e && e.message ? e.message : String(e);
      // A damaged data file is not a lost connection: retrying would loop for ever.
      if (e instanceof DataDocumentError) showDataError(message);
      else showConnError(message);
      return;
    }
    // In server mode loading set the base to the host's own (unmigrated) copy.
    if (!IS_SERVER || !SERVER_BASE) SERVER_BASE = obClone(S);
    // After the base copy: a figure the host holds out of date goes out with the next save.
    settleDerived(false);
    langAtBoot(S.meta && S.meta.lang);
    paintBrand();
    if (!S.company.rounding) S.company.rounding = 'floor';
    paintFrame();
    document.getElementById('btnHelp').addEventListener('click', () => openHelp());
    document.getElementById('btnSettingsTop').addEventListener('click', () => go('settings'));
    if (!S.meta || typeof S.meta !== 'object') S.meta = {};
    if (!S.meta.updatedAt) S.meta.updatedAt = nowStamp();
    const restore = pageFn('restoreSession');
    if (restore) restore();
    bindLoginKeys();
    const user = signedInUser();
    if (user === null) {
      const showLogin = pageFn('showLogin');
      if (showLogin) showLogin();
    }
    render();
    applyLang();
    updateLangBtn();
    startHealthWatch();
    if (user !== null) setTimeout(offerPendingAtBoot, PENDING_OFFER_MS);
    guardOpenEditor();
  } catch (e) {
    showBootError(e);
  }
}
