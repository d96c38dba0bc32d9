// The settings screen: language, company profile, document defaults, lists, journal
// accounts, number prefixes, images, data management and the server card. The cards
// of users, passwords and backups belong to their own files.

const LANG_SELECT_LABELS = Object.freeze({ ja: '日本語', zh: '中文', en: 'English', ko: '한국어', vi: 'Tiếng Việt' });
const JOURNAL_ACCOUNT_FIELDS = Object.freeze([
  ['accAr', 'ar', '売掛金'], ['accBank', 'bank', '普通預金'], ['accSales10', 'sales10', '売上高（10%）'],
  ['accSales8', 'sales8', '売上高（8%軽減）'], ['accSales0', 'sales0', '非課税売上'],
  ['accTax10', 'tax10', '仮受消費税（10%）'], ['accTax8', 'tax8', '仮受消費税（8%軽減）'],
]);
const PREFIX_FIELDS = Object.freeze([
  ['pfxQuote', 'quote', '見積書'], ['pfxInvoice', 'invoice', '請求書'], ['pfxReceipt', 'receipt', '領収書'],
  ['pfxDelivery', 'delivery', '納品書'], ['pfxPurchase', 'purchase', '発注書'], ['pfxEquip', 'equip', '設備'],
]);
const BANK_TYPES = Object.freeze(['普通', '当座', '貯蓄']);
const ROUNDINGS = Object.freeze([['floor', '切り捨て（推奨）'], ['round', '四捨五入'], ['ceil', '切り上げ']]);

function setCard(title, hint, body, id) {
  return '<div class="card set-card"' + (id ? ' id="' + esc(id) + '"' : '') + '><div class="card-head"><h3>' + esc(title) + '</h3>' +
    (hint ? '<span class="card-hint">' + esc(hint) + '</span>' : '') + '</div>' + body + '</div>';
}

function setInput(label, name, value, attrs) {
  return '<label class="field"><span>' + esc(label) + '</span><input name="' + esc(name) + '" value="' + esc(value == null ? '' : value) + '"' +
    (attrs || '') + '></label>';
}

function setSelect(label, name, options, cur) {
  return '<label class="field"><span>' + esc(label) + '</span><select name="' + esc(name) + '">' +
    options.map(([v, l]) => '<option value="' + esc(v) + '"' + (v === cur ? ' selected' : '') + '>' + esc(l) + '</option>').join('') +
    '</select></label>';
}

function standaloneCard() {
  if (IS_SERVER) return '';
  return setCard('会社の共有データが表示されないとき', '端末内保存モード',
    '<p class="small">この画面は端末内保存モード（このブラウザの localStorage に保存）で動いています。このモードでは、サーバーPCにある会社の共有データは表示されません。</p>' +
    '<p class="small">スマホ・タブレットからは、サーバーPCの設定画面に表示される「スマホ・iPad 用URL」を開いてください。</p>' +
    '<p class="small">オンラインのお試し版は、会社のデータとは別の保存領域です。</p>');
}

function langCard() {
  return setCard('表示言語 / Language', '帳票（印刷・PDF）は日本語のままです',
    '<select id="langSelect" style="max-width:240px">' + LANG_ORDER.map((code) => '<option value="' + esc(code) + '"' +
      (code === LANG ? ' selected' : '') + '>' + esc(LANG_SELECT_LABELS[code] || code) + '</option>').join('') + '</select>');
}

/** The image row of the logo, the company seal or the staff seal. */
function imageField(kind) {
  const c = S.company;
  if (kind === 'logo') {
    return '<div class="field"><span>ロゴ画像</span><div class="img-row"><span id="logoPrev">' +
      (c.logo ? '<img src="' + esc(c.logo) + '" alt="" style="height:34px">' : '<span class="muted small">未設定（JPG / PNG・横長推奨）</span>') +
      '</span><button type="button" class="btn sm" data-act="pickLogo">画像を選択</button>' +
      (c.logo ? '<button type="button" class="btn sm" data-act="clearLogo">初期画像に戻す</button>' : '') +
      '<input type="file" id="logoFile" accept="image/*" hidden></div></div>';
  }
  if (kind === 'seal') {
    return '<div class="field"><span>社印画像</span><div class="img-row"><span id="sealPrev">' +
      (c.sealImg ? '<img src="' + esc(c.sealImg) + '" alt="" style="height:40px">' : '<span class="muted small">未設定（PNG推奨）</span>') +
      '</span><button type="button" class="btn sm" data-act="pickSeal">画像を選択</button>' +
      (c.sealImg ? '<button type="button" class="btn sm" data-act="clearSeal">初期画像に戻す</button>' : '') +
      '<input type="file" id="sealFile" accept="image/*" hidden></div></div>';
  }
  const own = !!c.staffSealImg;
  return '<div class="field"><span>担当者印章</span><div class="img-row"><span id="staffSealPrev"><img src="' +
    esc(own ? c.staffSealImg : BUILTIN_STAFF_SEAL) + '" alt="" style="height:40px"></span><span class="muted small">' +
    (own ? '登録済み（上の画像）' : '未登録のため標準の担当者印章を使います') + '</span>' +
    '<button type="button" class="btn sm" data-act="pickStaffSeal">画像を選択</button>' +
    '<button type="button" class="btn sm" data-act="clearStaffSeal">初期画像に戻す</button>' +
    '<input type="file" id="staffSealFile" accept="image/*" hidden></div></div>';
}

