// Toast messages of the shell, saving and sync, with their own translations; a toast
// not listed here goes through the dictionaries and rules. Rows: [ja, zh, en, ko, vi].

/** Toast rows [ja, zh, en, ko, vi] into TOAST_I18N. */
function i18nToastRows(rows) {
  const table = {};
  for (const [ja, zh, en, ko, vi] of rows) table[ja] = { zh, en, ko, vi };
  i18nToasts(table);
}

i18nToastRows([
  ['保存しました', '已保存', 'Saved', '저장했습니다', 'Đã lưu'],
  ['削除しました', '已删除', 'Deleted', '삭제했습니다', 'Đã xóa'],
  ['保存できませんでした。変更はこの端末に一時保存しました。接続が戻ったら自動で再送します',
    '保存失败。修改已临时保存在本机，连接恢复后会自动重新发送',
    'Could not save. Your changes are kept on this device and will be sent again automatically when the connection returns',
    '저장하지 못했습니다. 변경 내용은 이 단말기에 임시 저장했습니다. 연결이 복구되면 자동으로 다시 보냅니다',
    'Không lưu được. Thay đổi đã được lưu tạm trên thiết bị này và sẽ tự gửi lại khi có kết nối'],
  ['サーバーに接続できません。変更はこの端末に一時保存しました。接続が戻ったら、もう一度「保存」を押してください（自動再送も行われます）',
    '无法连接服务器。修改已临时保存在本机。连接恢复后请再按一次「保存」（也会自动重新发送）',
    'Cannot reach the server. Your changes are kept on this device. When the connection returns, press “Save” again (they are also resent automatically)',
    '서버에 연결할 수 없습니다. 변경 내용은 이 단말기에 임시 저장했습니다. 연결이 복구되면 다시 「저장」을 눌러 주세요(자동 재전송도 됩니다)',
    'Không kết nối được máy chủ. Thay đổi đã được lưu tạm trên thiết bị này. Khi có kết nối lại, hãy bấm “Lưu” lần nữa (hệ thống cũng tự gửi lại)'],
  ['保存できませんでした（保存容量の上限に達した可能性があります）。設定→バックアップで書き出してください。',
    '保存失败（可能已达到存储容量上限）。请在 设置→备份 中导出。',
    'Could not save (storage may be full). Please export a backup under Settings → Backup.',
    '저장하지 못했습니다(저장 용량 한도에 도달했을 수 있습니다). 설정→백업에서 내보내 주세요.',
    'Không lưu được (có thể đã hết dung lượng). Hãy xuất bản sao lưu tại Cài đặt → Sao lưu.'],
  ['接続が戻ったため、一時保存した変更をサーバーへ反映しました。最新を表示します',
    '连接已恢复，临时保存的修改已同步到服务器。正在显示最新内容',
    'The connection is back: your saved changes are now on the server. Showing the latest data',
    '연결이 복구되어 임시 저장한 변경 내용을 서버에 반영했습니다. 최신 내용을 표시합니다',
    'Đã có kết nối lại: thay đổi lưu tạm đã được cập nhật lên máy chủ. Đang hiển thị dữ liệu mới nhất'],
  ['接続が戻ったため、一時保存した変更をサーバーに保存しました',
    '连接已恢复，临时保存的修改已保存到服务器',
    'The connection is back: your saved changes were stored on the server',
    '연결이 복구되어 임시 저장한 변경 내용을 서버에 저장했습니다',
    'Đã có kết nối lại: thay đổi lưu tạm đã được lưu lên máy chủ'],
  ['最新の内容を読み込みました。必要なら修正して保存してください',
    '已读取最新内容。如有需要请修改后保存',
    'The latest version was loaded. Make your changes again if needed and save',
    '최신 내용을 불러왔습니다. 필요하면 수정해서 저장해 주세요',
    'Đã tải nội dung mới nhất. Nếu cần hãy sửa lại rồi lưu'],
  ['この機能はまだ利用できません（準備中です）', '此功能暂不可用（准备中）', 'This feature is not available yet (in preparation)',
    '이 기능은 아직 사용할 수 없습니다(준비 중)', 'Tính năng này chưa dùng được (đang chuẩn bị)'],
  // users and passwords
  ['パスワードを変更しました', '密码已修改', 'Password changed', '비밀번호를 변경했습니다', 'Đã đổi mật khẩu'],
  ['パスワードを再設定しました。新しいパスワードでログインしてください', '密码已重置，请使用新密码登录',
    'Password reset. Please sign in with the new password', '비밀번호를 재설정했습니다. 새 비밀번호로 로그인해 주세요',
    'Đã đặt lại mật khẩu. Hãy đăng nhập bằng mật khẩu mới'],
  ['再設定コードを保存しました', '重置码已保存', 'Reset code saved', '재설정 코드를 저장했습니다', 'Đã lưu mã đặt lại'],
  ['再設定コードは4文字以上にしてください', '重置码至少需要4个字符', 'The reset code needs at least 4 characters',
    '재설정 코드는 4자 이상으로 해 주세요', 'Mã đặt lại cần ít nhất 4 ký tự'],
  ['ログイン中のユーザーは削除できません', '无法删除当前登录的用户', 'You cannot delete the signed-in user',
    '로그인 중인 사용자는 삭제할 수 없습니다', 'Không thể xóa người dùng đang đăng nhập'],
  ['管理者が1人だけの場合は削除できません', '仅有1名管理员时无法删除', 'The only administrator cannot be deleted',
    '관리자가 1명뿐이면 삭제할 수 없습니다', 'Không thể xóa khi chỉ có 1 quản trị viên'],
  ['ユーザー名を入力してください', '请输入用户名', 'Please enter a user name', '사용자 이름을 입력해 주세요', 'Vui lòng nhập tên người dùng'],
  ['同じユーザー名が既にあります', '已存在相同的用户名', 'That user name already exists', '같은 사용자 이름이 이미 있습니다', 'Tên người dùng này đã tồn tại'],
  ['パスワードを入力してください', '请输入密码', 'Please enter a password', '비밀번호를 입력해 주세요', 'Vui lòng nhập mật khẩu'],
  ['管理者が1人だけの場合は「一般」に変更できません', '仅有1名管理员时无法改为「一般」',
    'The only administrator cannot be changed to “User”', '관리자가 1명뿐이면 「일반」으로 변경할 수 없습니다',
    'Không thể đổi sang “Thường” khi chỉ có 1 quản trị viên'],
  ['現在のパスワードが違います', '当前密码不正确', 'The current password is wrong', '현재 비밀번호가 다릅니다', 'Mật khẩu hiện tại không đúng'],
  ['新しいパスワードは6文字以上にしてください', '新密码至少需要6个字符', 'The new password needs at least 6 characters',
    '새 비밀번호는 6자 이상으로 해 주세요', 'Mật khẩu mới cần ít nhất 6 ký tự'],
  ['確認用パスワードが一致しません', '两次输入的密码不一致', 'The passwords do not match', '확인용 비밀번호가 일치하지 않습니다', 'Mật khẩu xác nhận không khớp'],
  ['現在と同じパスワードです', '与当前密码相同', 'That is the current password', '현재와 같은 비밀번호입니다', 'Trùng với mật khẩu hiện tại'],
]);
