// RunningServer on Windows: the child is stopped through its stop event and
// its output comes through an anonymous pipe.
#include <windows.h>

#include <chrono>
#include <cwchar>
#include <cwctype>
#include <regex>

#include "host/stop_request_windows.h"
#include "tests/host/running_server.h"

namespace orbela::testing {
namespace fs = std::filesystem;

namespace {

std::wstring wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::wstring upper(std::wstring s) {
  for (auto& c : s) c = static_cast<wchar_t>(towupper(c));
  return s;
}

// This process's environment with `env` applied (an empty value removes the
// name); names compare without case, as Windows does.
std::wstring environmentBlock(const Env& env) {
  std::map<std::wstring, std::wstring> wanted;
  for (const auto& [k, v] : env) wanted[upper(wide(k))] = wide(k + "=" + v);
  std::wstring block;
  wchar_t* strings = GetEnvironmentStringsW();
  for (const wchar_t* e = strings; *e; e += wcslen(e) + 1) {
    std::wstring entry = e;
    size_t eq = entry.find(L'=', 1);  // names such as "=C:" begin with '='
    if (wanted.count(upper(entry.substr(0, eq)))) continue;
    block += entry;
    block += L'\0';
  }
  FreeEnvironmentStringsW(strings);
  for (const auto& [k, v] : env) {
    if (!v.empty()) {
      block += wide(k + "=" + v);
      block += L'\0';
    }
  }
  block += L'\0';
  return block;
}

}  // namespace

RunningServer::RunningServer(std::map<std::string, std::string> env, fs::path dir) {
  if (dir.empty()) {
    dir_ = makeTempDir("host");
    ownsDir_ = true;
  } else {
    dir_ = dir;
  }
  fs::copy_file(ORBELA_BINARY, dir_ / kExeName, fs::copy_options::skip_existing);
  launch(env);
}

RunningServer::~RunningServer() {
  if (process_) stop();
  if (outPipe_) CloseHandle(outPipe_);
  if (ownsDir_) {
    std::error_code ec;
    // The process may hold its folder a moment after it ended.
    for (int i = 0; i < 20 && fs::exists(dir_) && !fs::remove_all(dir_, ec); ++i) Sleep(100);
  }
}

void RunningServer::launch(std::map<std::string, std::string> env) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return;
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  HANDLE nul = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                           OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = nul;
  si.hStdOutput = writeEnd;
  si.hStdError = writeEnd;
  std::wstring exe = (dir_ / kExeName).wstring();
  std::wstring cmdLine = L"\"" + exe + L"\" --server";
  std::wstring block = environmentBlock(env);
  PROCESS_INFORMATION pi{};
  BOOL ok = CreateProcessW(exe.c_str(), cmdLine.data(), nullptr, nullptr, TRUE,
                           CREATE_NEW_PROCESS_GROUP | CREATE_UNICODE_ENVIRONMENT, block.data(),
                           dir_.wstring().c_str(), &si, &pi);
  CloseHandle(writeEnd);
  if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
  outPipe_ = readEnd;
  if (!ok) return;
  CloseHandle(pi.hThread);
  process_ = pi.hProcess;
  pid_ = static_cast<int>(pi.dwProcessId);
  // Read until the local address appears (or the child ends). Wine starts a
  // program more slowly than Linux does.
  static const std::regex kLocal(R"(Local: http://127\.0\.0\.1:(\d+)/)");
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    size_t before = output_.size();
    drainOutput();
    std::smatch m;
    if (std::regex_search(output_, m, kLocal) &&
        output_.find('\n', m.position(0)) != std::string::npos) {
      port_ = std::stoi(m[1]);
      // Let the rest of the address lines arrive.
      Sleep(200);
      drainOutput();
      return;
    }
    if (output_.size() == before) {
      if (WaitForSingleObject(process_, 50) == WAIT_OBJECT_0) {
        drainOutput();
        return;
      }
    }
  }
}

// Takes what the pipe holds without waiting for more: the pipe may stay open
// after the child ended while a helper of Wine still holds its end.
void RunningServer::drainOutput() {
  if (!outPipe_) return;
  for (;;) {
    DWORD avail = 0;
    if (!PeekNamedPipe(outPipe_, nullptr, 0, nullptr, &avail, nullptr) || avail == 0) return;
    char buf[4096];
    DWORD n = 0;
    if (!ReadFile(outPipe_, buf, avail < sizeof buf ? avail : sizeof buf, &n, nullptr) || n == 0) {
      return;
    }
    output_.append(buf, n);
  }
}

std::unique_ptr<httplib::Client> RunningServer::client() const {
  auto c = std::make_unique<httplib::Client>("127.0.0.1", port_);
  c->set_read_timeout(60, 0);
  c->set_write_timeout(60, 0);
  return c;
}

int RunningServer::stop(int sig) {
  if (!process_) return -1;
  if (sig == 9) {
    TerminateProcess(process_, 137);
  } else {
    // Under Wine the tests have no console to share with the child, so every
    // other stop goes through the stop event.
    std::wstring name = std::wstring(host::platform::kStopEventPrefix) + std::to_wstring(pid_);
    HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, name.c_str());
    if (event) {
      SetEvent(event);
      CloseHandle(event);
    }
  }
  // A server that does not end within a few seconds is a fault; end it so
  // that the suite goes on, and report a failed exit.
  DWORD code = 0;
  bool ended = WaitForSingleObject(process_, 10000) == WAIT_OBJECT_0;
  if (!ended) {
    TerminateProcess(process_, 137);
    WaitForSingleObject(process_, INFINITE);
  }
  GetExitCodeProcess(process_, &code);
  CloseHandle(process_);
  process_ = nullptr;
  pid_ = -1;
  drainOutput();
  return ended && sig != 9 ? static_cast<int>(code) : -1;
}

void RunningServer::kill() { stop(9); }

}  // namespace orbela::testing
