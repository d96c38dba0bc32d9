// Watching the connection to the host: the health check, the offline bar, and the
// connection-lost screen that replaces the page when boot cannot load the document.

const HEALTH_FIRST_MS = 3000;
const HEALTH_EVERY_MS = 30000;
const HEALTH_VISIBLE_MS = 700;
const HEALTH_ONLINE_MS = 900;
const FETCH_TIMEOUT_MS = 6000;
const RECONNECT_SECONDS = 5;

/** @type {any} */ var CONN_RETRY_T = 0;
/** @type {any} */ var HEALTH_T = 0;
var HEALTH_BUSY = false;
var OFFLINE_STATE = false;

/** GET of a JSON route with the token and without cache; rejects on a status outside 2xx. */
async function fetchJSON(url, timeoutMs) {
  const r = await obFetch('GET', obAuthUrl(url), undefined, '', timeoutMs || FETCH_TIMEOUT_MS);
  if (r.status < 200 || r.status > 299) throw new Error('HTTP ' + r.status);
  return r.json();
}

/** The host's name for the version the last fetchLoad read ('' when it named none). */
var LOAD_REVISION = '';

/** The host's stored document, parsed (not migrated); null when it has none. */
async function fetchLoad() {
  const r = await obFetch('GET', obAuthUrl(withT('/api/load')), undefined, '', 0);
  if (r.status === 204) {
    LOAD_REVISION = '';
    return null;
  }
  if (r.status < 200 || r.status > 299) throw new Error('HTTP ' + r.status);
  const doc = await r.json();
  LOAD_REVISION = r.headers.get(REVISION_HEADER) || '';
  return doc;
}

/** Shows or removes the offline bar. */
function setOffline(on) {
  if (OFFLINE_STATE === !!on) return;
  OFFLINE_STATE = !!on;
  const bar = document.getElementById('obOffBar');
  if (!on) {
    if (bar) bar.remove();
    return;
  }
  if (bar) return;
  const el = document.createElement('div');
  el.id = 'obOffBar';
  el.className = 'ob-offline-bar';
  el.innerHTML = '<span>' + esc(obL('サーバー未接続：変更はこの端末に一時保存されます', '服务器未连接：修改会临时保存在本机',
    'Server offline: changes are saved temporarily on this device')) + '</span>' +
    '<button type="button" id="obOffRetry">' + esc(obL('再接続', '重新连接', 'Reconnect')) + '</button>';
  el.querySelector('#obOffRetry').addEventListener('click', () => checkHealthNow());
  document.body.appendChild(el);
}

/** One health check: online → resend what is pending; offline → the bar. */
function checkHealthNow() {
  if (!IS_SERVER || HEALTH_BUSY) return Promise.resolve();
  HEALTH_BUSY = true;
  return fetchJSON(withT('/api/health'), FETCH_TIMEOUT_MS).then(
    (h) => {
      HEALTH_BUSY = false;
      noteServerVersion(h && h.version);
      setOffline(false);
      return autoResendPending(false);
    },
    () => {
      HEALTH_BUSY = false;
      setOffline(true);
    });
}

/** The health watch: soon after boot, then periodically while visible, and on return. */
function startHealthWatch() {
  if (!IS_SERVER) return;
  setTimeout(checkHealthNow, HEALTH_FIRST_MS);
  HEALTH_T = setInterval(() => { if (!document.hidden) checkHealthNow(); }, HEALTH_EVERY_MS);
  document.addEventListener('visibilitychange', () => {
    if (!document.hidden) setTimeout(checkHealthNow, HEALTH_VISIBLE_MS);
  });
  window.addEventListener('online', () => setTimeout(checkHealthNow, HEALTH_ONLINE_MS));
}

function countdownText(n) {
  return obL(n + '秒後に自動で再試行します', n + ' 秒后自动重试', 'Retrying automatically in ' + n + ' seconds');
}

function reconnectingText() {
  return obL('再接続しています…', '正在重新连接…', 'Reconnecting…');
}

