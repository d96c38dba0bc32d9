// Runs the real executable in server-only mode from a fresh temporary
// directory, so that each test has a data directory of its own.
#pragma once

#include <httplib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "tests/common/test_util.h"  // makeTempDir, readFile, writeFile and the rest

namespace orbela::testing {

// The executable's file name in a test's folder.
#ifdef _WIN32
inline constexpr const char* kExeName = "orbela.exe";
#else
inline constexpr const char* kExeName = "orbela";
#endif

using Env = std::map<std::string, std::string>;

class RunningServer {
 public:
  // `env` entries are added to (or, with an empty value, removed from) the
  // environment of the child. `dir` reuses an existing folder (for restarts).
  explicit RunningServer(std::map<std::string, std::string> env = {},
                         std::filesystem::path dir = {});
  ~RunningServer();
  RunningServer(const RunningServer&) = delete;
  RunningServer& operator=(const RunningServer&) = delete;

  bool started() const { return port_ > 0; }
  int port() const { return port_; }
  const std::string& output() const { return output_; }
  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path dataDir() const { return dir_ / "data"; }
  int pid() const { return pid_; }

  // A client for the loopback listener.
  std::unique_ptr<httplib::Client> client() const;

  // Sends SIGTERM (or `sig`) and waits; returns the exit status (-1 for a signal).
  // On Windows any stop but SIGKILL (which ends it outright) sets the child's
  // stop event.
  int stop(int sig = 15);
  // Kills the process without letting it close anything.
  void kill();

 private:
  void launch(std::map<std::string, std::string> env);

  std::filesystem::path dir_;
  bool ownsDir_ = false;
  int pid_ = -1;
  int port_ = 0;
  int outFd_ = -1;
#ifdef _WIN32
  void* process_ = nullptr;  // handles of the child and of its output pipe
  void* outPipe_ = nullptr;
  void drainOutput();
#endif
  std::string output_;
};

}  // namespace orbela::testing
