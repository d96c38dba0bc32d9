// Windows side of the platform layer for auto-start, keep-awake and the
// start-up message box. Built only on Windows.
#include <windows.h>

#include <string>

#include "host/config.h"
#include "host/platform.h"

namespace orbela::host::platform {

namespace {

constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::wstring wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

Status registryError(const char* step, LSTATUS code) {
  return Status::internal(std::string(step) + " failed (error " + std::to_string(code) + ")");
}

// The executable's full path, or empty when the system cannot give it.
std::wstring modulePath() {
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return {};
    if (n < buf.size()) return buf.substr(0, n);
    buf.resize(buf.size() * 2);  // truncated: try a larger buffer
  }
}

Status writeRunValue(HKEY key) {
  std::wstring path = modulePath();
  if (path.empty()) return Status::internal("cannot find the executable's path");
  std::wstring data = L"\"" + path + L"\"";
  DWORD bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
  LSTATUS rc = RegSetValueExW(key, wide(config::kAutoStartName).c_str(), 0, REG_SZ,
                              reinterpret_cast<const BYTE*>(data.c_str()), bytes);
  return rc == ERROR_SUCCESS ? Status::ok() : registryError("writing the Run value", rc);
}

Status deleteRunValue(HKEY key) {
  LSTATUS rc = RegDeleteValueW(key, wide(config::kAutoStartName).c_str());
  if (rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND) return Status::ok();
  return registryError("deleting the Run value", rc);
}

}  // namespace

bool autoStartStatus() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return false;
  }
  DWORD type = 0;
  DWORD bytes = 0;
  LSTATUS rc =
      RegQueryValueExW(key, wide(config::kAutoStartName).c_str(), nullptr, &type, nullptr, &bytes);
  RegCloseKey(key);
  // More than the terminating null: a non-empty string.
  return rc == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ) &&
         bytes > sizeof(wchar_t);
}

Status setAutoStart(bool on) {
  HKEY key = nullptr;
  LSTATUS rc = RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &key);
  if (rc != ERROR_SUCCESS) return registryError("opening the Run key", rc);
  Status st = on ? writeRunValue(key) : deleteRunValue(key);
  RegCloseKey(key);
  return st;
}

void inhibitSleep() { (void)SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED); }

void messageBox(const std::string& caption, const std::string& text) {
  MessageBoxW(nullptr, wide(text).c_str(), wide(caption).c_str(), MB_ICONERROR | MB_OK);
}

}  // namespace orbela::host::platform