function connErrorHTML(message) {
  const t = (ja, zh, en) => esc(obL(ja, zh, en));
  return '<div class="conn-card"><h2>' + t('サーバーPCに接続できません', '无法连接服务器电脑', 'Cannot connect to the server PC') + '</h2>' +
    '<p>' + t('会社のデータはサーバーPC（ORBELA.exe）に保存されています。この端末からサーバーPCに届いていないため、データを表示できません。',
      '公司数据保存在服务器电脑（ORBELA.exe）。本设备无法连接到服务器电脑，因此无法显示数据。',
      'Company data is stored on the server PC (ORBELA.exe). This device cannot reach it, so data cannot be shown.') +
    '<br><b>' + t('データは消えていません。', '数据没有丢失。', 'Your data has not been lost.') + '</b>' + (LANG === 'en' ? ' ' : '') +
    t('接続が戻ると自動で表示されます。', '连接恢复后会自动显示。', 'It will appear automatically when the connection returns.') + '</p>' +
    '<div class="hint-box">' + t('開いているURL：', '当前打开的URL：', 'Open URL: ') + '<b>' + esc(location.href) + '</b><br>' +
    t('確認してください：', '请确认：', 'Please check:') + '<br>' +
    t('・スマホ／iPad がサーバーPCと同じWi-Fiにつながっているか', '・手机/iPad 是否和服务器电脑连在同一个 Wi-Fi', '• Phone/iPad is on the same Wi-Fi as the server PC') + '<br>' +
    t('・サーバーPCで ORBELA.exe が起動しているか', '・服务器电脑上的 ORBELA.exe 是否已启动', '• ORBELA.exe is running on the server PC') + '<br>' +
    t('・PCのIPアドレスやポートが変わっていないか（PC側の設定画面に最新URLが出ます）', '・电脑 IP 地址或端口是否变化（服务器设置页会显示最新 URL）',
      '• The PC IP address or port has not changed (Settings shows the latest URL)') + '<br>' +
    t('・Windowsファイアウォールで ORBELA.exe を許可したか', '・Windows 防火墙是否已允许 ORBELA.exe', '• Windows Firewall allows ORBELA.exe') + '</div>' +
    (message ? '<div class="err-box">' + t('詳細：', '详情：', 'Details: ') + esc(message) + '</div>' : '') +
    '<div><button type="button" class="btn primary" id="crRetry">' + t('今すぐ再試行', '立即重试', 'Retry now') + '</button>' +
    '<span class="conn-count" id="crCount">' + esc(countdownText(RECONNECT_SECONDS)) + '</span></div></div>';
}

/** The connection-lost screen (boot could not load the document); retries by itself. */
function showConnError(message) {
  if (!IS_SERVER || document.getElementById('connRoot')) return;
  const root = document.createElement('div');
  root.id = 'connRoot';
  root.className = 'conn-root';
  root.innerHTML = connErrorHTML(message);
  document.body.appendChild(root);
  root.querySelector('#crRetry').addEventListener('click', () => tryReconnect());
  scheduleReconnect();
}

function setCountText(text) {
  const el = document.getElementById('crCount');
  if (el) el.textContent = text;
}

/** The countdown to the next automatic attempt. */
function scheduleReconnect() {
  clearInterval(CONN_RETRY_T);
  let left = RECONNECT_SECONDS;
  CONN_RETRY_T = setInterval(() => {
    left--;
    if (left > 0) {
      setCountText(countdownText(left));
      return;
    }
    clearInterval(CONN_RETRY_T);
    setCountText(reconnectingText());
    tryReconnect();
  }, 1000);
}

/** One attempt: the host answers → reload the page; otherwise count down again. */
function tryReconnect() {
  clearInterval(CONN_RETRY_T);
  setCountText(reconnectingText());
  return fetchJSON(withT('/api/health'), FETCH_TIMEOUT_MS).then(() => location.reload(), () => scheduleReconnect());
}