function profileCard() {
  const c = S.company;
  const f = (label, name, attrs) => setInput(label, name, c[name], attrs);
  return setCard('自社情報（帳票に表示されます）', '',
    '<div class="form-grid">' + f('会社名', 'name', ' required') + f('英語表記', 'enName') + f('代表者名', 'rep') + f('担当者名', 'staff') +
    f('郵便番号', 'zip') + f('住所', 'address', ' required') + f('電話番号', 'tel') +
    f('携帯番号', 'mobile', ' placeholder="080-0000-0000"') + f('メールアドレス', 'email') +
    f('インボイス登録番号', 'regNo', ' placeholder="T1234567890123"') + '</div>' +
    '<div class="muted small">インボイス登録番号：未取得の場合は空欄（請求書に表示されません）</div>' +
    imageField('logo') + imageField('seal') + imageField('staff') + markEditorsHTML() +
    '<label class="field check"><span>社印の表示</span><span><input type="checkbox" name="seal"' + (c.seal ? ' checked' : '') +
    '> 帳票に社印枠を表示する</span></label>' +
    '<div class="form-grid">' + setSelect('消費税の端数処理', 'rounding', ROUNDINGS, c.rounding || 'floor') +
    '<div class="field"><span>帳票の既定値</span><div class="two-num"><input name="quoteDays" inputmode="numeric" value="' + esc(c.quoteDays) +
    '"><input name="dueDays" inputmode="numeric" value="' + esc(c.dueDays) + '"></div>' +
    '<span class="muted small">左：見積有効期限（日）　右：支払期限（日）</span></div></div>');
}

function bankCard() {
  const c = S.company;
  const f = (label, name) => setInput(label, name, c[name]);
  return setCard('振込先（請求書・見積書に表示）', '', '<div class="form-grid">' + f('金融機関コード', 'bankCode') + f('銀行名', 'bankName') +
    f('支店名', 'bankBranch') + f('支店コード', 'branchCode') +
    setSelect('口座種別', 'bankType', BANK_TYPES.map((t) => [t, t]), c.bankType || '普通') +
    f('口座番号', 'bankAccount') + f('口座名義', 'bankHolder') + '</div>');
}

function catsCard() {
  const cats = S.cats || {};
  const area = (label, name, list) => '<label class="field"><span>' + esc(label) + '</span><textarea name="' + name + '" rows="9">' +
    esc((Array.isArray(list) ? list : []).join('\n')) + '</textarea></label>';
  return setCard('カテゴリ・単位の設定', '1行に1件（自由に追加・改名・削除）',
    '<div class="form-grid">' + area('商品カテゴリ', 'catsItem', cats.item) + area('設備カテゴリ', 'catsEquip', cats.equip) +
    area('単位（商品）', 'catsUnit', cats.unit) + '</div><div class="muted small">商品と設備のカテゴリは別々に管理されます。空欄のまま保存すると初期値に戻ります。' +
    '登録画面では一覧にない名前をそのまま入力して追加することもできます（追加分はここに反映されます）。</div>');
}

function accountsCard() {
  const acc = (S.company && S.company.accounts) || {};
  return setCard('自動仕訳の科目', '勘定科目との対応', '<div class="form-grid">' +
    JOURNAL_ACCOUNT_FIELDS.map(([field, key, label]) => '<label class="field"><span>' + esc(label) + '</span>' +
      accSelHTML(field, acc[key] || DEFAULT_ACCOUNTS[key]) + '</label>').join('') + '</div>' +
    '<div class="muted small">請求書・領収書から自動生成される仕訳の科目です。科目そのものの追加・改名は「科目設定」画面から行えます。</div>');
}

function prefixCard() {
  const p = (S.company && S.company.noPrefix) || {};
  return setCard('採番の接頭辞', '例：Q-202611-001', '<div class="form-grid">' +
    PREFIX_FIELDS.map(([field, key, label]) => setInput(label, field, p[key] || DEFAULT_NO_PREFIX[key])).join('') + '</div>');
}

function saveRow(kb) {
  const where = IS_SERVER ? 'サーバーPC の data フォルダ（orbela-data.json）' : 'この端末のブラウザ（localStorage）';
  return '<div class="form-actions set-save"><span class="muted small">保存先：' + esc(where) + '　現在 ' + num(kb) + ' KB</span>' +
    '<span class="spacer"></span><button type="button" class="btn" data-act="gotoDashboard">キャンセル</button>' +
    '<button type="submit" class="btn primary">設定を保存</button></div>';
}

