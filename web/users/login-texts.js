// Texts of the login and password-reset cards in the five interface languages.
// The cards cover the page before anyone is signed in, so they carry their own
// texts instead of waiting for the page translation. One table per kind, keyed like
// the language layer's tables, so that layer can take them over as they are.

const LOGIN_TEXTS = Object.freeze({
  ja: {
    sub: 'ログインしてください', user: 'ユーザー名', pass: 'パスワード', btn: 'ログイン',
    forgot: 'パスワードを忘れた方', hint: ['初期管理者は「admin」です', 'パスワードは管理者から配布されます'],
    logoutTitle: '（ログアウト）',
    rsTitle: 'パスワード再設定', rsSub: '再設定コードを入力してください', rsCode: '再設定コード',
    rsUser: 'ユーザー', rsPass: '新しいパスワード', rsPass2: '新しいパスワード（確認）',
    rsBtn: '再設定する', rsCancel: 'ログイン画面に戻る',
  },
  zh: {
    sub: '请登录', user: '用户名', pass: '密码', btn: '登录',
    forgot: '忘记密码', hint: ['初始管理员为「admin」', '密码由管理员发放'],
    logoutTitle: '（退出登录）',
    rsTitle: '重置密码', rsSub: '请输入重置码', rsCode: '重置码',
    rsUser: '用户', rsPass: '新密码', rsPass2: '新密码（确认）',
    rsBtn: '重置', rsCancel: '返回登录',
  },
  en: {
    sub: 'Please sign in', user: 'Username', pass: 'Password', btn: 'Sign in',
    forgot: 'Forgot password?', hint: ['The initial administrator is "admin"', 'Passwords are issued by the administrator'],
    logoutTitle: ' (sign out)',
    rsTitle: 'Reset password', rsSub: 'Enter the reset code', rsCode: 'Reset code',
    rsUser: 'User', rsPass: 'New password', rsPass2: 'New password (confirm)',
    rsBtn: 'Reset', rsCancel: 'Back to sign in',
  },
  ko: {
    sub: '로그인해 주세요', user: '사용자 이름', pass: '비밀번호', btn: '로그인',
    forgot: '비밀번호를 잊으셨나요?', hint: ['초기 관리자는 「admin」입니다', '비밀번호는 관리자가 발급합니다'],
    logoutTitle: ' (로그아웃)',
    rsTitle: '비밀번호 재설정', rsSub: '재설정 코드를 입력해 주세요', rsCode: '재설정 코드',
    rsUser: '사용자', rsPass: '새 비밀번호', rsPass2: '새 비밀번호(확인)',
    rsBtn: '재설정', rsCancel: '로그인 화면으로 돌아가기',
  },
  vi: {
    sub: 'Vui lòng đăng nhập', user: 'Tên người dùng', pass: 'Mật khẩu', btn: 'Đăng nhập',
    forgot: 'Quên mật khẩu?', hint: ['Quản trị viên ban đầu là "admin"', 'Mật khẩu do quản trị viên cấp'],
    logoutTitle: ' (đăng xuất)',
    rsTitle: 'Đặt lại mật khẩu', rsSub: 'Nhập mã đặt lại', rsCode: 'Mã đặt lại',
    rsUser: 'Người dùng', rsPass: 'Mật khẩu mới', rsPass2: 'Mật khẩu mới (xác nhận)',
    rsBtn: 'Đặt lại', rsCancel: 'Quay lại đăng nhập',
  },
});

/** The cards' error lines: exact Japanese message → its translations. */
const LOGIN_MSG_I18N = Object.freeze({
  'ユーザー名を入力してください': {
    zh: '请输入用户名', en: 'Please enter a username',
    ko: '사용자 이름을 입력해 주세요', vi: 'Vui lòng nhập tên người dùng',
  },
  'ユーザー名またはパスワードが違います': {
    zh: '用户名或密码错误', en: 'Incorrect username or password',
    ko: '사용자 이름 또는 비밀번호가 올바르지 않습니다', vi: 'Tên người dùng hoặc mật khẩu không đúng',
  },
  'コードを入力してください': {
    zh: '请输入重置码', en: 'Please enter the code',
    ko: '코드를 입력해 주세요', vi: 'Vui lòng nhập mã',
  },
  '再設定コードが違います': {
    zh: '重置码错误', en: 'Incorrect reset code',
    ko: '재설정 코드가 올바르지 않습니다', vi: 'Mã đặt lại không đúng',
  },
  'ユーザーが見つかりません': {
    zh: '找不到该用户', en: 'User not found',
    ko: '사용자를 찾을 수 없습니다', vi: 'Không tìm thấy người dùng',
  },
  '6文字以上にしてください': {
    zh: '请至少输入6个字符', en: 'Use at least 6 characters',
    ko: '6자 이상으로 입력해 주세요', vi: 'Vui lòng dùng ít nhất 6 ký tự',
  },
  '確認用パスワードが一致しません': {
    zh: '两次输入的密码不一致', en: 'The passwords do not match',
    ko: '확인용 비밀번호가 일치하지 않습니다', vi: 'Mật khẩu xác nhận không khớp',
  },
});

/** The interface language when the cards know it; Japanese otherwise. */
function loginLang() {
  return Object.prototype.hasOwnProperty.call(LOGIN_TEXTS, LANG) ? LANG : 'ja';
}

/** The card texts of the current language. */
function loginTexts() {
  return LOGIN_TEXTS[loginLang()];
}

/** An error line of the cards in the current language. */
function loginMsg(ja) {
  const t = LOGIN_MSG_I18N[ja];
  return (t && t[loginLang()]) || toastText(ja);
}
