// The two listeners: loopback for the desktop window, LAN for other devices.
#pragma once

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

#include "host/guarded_server.h"
#include "host/router.h"
#include "store/status.h"
#include "store/store.h"

namespace orbela::host {

class Servers {
 public:
  Servers() = default;
  Servers(const Servers&) = delete;
  Servers& operator=(const Servers&) = delete;
  ~Servers() { stopAll(); }

  // Opens both listeners and starts serving. Fails only when the loopback
  // listener cannot be opened; a LAN side that cannot start is reported in
  // lanProblem().
  Status start(store::Store& store);

  const std::string& localUrl() const { return localUrl_; }
  bool lanOpen() const { return state_.lanOpen; }
  int lanPort() const { return state_.lanPort; }
  const std::string& lanProblem() const { return lanProblem_; }

  void closeLoopback();
  void stopAll();

 private:
  void startLan();

  ServerState state_;
  std::string localUrl_;
  std::string lanProblem_;
  std::unique_ptr<GuardedServer> loopback_, lan_;
  std::thread loopbackThread_, lanThread_;
};

// The checks every request passes before routing; true when it was answered.
bool guardRequest(const httplib::Request& req, httplib::Response& res, bool fromLan);

// False for a Range header whose parts are too many or overlap, which would
// multiply a file in the reply.
bool rangeHeaderAcceptable(std::string_view header);

}  // namespace orbela::host
