/*
 * Runs the real executable on POSIX as a child with --server, from the test's folder with a copy
 * of the binary and an adjusted environment. It reads the child's standard output and error
 * through one pipe until the "Local:" line gives the loopback port. client() only uses that port,
 * so callers check started() first. stop() and kill() signal the child, reap it and collect the
 * remaining output, and the destructor stops a running child before removing a folder it created.
 */
#include "tests/host/running_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

// The parent's whole environment, copied into the child's except for the names the test sets and
// the display variables.
extern char** environ;

namespace orbela::testing {
namespace fs = std::filesystem;

RunningServer::RunningServer(std::map<std::string, std::string> env, fs::path dir) {
  if (dir.empty()) {
    dir_ = makeTempDir("host");
    ownsDir_ = true;
  } else {
    dir_ = dir;
  }
  // skip_existing lets a second RunningServer on the same folder, a restart, keep the copy already
  // there.
  fs::copy_file(ORBELA_BINARY, dir_ / kExeName, fs::copy_options::skip_existing);
  launch(env);
}

RunningServer::~RunningServer() {
  if (pid_ > 0) stop();
  if (ownsDir_) {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
}

void RunningServer::launch(std::map<std::string, std::string> env) {
  // Every start writes the auto-start entry: keep it inside the test's folder.
  env.try_emplace("XDG_CONFIG_HOME", (dir_ / "xdg-config").string());
  int pipeFds[2];
  // With O_CLOEXEC the original pipe ends close at exec, while the child's dup2 copies on 1 and 2
  // lose that flag and survive. If pipe2 fails, port_ stays 0, so started() is false.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return;
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::string key = entry.substr(0, entry.find('='));
    // Names given in env are skipped here and added again below, so the test's value or removal
    // wins. DISPLAY and WAYLAND_DISPLAY are always dropped.
    if (env.count(key) || key == "DISPLAY" || key == "WAYLAND_DISPLAY") continue;
    envStrings.push_back(entry);
  }
  for (const auto& [k, v] : env) {
    if (!v.empty()) envStrings.push_back(k + "=" + v);
  }
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(pipeFds[1], 1);
    ::dup2(pipeFds[1], 2);
    std::vector<char*> envp;
    for (auto& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string exe = (dir_ / "orbela").string();
    char* argv[] = {exe.data(), const_cast<char*>("--server"), nullptr};
    ::execve(exe.c_str(), argv, envp.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  outFd_ = pipeFds[0];
  // Read until the local address appears (or the child ends).
  static const std::regex kLocal(R"(Local: http://127\.0\.0\.1:(\d+)/)");
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{outFd_, POLLIN, 0};
    if (::poll(&p, 1, 200) <= 0) continue;
    char buf[4096];
    ssize_t n = ::read(outFd_, buf, sizeof buf);
    // End of file means the child closed its output, so port_ stays 0 and started() reports
    // failure.
    if (n <= 0) break;
    output_.append(buf, static_cast<size_t>(n));
    std::smatch m;
    // The newline check waits until the whole address line has arrived before the port is parsed.
    if (std::regex_search(output_, m, kLocal) && output_.find('\n', m.position(0)) != std::string::npos) {
      port_ = std::stoi(m[1]);
      // Let the rest of the address lines arrive.
      while (::poll(&p, 1, 100) > 0 && (n = ::read(outFd_, buf, sizeof buf)) > 0) {
        output_.append(buf, static_cast<size_t>(n));
      }
      return;
    }
  }
}

std::unique_ptr<httplib::Client> RunningServer::client() const {
  auto c = std::make_unique<httplib::Client>("127.0.0.1", port_);
  c->set_read_timeout(60, 0);
  c->set_write_timeout(60, 0);
  return c;
}

int RunningServer::stop(int sig) {
  if (pid_ <= 0) return -1;
  ::kill(pid_, sig);
  int status = 0;
  // A server that does not end within a few seconds is a fault; kill it so
  // that the suite goes on, and report a failed exit.
  bool ended = false;
  // 100 tries of 50 ms each give the child about five seconds to end.
  for (int i = 0; i < 100 && !ended; ++i) {
    ended = ::waitpid(pid_, &status, WNOHANG) == pid_;
    if (!ended) ::usleep(50000);
  }
  if (!ended) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
    status = -1;
  }
  pid_ = -1;
  if (outFd_ >= 0) {
    char buf[4096];
    ssize_t n;
    while ((n = ::read(outFd_, buf, sizeof buf)) > 0) output_.append(buf, static_cast<size_t>(n));
    ::close(outFd_);
    outFd_ = -1;
  }
  // A child ended by a signal, or killed here after the wait, yields -1 rather than an exit code.
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void RunningServer::kill() { stop(SIGKILL); }

}  // namespace orbela::testing
