// Linux side of the platform layer (the window lives in window_*.cpp).
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>

#include "host/platform.h"

// The spawned opener is given this process's own environment through this variable.
extern char** environ;

namespace orbela::host::platform {

std::optional<std::filesystem::path> executablePath() {
  std::error_code ec;
  // /proc/self/exe links to the running binary; any error, such as no /proc mounted, gives
  // nullopt, which the auto-start writer reports as a failure.
  std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || p.empty()) return std::nullopt;
  return p;
}

std::string hostName() {
  char buf[256] = {};
  // One byte is kept back and the buffer starts zeroed, so a name that fills it still ends in a
  // null; failure gives an empty name, which matches no Host header.
  if (::gethostname(buf, sizeof buf - 1) != 0) return {};
  return buf;
}

namespace {
std::string ipv4Text(const sockaddr* sa) {
  char text[INET_ADDRSTRLEN] = {};
  if (sa->sa_family == AF_INET) {
    auto* in = reinterpret_cast<const sockaddr_in*>(sa);
    inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    return text;
  }
  if (sa->sa_family == AF_INET6) {
    auto* in6 = reinterpret_cast<const sockaddr_in6*>(sa);
    if (IN6_IS_ADDR_V4MAPPED(&in6->sin6_addr)) {
      inet_ntop(AF_INET, in6->sin6_addr.s6_addr + 12, text, sizeof text);
      return text;
    }
  }
  return {};
}
}  // namespace

std::vector<InterfaceAddress> interfaceAddresses() {
  std::vector<InterfaceAddress> out;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return out;
  for (ifaddrs* it = list; it; it = it->ifa_next) {
    // ipv4Text dereferences the address, so entries without one are skipped; IPv6 entries stay
    // with an empty ipv4.
    if (!it->ifa_addr) continue;
    InterfaceAddress a;
    a.up = (it->ifa_flags & IFF_UP) != 0;
    a.loopback = (it->ifa_flags & IFF_LOOPBACK) != 0;
    a.hasMask = it->ifa_netmask != nullptr;
    a.ipv4 = ipv4Text(it->ifa_addr);
    out.push_back(std::move(a));
  }
  ::freeifaddrs(list);
  return out;
}

void openFolder(const std::filesystem::path& dir) {
  // The folder is the only argument: no shell is involved.
  std::string path = dir.string();
  // posix_spawnp takes non-const char pointers, hence the cast and the mutable copy of the path.
  char* argv[] = {const_cast<char*>("xdg-open"), path.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The three standard streams go to /dev/null so that the opener and what it starts write nothing
  // to this console.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // posix_spawnp searches PATH for xdg-open; if it cannot start, nothing is reported.
  if (posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ) == 0) {
    // Reap it in the background so that no zombie is left behind.
    std::thread([pid] { int status; ::waitpid(pid, &status, 0); }).detach();
  }
  posix_spawn_file_actions_destroy(&actions);
}

}  // namespace orbela::host::platform

namespace orbela::host::platform {

namespace {
sigset_t stopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}
}  // namespace

// Only threads created after this call inherit the mask, so it must run before any worker thread
// starts.
void catchStopRequests() {
  sigset_t set = stopSignals();
  // Blocked in every thread, so that only sigwait receives them.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

// Returns once SIGINT or SIGTERM is pending; which one arrived is not used.
void waitForStopRequest() {
  sigset_t set = stopSignals();
  int sig = 0;
  sigwait(&set, &sig);
}

// A write to a closed socket then fails with EPIPE instead of ending the process.
void ignoreBrokenPipes() { signal(SIGPIPE, SIG_IGN); }

// Nothing to set up for a Linux terminal.
void prepareConsole() {}

void releaseConsole() {}

}  // namespace orbela::host::platform