function dataButton(label, act, cls) {
  return '<button type="button" class="btn' + (cls ? ' ' + cls : '') + '" data-act="' + esc(act) + '">' + esc(label) + '</button>';
}

function dataCard(diag) {
  const server = IS_SERVER;
  const hint = server ? 'データ本体・添付・バックアップは、すべてこのソフトのフォルダー内の data に保存されます。バックアップは data/backup です。'
    : 'データはこのブラウザの localStorage だけに保存されています。ブラウザからはソフトの data フォルダーに書き込めないため、バックアップを書き出して別のドライブやクラウドに保管してください。';
  const b = [];
  if (server) {
    b.push(dataButton('バックアップ（データ＋添付）を data に保存', 'saveFullBackup', 'primary'), dataButton('バックアップ（JSONのみ）を data に保存', 'saveJsonBackup'),
      dataButton('バックアップフォルダを開く', 'openBackup'), dataButton('外付け用にzipをダウンロード', 'downloadFullBackup'),
      dataButton('外付け用にJSONをダウンロード', 'exportBackup'));
  } else {
    b.push(dataButton('バックアップ（JSONのみ）を書き出す', 'exportBackup'));
  }
  b.push(dataButton('バックアップ(JSON)から復元', 'importBackup'));
  if (server) b.push(dataButton('バックアップ(zip)から復元', 'restoreFull'));
  b.push(dataButton('他の端末のデータを統合', 'pickMerge'));
  if (canUndoMerge()) b.push(dataButton('統合を取り消す', 'undoMerge'));
  if (server) b.push(dataButton('添付をファイルへ移行', 'migrateAtt'), dataButton('未使用の添付を整理', 'gcAtt'));
  b.push(dataButton('サンプル帳票を削除', 'clearDocs', 'danger'), dataButton('すべて初期化', 'resetAll', 'danger'));
  const n = (name) => num(coll(name).length);
  return setCard('データ管理', '', '<div class="hint-box">' + esc(hint) + '</div><div class="btn-row">' + b.join('') + '</div>' +
    '<input type="file" id="importFile" accept=".json,application/json" hidden>' +
    '<input type="file" id="mergeFile" accept=".json,application/json" hidden>' +
    '<input type="file" id="restoreZipFile" accept=".zip,application/zip" hidden>' +
    dataDiagHTML(diag) +
    '<div class="small">登録件数：得意先 ' + n('customers') + '　／　商品 ' + n('items') + '　／　見積 ' + n('quotes') + '　／　請求 ' +
    n('invoices') + '　／　領収 ' + n('receipts') + '　／　設備 ' + n('equipment') + '</div>' +
    '<div class="muted small">「サンプル帳票を削除」は見積・請求・領収・設備・入金の記録だけを消します（得意先・商品・自社情報は残ります）。</div>');
}

function viewSettings() {
  if (IS_SERVER) refreshSettingsInfo();
  const diag = dataDiag(); // the one JSON.stringify of the screen
  return pageHead('設定', '自社情報・帳票の既定値・データ管理', '') + standaloneCard() + langCard() +
    '<form id="settingsForm" novalidate>' + profileCard() + bankCard() + catsCard() + accountsCard() + prefixCard() + saveRow(diag.kb) + '</form>' +
    dataCard(diag) + (IS_SERVER ? serverCard() : '') + accountCard() + pwCard() + autoBackupCard();
}

function bindSettings() {
  const form = document.getElementById('settingsForm');
  if (form) form.addEventListener('submit', (ev) => { ev.preventDefault(); saveSettings(form); });
  const lang = document.getElementById('langSelect');
  if (lang) lang.addEventListener('change', () => setLang(/** @type {HTMLSelectElement} */ (lang).value));
  const bindImg = (id, kind) => {
    const el = /** @type {HTMLInputElement|null} */ (document.getElementById(id));
    if (el) el.addEventListener('change', () => { const file = el.files && el.files[0]; el.value = ''; if (file) handleImgFile(file, kind); });
  };
  bindImg('logoFile', 'logo');
  bindImg('sealFile', 'seal');
  bindImg('staffSealFile', 'staffSeal');
  const imp = /** @type {HTMLInputElement|null} */ (document.getElementById('importFile'));
  if (imp) imp.addEventListener('change', () => handleImport(imp));
  const merge = /** @type {HTMLInputElement|null} */ (document.getElementById('mergeFile'));
  if (merge) merge.addEventListener('change', () => onMergeFile(merge));
  const zip = /** @type {HTMLInputElement|null} */ (document.getElementById('restoreZipFile'));
  if (zip) zip.addEventListener('change', () => onRestoreZipFile(zip));
  drawMarkEditors();
}

Object.assign(ACTIONS, {
  pickLogo: () => clickInput('logoFile'),
  pickSeal: () => clickInput('sealFile'),
  pickStaffSeal: () => clickInput('staffSealFile'),
  importBackup: () => clickInput('importFile'),
  restoreFull: () => clickInput('restoreZipFile'),
});

function clickInput(id) {
  const el = document.getElementById(id);
  if (el) el.click();
}
