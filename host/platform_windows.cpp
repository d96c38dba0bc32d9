// Windows side of the platform layer (the window lives in window_windows.cpp).
// Built only on Windows.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include <windows.h>
#include <shellapi.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "host/config.h"
#include "host/platform.h"
#include "host/stop_request_windows.h"

namespace orbela::host::platform {

namespace {

constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::string narrow(const wchar_t* text, int length) {
  if (length == 0) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), n, nullptr, nullptr);
  return out;
}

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

std::optional<std::filesystem::path> executablePath() {
  std::wstring path = modulePath();
  if (path.empty()) return std::nullopt;
  return std::filesystem::path(path);
}

std::string hostName() {
  wchar_t buf[256] = {};
  DWORD size = static_cast<DWORD>(std::size(buf));
  if (!GetComputerNameExW(ComputerNameDnsHostname, buf, &size)) return {};
  return narrow(buf, static_cast<int>(size));
}

std::vector<InterfaceAddress> interfaceAddresses() {
  std::vector<InterfaceAddress> out;
  const ULONG flags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
  ULONG size = 16 * 1024;
  std::vector<unsigned char> buf;
  ULONG rc = ERROR_BUFFER_OVERFLOW;
  for (int attempt = 0; attempt < 3 && rc == ERROR_BUFFER_OVERFLOW; ++attempt) {
    buf.resize(size);
    rc = GetAdaptersAddresses(AF_INET, flags, nullptr,
                              reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buf.data()), &size);
  }
  if (rc != NO_ERROR) return out;
  for (auto* a = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buf.data()); a; a = a->Next) {
    for (auto* u = a->FirstUnicastAddress; u; u = u->Next) {
      const sockaddr* sa = u->Address.lpSockaddr;
      if (!sa || sa->sa_family != AF_INET) continue;
      char text[INET_ADDRSTRLEN] = {};
      auto* in = reinterpret_cast<const sockaddr_in*>(sa);
      if (!inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) continue;
      InterfaceAddress ia;
      ia.up = a->OperStatus == IfOperStatusUp;
      ia.loopback = a->IfType == IF_TYPE_SOFTWARE_LOOPBACK;
      ia.hasMask = u->OnLinkPrefixLength <= 32;
      ia.ipv4 = text;
      out.push_back(std::move(ia));
    }
  }
  return out;
}

namespace {
// One argument of a command line as CommandLineToArgvW reads it back: quoted,
// with the backslashes before a quote (or before the closing one) doubled.
std::wstring quotedArgument(const std::wstring& arg) {
  std::wstring out = L"\"";
  size_t slashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    out.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
    slashes = 0;
    out += c;
  }
  out.append(slashes * 2, L'\\');
  return out + L"\"";
}
}  // namespace

void openFolder(const std::filesystem::path& dir) {
  const wchar_t* opener = _wgetenv(wide(config::kEnvOpener).c_str());
  if (!opener || !*opener) {
    // The folder is the only argument: no command line is built from it.
    (void)ShellExecuteW(nullptr, L"open", dir.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return;
  }
  std::wstring cmdLine = quotedArgument(opener) + L" " + quotedArgument(dir.wstring());
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (CreateProcessW(opener, cmdLine.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                     nullptr, &si, &pi)) {
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
}

namespace {
std::mutex gStopMu;
std::condition_variable gStopCv;
bool gStopRequested = false;

void requestStop() {
  {
    std::lock_guard lk(gStopMu);
    gStopRequested = true;
  }
  gStopCv.notify_all();
}

void CALLBACK onStopEvent(void*, BOOLEAN) { requestStop(); }

BOOL WINAPI onConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: {
      requestStop();
      // For a close event the system ends the process once this returns; give
      // the main thread a moment to stop the servers first.
      if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) Sleep(2000);
      return TRUE;
    }
    default: return FALSE;
  }
}
}  // namespace

void catchStopRequests() {
  // A program started in a new process group inherits Ctrl+C switched off.
  SetConsoleCtrlHandler(nullptr, FALSE);
  SetConsoleCtrlHandler(onConsoleEvent, TRUE);
  std::wstring name = std::wstring(kStopEventPrefix) + std::to_wstring(GetCurrentProcessId());
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, name.c_str());
  HANDLE wait = nullptr;
  if (event) {
    (void)RegisterWaitForSingleObject(&wait, event, onStopEvent, nullptr, INFINITE,
                                      WT_EXECUTEONLYONCE);
  }
}

void waitForStopRequest() {
  std::unique_lock lk(gStopMu);
  gStopCv.wait(lk, [] { return gStopRequested; });
}

// Winsock reports a closed peer as an error of the call; there is no signal.
void ignoreBrokenPipes() {}

void prepareConsole() { SetConsoleOutputCP(CP_UTF8); }

void releaseConsole() {
  // The executable is a console program so that --server prints its
  // addresses and takes Ctrl+C where it was started; started by a
  // double-click, it is alone on a console of its own, which it closes.
  DWORD ids[2];
  if (GetConsoleProcessList(ids, 2) == 1) FreeConsole();
}

}  // namespace orbela::host::platform
