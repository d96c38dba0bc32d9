// Saving the settings form: the checks in the order the user meets them, then the
// normalised values. A refused or failed save leaves the form as typed.

/** Full-width digits, letters and dashes to their ASCII forms; blanks trimmed. */
function halfWidth(v) {
  return String(v == null ? '' : v)
    .replace(/[０-９Ａ-Ｚａ-ｚ]/g, (ch) => String.fromCharCode(ch.charCodeAt(0) - 0xfee0))
    .replace(/[－ー―‐−–—]/g, '-')
    .trim();
}

/** The check digit of a 12-digit corporate number (the 13 digits after T). */
function corpCheckDigit(twelve) {
  let sum = 0;
  for (let i = 0; i < 12; i++) {
    const d = Number(twelve[11 - i]);
    sum += d * (i % 2 === 0 ? 1 : 2);
  }
  return 9 - (sum % 9);
}

/** A registration number T + 13 digits whose first digit is the check digit of the rest. */
function regNoCheckOk(regNo) {
  const digits = regNo.slice(1);
  return corpCheckDigit(digits.slice(1)) === Number(digits[0]);
}

/** The first refusal of the typed profile, or ''. */
function settingsRefusal(v) {
  if (!v.name) return '会社名を入力してください';
  if (!v.address) return '住所を入力してください';
  if (v.email && !/^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(v.email)) return 'メールアドレスの形式が正しくありません';
  if (v.regNo && !/^T\d{13}$/.test(v.regNo)) {
    return obL('インボイス登録番号は「T＋13桁の数字」で入力してください（例：T1234567890123）',
      '发票登记号请输入"T＋13位数字"（例：T1234567890123）', 'Enter the invoice registration number as T + 13 digits (e.g. T1234567890123)',
      '인보이스 등록번호는 "T＋13자리 숫자"로 입력하세요 (예: T1234567890123)', 'Nhập số đăng ký hóa đơn dạng T + 13 chữ số (VD: T1234567890123)');
  }
  if (v.zip && !/^\d{3}-?\d{4}$/.test(v.zip)) {
    return obL('郵便番号は7桁（例：108-0099）で入力してください', '邮政编码请输入7位数字（例：108-0099）',
      'Enter the postal code as 7 digits (e.g. 108-0099)', '우편번호는 7자리(예: 108-0099)로 입력하세요', 'Nhập mã bưu chính 7 chữ số (VD: 108-0099)');
  }
  if (v.bankAccount && !/^\d{4,9}$/.test(v.bankAccount)) {
    return obL('口座番号は数字4〜9桁で入力してください', '账号请输入4〜9位数字', 'Enter the account number as 4 to 9 digits',
      '계좌번호는 숫자 4~9자리로 입력하세요', 'Nhập số tài khoản gồm 4–9 chữ số');
  }
  return '';
}

/** The list of a text area: trimmed lines, each once, or the default list when empty. */
function settingsList(text, fallback) {
  const out = [];
  const seen = new Set();
  for (const line of String(text || '').split(/\r?\n/)) {
    const t = line.trim();
    if (!t || seen.has(t)) continue;
    seen.add(t);
    out.push(t);
  }
  return out.length ? out : fallback.slice();
}

function settingsPrefix(v, fallback) {
  const p = halfWidth(v).toUpperCase().replace(/[^A-Z0-9_-]/g, '');
  return p || fallback;
}

function settingsDays(v) {
  const n = Math.round(parseNum(halfWidth(v)));
  return n >= 1 && n <= 365 ? n : 30;
}

function clampNum(v, lo, hi, fallback) {
  const n = parseNum(halfWidth(v));
  if (!Number.isFinite(n)) return fallback;
  return Math.min(hi, Math.max(lo, n));
}

const MARK_RANGES = Object.freeze({
  markCfg: { prefix: 'mk_', x: [-60, 60], y: [-50, 60], size: { logo: [0, 80], seal: [8, 30], staff: [4, 20] } },
  rcCfg: { prefix: 'rc_', x: [-50, 50], y: [-40, 40], size: { logo: [0, 60], seal: [0, 30], staff: [0, 20] } },
});

