// The real desktop window under a virtual X server.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "tests/host/running_server.h"
#include "tests/window/x11_client.h"

namespace orbela::testing {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// findByTitle matches this title exactly, byte for byte.
constexpr const char* kTitle = "ORBELA株式会社 業務管理システム";

// In the child, the extra environment is added with putenv, stdout and stderr both go to out, and
// args are run through a PATH search. Exit code 127 means exec failed. The parent gets the child's
// pid.
pid_t spawn(std::vector<std::string> args, const std::vector<std::string>& extraEnv,
            const fs::path& out) {
  pid_t pid = ::fork();
  if (pid == 0) {
    for (const auto& e : extraEnv) ::putenv(const_cast<char*>(e.c_str()));
    FILE* f = std::fopen(out.c_str(), "w");
    if (f) {
      ::dup2(fileno(f), 1);
      ::dup2(fileno(f), 2);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

// Polls without blocking every 50 ms until limit, so 10s means up to 200 polls. It returns the
// exit code, -1 for a death by signal, or nullopt if the process is still running.
std::optional<int> waitExit(pid_t pid, std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(50ms);
  }
  return std::nullopt;
}

TEST(Window, ShowsTheServedPageAndClosingEndsTheProcess) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
  fs::path dir = makeTempDir("window");
  // pid % 9 picks one of :90 to :98, so parallel runs seldom collide.
  const std::string display = ":" + std::to_string(90 + (::getpid() % 9));
  // Smaller than the window's wanted 1400 x 950: a laptop's screen.
  pid_t xvfb = spawn({"Xvfb", display, "-screen", "0", "1280x800x24", "-nolisten", "tcp"}, {},
                     dir / "xvfb.log");
  void* d = nullptr;
  // Allows up to 100 × 100 ms = 10 s for Xvfb to accept connections.
  for (int i = 0; i < 100 && !d; ++i) {
    std::this_thread::sleep_for(100ms);
    d = x11::open(display);
  }
  ASSERT_NE(d, nullptr) << "Xvfb did not start";

  // The binary runs from a copy in the temporary folder, so the data folder checked below lands
  // there. XDG_CONFIG_HOME keeps its configuration there as well.
  fs::copy_file(ORBELA_BINARY, dir / "orbela");
  pid_t app = spawn({(dir / "orbela").string()},
                    {"DISPLAY=" + display, "XDG_CONFIG_HOME=" + (dir / "config").string()},
                    dir / "app.log");
  unsigned long w = 0;
  for (int i = 0; i < 200 && !w; ++i) {
    std::this_thread::sleep_for(100ms);
    w = x11::findByTitle(d, kTitle);
  }
  ASSERT_NE(w, 0u) << readFile(dir / "app.log");
  // The window fits the screen: as large as it allows, up to 1400 x 950, and on it.
  auto [screenW, screenH] = x11::screenSize(d);
  // On the 1280x800 screen, the window is expected to be exactly 1280 × 800.
  EXPECT_EQ(x11::size(d, w), std::make_pair(std::min(1400, screenW), std::min(950, screenH)));
  auto [x, y] = x11::position(d, w);
  EXPECT_GE(x, 0);
  EXPECT_GE(y, 0);
  EXPECT_LE(x + x11::size(d, w).first, screenW);
  EXPECT_LE(y + x11::size(d, w).second, screenH);

  // Wait until the web view has drawn the served page: a blank view is one
  // flat colour, the page has a logo and text.
  std::string shot = (dir / "window.png").string();
  // ImageMagick's import grabs the whole screen, and %k counts its distinct colours. The loop
  // tries for up to 60 × 500 ms = 30 s until it sees at least 50.
  std::string capture = "import -display " + display + " -window root " + shot + " 2>/dev/null";
  std::string count = "convert " + shot + " -format %k info: 2>/dev/null";
  int colours = 0;
  for (int i = 0; i < 60 && colours < 50; ++i) {
    std::this_thread::sleep_for(500ms);
    if (std::system(capture.c_str()) != 0) continue;
    FILE* p = ::popen(count.c_str(), "r");
    // Output that does not parse counts as 0 colours, which keeps the loop going.
    if (p && std::fscanf(p, "%d", &colours) != 1) colours = 0;
    if (p) ::pclose(p);
  }
  EXPECT_GE(colours, 50) << "the window shows no page";
  if (const char* keep = std::getenv("ORBELA_SCREENSHOT")) {
    fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);
  }
  // The served page ran in the web view: it keeps its storage in data/webview.
  EXPECT_TRUE(fs::exists(dir / "data" / "webview"));

  std::string out = readFile(dir / "app.log");
  // The port begins right after the 24-character prefix, and stoi stops at the first non-digit.
  size_t at = out.find("Local: http://127.0.0.1:");
  ASSERT_NE(at, std::string::npos) << out;
  int port = std::stoi(out.substr(at + 24));
  httplib::Client c("127.0.0.1", port);
  ASSERT_TRUE(c.Get("/api/health"));

  // Closing must end the process with code 0 within 10 s. Afterwards the port must refuse
  // connections within a 1 s timeout.
  x11::requestClose(d, w);
  auto code = waitExit(app, 10s);
  ASSERT_TRUE(code.has_value()) << "closing the window did not end the process";
  EXPECT_EQ(*code, 0);
  httplib::Client after("127.0.0.1", port);
  after.set_connection_timeout(1, 0);
  EXPECT_FALSE(after.Get("/api/health")) << "the loopback port still answers";

  x11::close(d);
  ::kill(xvfb, SIGTERM);
  ::waitpid(xvfb, nullptr, 0);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace orbela::testing
