// The desktop window on Windows. The WebView2 SDK cannot be had for this
// build, so the page opens in Microsoft Edge's app mode instead: a window of
// its own without address bar or tabs, whose storage lives in data/webview
// like the web view's would. The window object waits for that Edge process,
// so closing the window ends the program as before. Without Edge there is no
// window and start-up shows the missing-runtime message.
#include <windows.h>

#include <string>

#include "host/platform.h"

namespace orbela::host::platform {
namespace {

std::wstring wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

bool isFile(const std::wstring& path) {
  DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring appPath(HKEY root) {
  wchar_t buf[MAX_PATH * 2] = {};
  DWORD bytes = sizeof buf;
  LSTATUS rc = RegGetValueW(root, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\msedge.exe",
                            nullptr, RRF_RT_REG_SZ, nullptr, buf, &bytes);
  return rc == ERROR_SUCCESS ? std::wstring(buf) : std::wstring();
}

// Edge registers itself under App Paths; its usual folders are the fallback.
std::wstring findEdge() {
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    std::wstring p = appPath(root);
    if (!p.empty() && isFile(p)) return p;
  }
  for (const wchar_t* var : {L"ProgramFiles(x86)", L"ProgramFiles", L"LOCALAPPDATA"}) {
    wchar_t base[MAX_PATH] = {};
    DWORD n = GetEnvironmentVariableW(var, base, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) continue;
    std::wstring p = std::wstring(base) + L"\\Microsoft\\Edge\\Application\\msedge.exe";
    if (isFile(p)) return p;
  }
  return {};
}

class EdgeWindow : public Window {
 public:
  EdgeWindow(std::wstring edge, const WindowOptions& o)
      : edge_(std::move(edge)), storage_(o.storageDir), width_(o.width), height_(o.height) {}

  // Edge shows the page's own title; the size is given when the window opens.
  void setTitle(const std::string&) override {}
  void setSize(int width, int height) override {
    width_ = width;
    height_ = height;
  }
  void navigate(const std::string& url) override { url_ = wide(url); }

  void run() override {
    std::error_code ec;
    std::filesystem::create_directories(storage_, ec);
    int x = (GetSystemMetrics(SM_CXSCREEN) - width_) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - height_) / 2;
    // Our own URL and folder only; a folder name cannot hold a quote on Windows.
    std::wstring cmd = L"\"" + edge_ + L"\" --app=" + url_ + L" --user-data-dir=\"" +
                       storage_.wstring() + L"\" --no-first-run --window-size=" +
                       std::to_wstring(width_) + L"," + std::to_wstring(height_) +
                       L" --window-position=" + std::to_wstring(x < 0 ? 0 : x) + L"," +
                       std::to_wstring(y < 0 ? 0 : y);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(edge_.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi)) {
      return;
    }
    CloseHandle(pi.hThread);
    // With a storage folder of its own, this Edge process is the window's
    // browser and lives until the window is closed.
    WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hProcess);
  }

  void destroy() override {}

 private:
  std::wstring edge_;
  std::filesystem::path storage_;
  std::wstring url_;
  int width_, height_;
};

}  // namespace

bool displayAvailable() { return true; }

std::unique_ptr<Window> createWindow(const WindowOptions& options) {
  std::wstring edge = findEdge();
  if (edge.empty()) return nullptr;
  return std::make_unique<EdgeWindow>(std::move(edge), options);
}

}  // namespace orbela::host::platform
