// Texts of the account, password and sign-in screens and dialogs. The two cards of
// the sign-in page have their own per-language texts (login-texts.js).
// Rows: [ja, zh, en, ko, vi].

i18nRows([
  ['アカウントと権限', '账户与权限', 'Accounts and permissions', '계정과 권한', 'Tài khoản và quyền'],
  ['管理者のみ設定できます', '仅管理员可设置', 'Administrators only', '관리자만 설정할 수 있습니다', 'Chỉ quản trị viên thiết lập'],
  ['ログイン中', '登录中', 'Signed in', '로그인 중', 'Đang đăng nhập'],
  ['ログイン中：', '当前登录：', 'Signed in: ', '로그인 중: ', 'Đang đăng nhập: '],
  ['ユーザーを追加', '添加用户', 'Add user', '사용자 추가', 'Thêm người dùng'],
  ['ユーザーの追加', '添加用户', 'Add user', '사용자 추가', 'Thêm người dùng'],
  ['ユーザーの削除', '删除用户', 'Delete user', '사용자 삭제', 'Xóa người dùng'],
  ['ユーザー名', '用户名', 'User name', '사용자 이름', 'Tên người dùng'],
  ['ユーザー名（ログインID）', '用户名（登录ID）', 'User name (login ID)', '사용자 이름(로그인 ID)', 'Tên người dùng (ID đăng nhập)'],
  ['ユーザー', '用户', 'User', '사용자', 'Người dùng'],
  ['役割', '角色', 'Role', '역할', 'Vai trò'],
  ['管理者', '管理员', 'Administrator', '관리자', 'Quản trị viên'],
  ['一般', '一般', 'User', '일반', 'Thường'],
  ['利用できるメニュー', '可用菜单', 'Menus allowed', '사용 가능한 메뉴', 'Menu được dùng'],
  ['チェックを外すと、そのメニューは非表示になり開けません（管理者の「設定」は常に有効）。', '取消勾选后，该菜单将隐藏且无法打开（管理员的「设置」始终有效）。', 'Untick a menu to hide it and block it (an administrator always keeps Settings).', '체크를 해제하면 그 메뉴는 숨겨지고 열 수 없습니다(관리자의 「설정」은 항상 유효).', 'Bỏ chọn để ẩn và chặn menu đó (quản trị viên luôn giữ Cài đặt).'],
  ['メニュー単位でオン／オフできます。権限を外したメニューは非表示になり、URLから直接開いても表示されません。', '可按菜单开关。取消权限的菜单将被隐藏，即使通过URL直接打开也不会显示。', 'Each menu can be switched on or off. A menu without permission is hidden and does not open from its URL either.', '메뉴 단위로 켜고 끌 수 있습니다. 권한을 해제한 메뉴는 숨겨지며 URL로 직접 열어도 표시되지 않습니다.', 'Có thể bật/tắt từng menu. Menu bị gỡ quyền sẽ ẩn và không mở được kể cả qua URL.'],
  ['パスワード', '密码', 'Password', '비밀번호', 'Mật khẩu'],
  ['パスワード変更', '修改密码', 'Change password', '비밀번호 변경', 'Đổi mật khẩu'],
  ['パスワードを変更', '修改密码', 'Change password', '비밀번호 변경', 'Đổi mật khẩu'],
  ['現在のパスワード', '当前密码', 'Current password', '현재 비밀번호', 'Mật khẩu hiện tại'],
  ['新しいパスワード', '新密码', 'New password', '새 비밀번호', 'Mật khẩu mới'],
  ['新しいパスワード（確認）', '新密码（确认）', 'New password (again)', '새 비밀번호(확인)', 'Mật khẩu mới (nhập lại)'],
  ['（変更する場合のみ入力）', '（仅在修改时填写）', '(only to change it)', '(변경할 때만 입력)', '(chỉ nhập khi muốn đổi)'],
  ['空欄なら変更なし', '留空则不修改', 'Leave empty to keep', '비워 두면 변경 없음', 'Để trống nếu không đổi'],
  ['パスワードは端末内にハッシュで保存されます（サーバー認証ではありません）。', '密码以哈希形式保存在设备内（并非服务器认证）。', 'Passwords are stored as hashes in the data (this is not server authentication).', '비밀번호는 단말기 안에 해시로 저장됩니다(서버 인증이 아닙니다).', 'Mật khẩu được lưu dạng băm trong dữ liệu (không phải xác thực máy chủ).'],
  ['パスワード再設定コード（ログイン画面の「パスワードを忘れた方」で使用）', '密码重置码（用于登录画面的「忘记密码」）', 'Password reset code (used by “Forgot your password?” on the sign-in page)', '비밀번호 재설정 코드(로그인 화면의 「비밀번호를 잊으셨나요」에서 사용)', 'Mã đặt lại mật khẩu (dùng ở “Quên mật khẩu” trên trang đăng nhập)'],
  ['コードを知っている人なら誰でもパスワードを再設定できます。他の人に教えないでください。', '知道此码的人都能重置密码，请勿告诉他人。', 'Anyone who knows the code can reset passwords. Do not share it.', '코드를 아는 사람은 누구나 비밀번호를 재설정할 수 있습니다. 다른 사람에게 알려 주지 마세요.', 'Ai biết mã đều đặt lại được mật khẩu. Đừng chia sẻ mã.'],
  ['コードを表示', '显示代码', 'Show code', '코드 표시', 'Hiện mã'],
  ['コードを保存', '保存代码', 'Save code', '코드 저장', 'Lưu mã'],
  ['6文字以上。変更後もログイン状態は保持されます。', '至少6个字符。修改后仍保持登录状态。', 'At least 6 characters. You stay signed in after the change.', '6자 이상. 변경 후에도 로그인 상태가 유지됩니다.', 'Ít nhất 6 ký tự. Bạn vẫn đăng nhập sau khi đổi.'],
  ['を削除します。よろしいですか？', '将被删除。确定吗？', 'will be deleted. Continue?', '을(를) 삭제합니다. 괜찮습니까?', 'sẽ bị xóa. Tiếp tục?'],
  ['ログイン中のユーザー（', '将从当前登录用户（', 'Sign out the current user (', '로그인 중인 사용자(', 'Đăng xuất người dùng hiện tại ('],
  ['）からログアウトします。よろしいですか？', '）退出登录。确定吗？', ')?', ')에서 로그아웃합니다. 괜찮습니까?', ')?'],
  ['この機能を利用する権限がありません。', '您没有使用此功能的权限。', 'You do not have permission to use this feature.', '이 기능을 사용할 권한이 없습니다.', 'Bạn không có quyền dùng chức năng này.'],
  ['管理者に権限を追加してもらってください。', '请联系管理员添加权限。', 'Ask an administrator to grant it.', '관리자에게 권한 추가를 요청해 주세요.', 'Hãy nhờ quản trị viên cấp quyền.'],
  ['この画面はまだ利用できません。', '此画面暂不可用。', 'This screen is not available yet.', '이 화면은 아직 사용할 수 없습니다.', 'Màn hình này chưa dùng được.'],
  ['この機能は現在準備中です。', '此功能正在准备中。', 'This feature is in preparation.', '이 기능은 현재 준비 중입니다.', 'Chức năng này đang được chuẩn bị.'],
]);

