// Shared pieces of the benchmarks: temporary folders and the real executable.
#pragma once

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>

namespace orbela::bench {

class TempDir {
 public:
  explicit TempDir(const std::string& tag);
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The executable in server-only mode, from a copy in a temporary folder.
class ServerProcess {
 public:
  ServerProcess();
  ~ServerProcess();
  int port() const { return port_; }
  int pid() const { return pid_; }
  std::unique_ptr<httplib::Client> client() const;

 private:
  TempDir dir_{"server"};
  int pid_ = -1;
  int port_ = 0;
};

}  // namespace orbela::bench
