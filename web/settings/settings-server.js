// The server card: where the data lives, the LAN addresses with their QR code, the
// connection test, folder opening and the auto-start switch.

const CONN_TEST_MS = 8000;

/** /api/info as of this drawing of the screen; the start-up copy when the call fails. @type {any} */
var SETTINGS_INFO = null;

function refreshSettingsInfo() {
  const fresh = FILE_API ? FILE_API.info() : null;
  SETTINGS_INFO = fresh || SETTINGS_INFO || SERVER_INFO || {};
}

function settingsInfo() {
  if (!SETTINGS_INFO) refreshSettingsInfo();
  return SETTINGS_INFO || {};
}

/** The LAN addresses with the token appended. */
function lanUrls() {
  const lan = settingsInfo().lan;
  return Array.isArray(lan) ? lan.map((u) => obAuthUrl(String(u))) : [];
}

function updatedText() {
  const at = S && S.meta && S.meta.updatedAt;
  const d = at ? new Date(at) : null;
  return d && !Number.isNaN(d.getTime()) ? d.toLocaleString('ja-JP') : '—';
}

function attSummary() {
  const r = FILE_API.attList();
  if (!r || !Array.isArray(r.files)) return '';
  let bytes = Number(r.bytes);
  if (!Number.isFinite(bytes)) bytes = r.files.reduce((s, f) => s + (Number(f && f.size) || 0), 0);
  return '（' + num(r.files.length) + ' 件・' + sizeText(bytes) + '）';
}

function autoStartHTML(info) {
  if (!info.autoStartSupported) return '';
  const on = !!info.autostart;
  return '<div class="set-line">Windows起動時の自動起動：<b id="autoStartState" class="' + (on ? 'text-green' : 'text-red') + '">' + (on ? 'ON' : 'OFF') +
    '</b> <button type="button" class="btn sm" id="autoStartBtn" data-act="toggleAutoStart">' + (on ? 'OFFにする' : 'ONにする') + '</button></div>' +
    '<div class="muted small">ONにすると、PCを再起動しても ORBELA.exe が自動で立ち上がります（スマホから繋がらない事故を防ぐ）。このPCはスリープしません（画面は消灯できます）。</div>';
}

function serverCard() {
  const info = settingsInfo();
  const urls = lanUrls();
  const lanHTML = urls.length
    ? '<div class="set-line strong">スマホ・iPad 用URL（同じWi-Fiで開く）：</div>' + urls.map((u) => '<div class="lan-row"><code>' + esc(u) +
      '</code> <button type="button" class="btn sm" data-act="copyLan" data-url="' + esc(u) + '">コピー</button></div>').join('') +
      '<div id="obQr" class="qr-box"></div><div class="muted small">上のQRコードをスマホのカメラで読み取ると、そのまま開けます</div>' +
      '<div class="muted small">スマホ側にデータは保存されません（すべてこのPCに保存）。PCのIPが変わるとURLも変わります。届かないときは、この画面（PC側）の最新URL／QRを使ってください。</div>'
    : '<div class="text-red small">LAN公開ポートを開けられませんでした（8080〜8099が使用中かも）。PC側の設定を確認してください。</div>';
  return '<div class="card set-card" id="serverCard"><div class="card-head"><h3>サーバー保存・接続</h3><span class="card-hint">v' +
    esc(info.version || '1.14') + '　データはこのPCだけに保存</span></div><div class="hint-box">保存先：' + esc(info.dataFile || 'data/orbela-data.json') +
    '<br>添付ファイル：' + esc(info.attDir || 'data/attachments') + esc(attSummary()) + '<br>バックアップ：' + esc(info.bakDir || 'data/backup') +
    '<br>最終更新：' + esc(updatedText()) + '　／　LANポート：' + esc(info.lanPort || '—') + '</div>' + lanHTML +
    '<div class="set-line strong">接続診断</div><div id="connTestOut" class="small">この端末からサーバーへの通信を確認できます。</div>' +
    '<div class="btn-row"><button type="button" class="btn" data-act="connTest">接続テスト</button>' +
    '<button type="button" class="btn" data-act="openData">data フォルダを開く</button>' +
    '<button type="button" class="btn" data-act="openBackup">バックアップフォルダを開く</button>' +
    '<button type="button" class="btn" data-act="reloadServer">サーバーから再読込</button></div>' + autoStartHTML(info) + '</div>';
}

/** Draws the QR code of the first LAN address (with the token) into the box. */
function drawServerQR() {
  const box = document.getElementById('obQr');
  if (!box || !IS_SERVER || typeof qrcode !== 'function') return;
  const first = lanUrls()[0];
  if (!first) return;
  try {
    const qr = qrcode(0, 'M');
    qr.addData(first.replace(/\/$/, ''));
    qr.make();
    box.innerHTML = qr.createImgTag(4, 8, 'スマホ用URL');
  } catch {
    box.textContent = 'QRコードを表示できませんでした';
  }
}

async function connTest() {
  const out = document.getElementById('connTestOut');
  if (!out) return;
  out.textContent = '確認中…';
  const started = Date.now();
  try {
    const r = await obFetchJson('GET', withT('/api/health'), null, '', CONN_TEST_MS);
    const ms = Date.now() - started;
    out.innerHTML = '<span class="text-green strong">接続OK</span>（' + ms + 'ms）　データ ' + esc(sizeText(r && r.dataSize)) +
      '　添付 ' + num((r && r.attCount) || 0) + '件';
  } catch (e) {
    out.innerHTML = '<span class="text-red strong">接続できません</span> ' + esc((e && e.message) || '通信エラー') +
      '<br>同じWi-Fi・ORBELA.exeの起動・ファイアウォールの許可を確認してください。';
  }
}

async function toggleAutoStart() {
  const info = FILE_API ? FILE_API.info() : null;
  if (!FILE_API || !FILE_API.autostart || !info || !info.autoStartSupported) {
    toast('この機能はWindows版サーバーでのみ使えます', 'err');
    return;
  }
  try {
    const r = await FILE_API.autostart(!info.autostart);
    if (!r || !r.ok) throw new Error('failed');
    const on = !!r.enabled;
    SETTINGS_INFO = Object.assign({}, settingsInfo(), { autostart: on });
    const state = document.getElementById('autoStartState');
    if (state) {
      state.textContent = on ? 'ON' : 'OFF';
      state.className = on ? 'text-green' : 'text-red';
    }
    const btn = document.getElementById('autoStartBtn');
    if (btn) btn.textContent = on ? 'OFFにする' : 'ONにする';
    toast('Windows起動時の自動起動を' + (on ? 'ON' : 'OFF') + 'にしました', 'ok');
  } catch {
    toast('設定を変更できませんでした', 'err');
  }
}

function copyLan(url) {
  const text = String(url || '');
  if (!navigator.clipboard || !navigator.clipboard.writeText) {
    toast(text);
    return;
  }
  navigator.clipboard.writeText(text).then(() => toast('コピーしました：' + text, 'ok'), () => toast(text));
}

Object.assign(ACTIONS, {
  connTest: () => connTest(),
  toggleAutoStart: () => toggleAutoStart(),
  copyLan: (id, val, el) => copyLan(el && el.getAttribute('data-url')),
});
