// The HTTP server with the connection handling the library lacks: a deadline for
// the whole request head (a client that sends it a byte at a time cannot hold a
// worker for long), a cap on the connections of one client address, a longer
// listen backlog, and TLS through our own context.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

typedef struct ssl_ctx_st SSL_CTX;

namespace orbela::host {

struct ConnectionLimits {
  std::chrono::milliseconds headDeadline{10000};
  size_t perClient = 0;  // 0: no cap
  int backlog = 1024;
};

class GuardedServer : public httplib::Server {
 public:
  // `tls` (owned from here on) makes it an HTTPS server; null for plain HTTP.
  GuardedServer(ConnectionLimits limits, SSL_CTX* tls);
  ~GuardedServer() override;

  // An HTTPS server whose certificate or key could not be loaded is null.
  static std::unique_ptr<GuardedServer> plain(ConnectionLimits limits);
  static std::unique_ptr<GuardedServer> https(ConnectionLimits limits, const std::string& certPath,
                                              const std::string& keyPath);

  // The library listens with a backlog of 5; call after binding.
  void raiseBacklog();
  // Ends every open connection (after stop(), so that the workers end promptly).
  void dropConnections();

 private:
  bool process_and_close_socket(socket_t sock) override;
  bool admit(const std::string& client);
  void release(const std::string& client);
  void arm(socket_t sock);
  void disarm(socket_t sock);
  void closeSocket(socket_t sock);
  void watch();

  const ConnectionLimits limits_;
  SSL_CTX* tls_;

  std::mutex mu_;
  std::condition_variable cv_;
  std::map<std::string, size_t> perClient_;
  // Every open connection, with the moment its head must be complete (max()
  // while no head is awaited). Sockets are shut down only under mu_ and only
  // while listed, so a number reused by a later connection is never hit.
  std::map<socket_t, std::chrono::steady_clock::time_point> open_;
  bool stopping_ = false;
  std::thread watchdog_;
};

}  // namespace orbela::host
