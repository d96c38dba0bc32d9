// The executable's command line: help, version and a wrong option answer and
// end at once, before anything of a normal start happens.
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/host/running_server.h"

namespace orbela::testing {
namespace {
namespace fs = std::filesystem;

struct Outcome {
  int code = -1;
  std::string out;
  std::string err;
};

// Runs a copy of the executable in `dir` with one argument, with no display and
// the auto-start folder inside `dir`.
Outcome runWith(const fs::path& dir, const std::string& arg) {
#ifdef _WIN32
  // Through cmd.exe, which std::system uses here; its status is the exit code.
  std::string cmd = "cd /d \"" + dir.string() + "\" && " + kExeName + " " + arg +
                    " >out.txt 2>err.txt <NUL";
  Outcome r;
  r.code = std::system(cmd.c_str());
#else
  std::string cmd = "cd '" + dir.string() + "' && DISPLAY= WAYLAND_DISPLAY= XDG_CONFIG_HOME='" +
                    (dir / "config").string() + "' timeout 10 ./orbela " + arg +
                    " >out.txt 2>err.txt </dev/null";
  int status = std::system(cmd.c_str());
  Outcome r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  r.out = readFile(dir / "out.txt");
  r.err = readFile(dir / "err.txt");
  return r;
}

TEST(CommandLine, HelpVersionAndUnknownOptionsStartNothing) {
  struct Case {
    std::string arg;
    int code;
    std::string outHas;  // empty: nothing on stdout
    std::string errHas;  // empty: nothing on stderr
  };
  const Case cases[] = {
      {"--help", 0, "Usage: orbela", ""},
      {"-h", 0, "Usage: orbela", ""},
      {"--version", 0, "ORBELA-Server 1.46", ""},
      {"--bogus", 2, "", "Usage: orbela"},
      {"--server --nope", 2, "", "unknown option: --nope"},
      {"serve", 2, "", "Usage: orbela"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    fs::path dir = makeTempDir("cli");
    fs::copy_file(ORBELA_BINARY, dir / kExeName);
    Outcome r = runWith(dir, c.arg);
    EXPECT_EQ(r.code, c.code) << r.out << r.err;
    if (c.outHas.empty()) {
      EXPECT_EQ(r.out, "");
    } else {
      EXPECT_NE(r.out.find(c.outHas), std::string::npos) << r.out;
    }
    if (c.errHas.empty()) {
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
    }
    // No server ran: nothing was printed of its addresses, no data directory was
    // made and no auto-start entry written.
    EXPECT_EQ((r.out + r.err).find("Local:"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "data"));
    EXPECT_FALSE(fs::exists(dir / "config"));
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace orbela::testing