i18nRuleRows([
  [/^(.+)（ログアウト）$/, '$1（退出登录）', '$1 (log out)', '$1(로그아웃)', '$1 (đăng xuất)'],
  [/^ユーザー編集：(.+)$/, '编辑用户：$1', 'Edit user: $1', '사용자 편집: $1', 'Sửa người dùng: $1'],
  [/^ログイン（(.+)）$/, '登录（$1）', 'Sign-in ($1)', '로그인($1)', 'Đăng nhập ($1)'],
  [/^ログアウト（(.+)）$/, '退出登录（$1）', 'Sign-out ($1)', '로그아웃($1)', 'Đăng xuất ($1)'],
  [/^再設定コード：(.+)$/, '重置码：$1', 'Reset code: $1', '재설정 코드: $1', 'Mã đặt lại: $1'],
]);

// The administrator's confirmation that goes with every change of account secrets.
i18nRows([
  ['あなたのパスワード（管理者の確認）', '您的密码（管理员确认）', 'Your password (administrator check)', '비밀번호(관리자 확인)', 'Mật khẩu của bạn (xác nhận quản trị viên)'],
]);
i18nToasts({
  '管理者のパスワードが違います': { zh: '管理员密码不正确', en: 'The administrator password is wrong', ko: '관리자 비밀번호가 다릅니다', vi: 'Mật khẩu quản trị viên không đúng' },
});
