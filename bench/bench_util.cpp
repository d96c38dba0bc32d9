/*
 * Makes scratch folders that delete themselves, and runs the real executable from a copy inside
 * one as a child server whose loopback port is read from its standard output. ServerProcess owns
 * its TempDir member, so the folder exists before the copy and fork and is removed only after the
 * destructor has stopped and reaped the child.
 */
#include "bench/bench_util.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <vector>

namespace orbela::bench {
namespace fs = std::filesystem;

TempDir::TempDir(const std::string& tag) {
  // mkdtemp replaces the trailing XXXXXX in place, so it needs a writable, NUL-terminated copy of
  // the pattern.
  std::string pattern = (fs::temp_directory_path() / ("orbela-bench-" + tag + "-XXXXXX")).string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  // On failure path_ stays empty, and the destructor then removes nothing.
  if (::mkdtemp(buf.data())) path_ = buf.data();
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing.
  if (!path_.empty()) fs::remove_all(path_, ec);
}

ServerProcess::ServerProcess() {
  fs::copy_file(ORBELA_BINARY, dir_.path() / "orbela");
  int fds[2];
  if (::pipe(fds) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(fds[1], 1);
    ::close(fds[0]);
    std::string exe = (dir_.path() / "orbela").string();
    // Every start writes the login auto-start entry; it belongs in the scratch
    // folder, not in the desktop session of whoever runs the benchmarks.
    ::setenv("XDG_CONFIG_HOME", (dir_.path() / "xdg-config").c_str(), 1);
    ::execl(exe.c_str(), exe.c_str(), "--server", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  std::string out;
  static const std::regex kLocal(R"(Local: http://127\.0\.0\.1:(\d+)/)");
  char buf[1024];
  // Up to 200 polls of 100 ms, about 20 seconds, for the address line. Output is accumulated
  // because the line may arrive split across reads. port_ stays 0 if the line never appears or the
  // child closes its output.
  for (int i = 0; i < 200 && port_ == 0; ++i) {
    pollfd p{fds[0], POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
    std::smatch m;
    if (std::regex_search(out, m, kLocal)) port_ = std::stoi(m[1]);
  }
  ::close(fds[0]);
}

ServerProcess::~ServerProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
}

std::unique_ptr<httplib::Client> ServerProcess::client() const {
  auto c = std::make_unique<httplib::Client>("127.0.0.1", port_);
  // Long timeouts leave room for posting documents of tens of megabytes.
  c->set_read_timeout(120, 0);
  c->set_write_timeout(120, 0);
  return c;
}

}  // namespace orbela::bench
