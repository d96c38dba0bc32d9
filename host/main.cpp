// Start-up: data directory, server, then the desktop window or, without a
// display (or with --server), the server alone until SIGINT or SIGTERM.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/autostart.h"
#include "host/config.h"
#include "host/http_util.h"
#include "host/lan.h"
#include "host/platform.h"
#include "host/server.h"
#include "store/layout.h"
#include "store/store.h"

namespace orbela::host {
namespace {

// Printed by --help to stdout, and after an unknown option to stderr with exit status 2.
constexpr const char* kUsage =
    "Usage: orbela [--server]\n"
    "\n"
    "ORBELA 業務管理システム: keeps its data in data/ beside the executable, serves the\n"
    "page on a local HTTP server and shows it in a window.\n"
    "\n"
    "  (no option)  open the window; without a display, serve without it\n"
    "  --server     serve without a window until Ctrl+C, printing the addresses\n"
    "  --help       show this text\n"
    "  --version    show the version\n"
    "\n"
    "Environment: ORBELA_TOKEN (access token), ORBELA_PORT (LAN port),\n"
    "ORBELA_TLS_CERT and ORBELA_TLS_KEY (PEM files: HTTPS on the LAN).\n";

enum class Mode { kWindow, kServer, kHelp, kVersion, kBadOption };

// Read before anything else: help, version and a wrong option start nothing,
// make no data directory and write no auto-start entry.
Mode parseArgs(int argc, char** argv) {
  Mode mode = Mode::kWindow;
  // --help or --version returns at once, even after --server. The first unknown option ends the
  // scan with kBadOption.
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--help" || a == "-h") return Mode::kHelp;
    if (a == "--version") return Mode::kVersion;
    if (a == "--server") {
      mode = Mode::kServer;
    } else {
      std::fprintf(stderr, "orbela: unknown option: %s\n", argv[i]);
      return Mode::kBadOption;
    }
  }
  return mode;
}

std::string withToken(const std::string& url) {
  std::string token = config::accessToken();
  return token.empty() ? url : url + "?token=" + urlEncode(token);
}

void printAddresses(const Servers& servers) {
  std::printf("ORBELA-Server %s\n", config::kVersion);
  std::printf("Local: %s\n", withToken(servers.localUrl()).c_str());
  if (servers.lanOpen()) {
    // One line per filtered LAN address, each with the port the LAN listener actually got.
    for (const std::string& ip : localIPs()) {
      std::string url = std::string(config::serverScheme()) + "://" + ip + ":" +
                        std::to_string(servers.lanPort()) + "/";
      std::printf("LAN:   %s\n", withToken(url).c_str());
    }
  }
  // Printed whenever the server reports a LAN problem, whether or not LAN lines were printed
  // above.
  if (!servers.lanProblem().empty()) std::printf("LAN:   %s\n", servers.lanProblem().c_str());
  std::string source = config::accessTokenSource();
  // An empty source means no token is configured, so the open-access warning is printed instead.
  if (source.empty()) {
    std::printf("Warning: %s\n", config::kOpenAccessWarning);
  } else {
    std::printf("Token: from %s\n", source.c_str());
  }
  // A pipe would otherwise hold the addresses back until exit.
  std::fflush(stdout);
}

int serveUntilStopped(Servers& servers) {
  printAddresses(servers);
  // Blocks the main thread until a stop request arrives; only then are the servers stopped.
  platform::waitForStopRequest();
  servers.stopAll();
  return 0;
}

std::string missingRuntimeMessage() {
  return std::string(config::kMissingRuntimeLine1) + "\n" + config::kMissingRuntimeLine2 + "\n\n" +
         config::kMissingRuntimeUrl;
}

int run(int argc, char** argv) {
  platform::prepareConsole();
  Mode mode = parseArgs(argc, argv);
  // Help and version exit with 0; a bad option exits with 2 after the usage text.
  switch (mode) {
    case Mode::kHelp: std::fputs(kUsage, stdout); return 0;
    case Mode::kVersion: std::printf("ORBELA-Server %s\n", config::kVersion); return 0;
    case Mode::kBadOption: std::fputs(kUsage, stderr); return 2;
    default: break;
  }
  auto exe = platform::executablePath();
  // Without the executable's path there is no place for the data directory, so nothing starts and
  // the status is 0.
  if (!exe) return 0;
  // The data directory sits beside the executable, and config learns it right after ensure, whose
  // result is ignored.
  store::Store store = store::Store::newStore(exe->parent_path());
  (void)store.ensure();
  config::setDataDir(store.dir());
  ensureAutoStart(store);
  keepAwake();

  // Server-only mode applies when asked for or when no display can be reached. Stop requests are
  // caught here, before servers.start can create threads, as catchStopRequests requires.
  bool serverOnly = mode == Mode::kServer || !platform::displayAvailable();
  if (serverOnly) platform::catchStopRequests();
  platform::ignoreBrokenPipes();

  Servers servers;
  // A start failure is shown in a message box (stderr without a display) and ends with status 1.
  if (Status st = servers.start(store); !st) {
    platform::messageBox(config::kCaption, config::kStartFailurePrefix + st.message());
    return 1;
  }
  if (serverOnly) return serveUntilStopped(servers);
  printAddresses(servers);
  // The addresses are printed before releaseConsole, while a console may still be attached.
  platform::releaseConsole();

  platform::WindowOptions options;
  options.title = config::kWindowTitle;
  options.width = config::kWindowWidth;
  options.height = config::kWindowHeight;
  options.storageDir = store.dir() / store::layout::kWebViewDir;
  auto window = platform::createWindow(options);
  // A null window means the web view runtime is missing or the window could not be made. The user
  // gets the install message, and the loopback server is closed before the exit.
  if (!window) {
    platform::messageBox(config::kCaption, missingRuntimeMessage());
    servers.closeLoopback();
    return 1;
  }
  window->setTitle(config::kWindowTitle);
  window->setSize(config::kWindowWidth, config::kWindowHeight);
  // With a token configured the window presents it, so it opens the
  // application rather than the token page.
  window->navigate(withToken(servers.localUrl()));
  window->run();
  window->destroy();
  servers.closeLoopback();
  // The LAN listener and any request still in flight end with the process.
  std::fflush(nullptr);
  // std::_Exit ends the process without running destructors or atexit handlers and without
  // flushing streams. This is why fflush(nullptr) flushes every output stream just before it.
  std::_Exit(0);
}

}  // namespace
}  // namespace orbela::host

// The exit status is run's return value, except on the window path, which ends through
// std::_Exit(0).
int main(int argc, char** argv) { return orbela::host::run(argc, argv); }