/** A mark placement from its fields, clamped; marks without fields keep what is stored. */
function readMarks(form, cfgName) {
  const r = MARK_RANGES[cfgName];
  const old = (S.company[cfgName] && typeof S.company[cfgName] === 'object') ? S.company[cfgName] : {};
  const out = Object.assign({}, old);
  for (const mark of ['logo', 'seal', 'staff']) {
    const el = (k) => form.elements.namedItem(r.prefix + mark + k);
    if (!el('X')) continue;
    const prev = old[mark] || {};
    out[mark] = {
      x: clampNum(el('X').value, r.x[0], r.x[1], prev.x || 0),
      y: clampNum(el('Y').value, r.y[0], r.y[1], prev.y || 0),
      size: clampNum(el('Size').value, r.size[mark][0], r.size[mark][1], prev.size || r.size[mark][0]),
    };
  }
  return out;
}

/** Reads the form, refuses or stores; true when the settings were saved. */
function saveSettings(form) {
  const val = (name) => {
    const el = form.elements.namedItem(name);
    return el ? String(el.value == null ? '' : el.value).trim() : '';
  };
  const typed = {};
  for (const f of PROFILE_FIELDS) typed[f] = val(f);
  for (const f of ['zip', 'regNo', 'bankAccount', 'bankCode', 'branchCode']) typed[f] = halfWidth(typed[f]);
  typed.email = halfWidth(typed.email.replace(/＠/g, '@').replace(/．/g, '.'));
  const refusal = settingsRefusal(typed);
  if (refusal) {
    toast(refusal, 'err');
    return false;
  }
  if (typed.regNo && !regNoCheckOk(typed.regNo) && !window.confirm(obL(
    'インボイス登録番号の検査数字が一致しません。番号を確認してください。このまま保存しますか？',
    '发票登记号的校验位不一致，请核对号码。仍要保存吗？', 'The check digit of the registration number does not match. Please check the number. Save anyway?',
    '등록번호의 검사 숫자가 일치하지 않습니다. 번호를 확인하세요. 그래도 저장할까요?', 'Chữ số kiểm tra của số đăng ký không khớp. Vẫn lưu?'))) {
    return false;
  }
  const c = S.company;
  Object.assign(c, typed);
  const seal = form.elements.namedItem('seal');
  c.seal = !!(seal && seal.checked);
  c.markCfg = readMarks(form, 'markCfg');
  c.rcCfg = readMarks(form, 'rcCfg');
  if (c.markCfg.staff) c.sealCfg = { size: c.markCfg.staff.size, dx: c.markCfg.staff.x, dy: c.markCfg.staff.y };
  const rounding = val('rounding');
  c.rounding = ['floor', 'round', 'ceil'].includes(rounding) ? rounding : 'floor';
  c.quoteDays = settingsDays(val('quoteDays'));
  c.dueDays = settingsDays(val('dueDays'));
  c.bankType = BANK_TYPES.includes(typed.bankType) ? typed.bankType : '普通';
  const prefix = Object.assign({}, c.noPrefix || {});
  for (const [field, key] of PREFIX_FIELDS) prefix[key] = settingsPrefix(val(field), DEFAULT_NO_PREFIX[key]);
  c.noPrefix = prefix;
  S.cats = Object.assign({}, S.cats, {
    item: settingsList(val('catsItem'), DEFAULT_ITEM_CATS),
    equip: settingsList(val('catsEquip'), DEFAULT_EQUIP_CATS),
    unit: settingsList(val('catsUnit'), DEFAULT_UNITS),
  });
  const acc = Object.assign({}, c.accounts || {});
  for (const [field, key] of JOURNAL_ACCOUNT_FIELDS) acc[key] = val(field) || DEFAULT_ACCOUNTS[key];
  c.accounts = acc;
  if (!save()) return false;
  logAct('settings', '設定を変更（会社情報・帳票既定値・カテゴリ等）');
  toast('設定を保存しました', 'ok');
  render();
  return true;
}
