/*
 * Replaces the HTTP library's per-connection handling. Each socket is admitted by a per-address
 * count and given a head deadline, then runs an optional TLS handshake and a loop of keep-alive
 * requests through process_request. A watchdog thread, started in the constructor and joined in
 * the destructor, shuts down any listed socket whose deadline has passed. perClient_, open_ and
 * stopping_ are shared between workers and the watchdog, and only under mu_.
 */
#include "host/guarded_server.h"

#ifdef ORBELA_NO_TLS
#include "host/no_tls.h"
#else
#include <openssl/err.h>
#include <openssl/ssl.h>
#endif

#include <cerrno>

#include "host/socket_calls.h"

namespace orbela::host {

#ifdef ORBELA_NO_TLS
using namespace no_tls;
#endif

namespace {

using Clock = std::chrono::steady_clock;
constexpr Clock::time_point kNoDeadline = Clock::time_point::max();

bool waitFor(socket_t sock, short events, time_t sec, time_t usec) {
  pollfd p{sock, events, 0};
  // The library's seconds and microseconds become poll milliseconds; 5 s and 500000 us give 5500.
  // An interrupted poll is retried with the full wait.
  int ms = static_cast<int>(sec * 1000 + usec / 1000);
  int r;
  do {
    r = net::pollSockets(&p, 1, ms);
  } while (r < 0 && net::interrupted());
  return r > 0 && !(p.revents & POLLNVAL);
}

void addressOf(bool peer, socket_t sock, std::string& ip, int& port) {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  int r = peer ? ::getpeername(sock, reinterpret_cast<sockaddr*>(&addr), &len)
               : ::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
  // On failure, ip and port keep their previous values. An address of another family leaves port
  // unchanged and ip empty.
  if (r != 0) return;
  char text[INET6_ADDRSTRLEN] = {};
  if (addr.ss_family == AF_INET) {
    auto* in = reinterpret_cast<sockaddr_in*>(&addr);
    ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    port = ntohs(in->sin_port);
  } else if (addr.ss_family == AF_INET6) {
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&addr);
    ::inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
    port = ntohs(in6->sin6_port);
  }
  ip = text;
}

// One connection, plain or TLS, with the library's read and write time-outs.
class Connection : public httplib::Stream {
 public:
  Connection(socket_t sock, SSL* ssl, time_t rs, time_t ru, time_t ws, time_t wu)
      : sock_(sock), ssl_(ssl), rs_(rs), ru_(ru), ws_(ws), wu_(wu) {}

  bool is_readable() const override {
    // Decrypted bytes already buffered inside TLS do not show on the socket, so they are checked
    // before polling.
    return (ssl_ && SSL_pending(ssl_) > 0) || waitFor(sock_, POLLIN, rs_, ru_);
  }
  bool is_writable() const override { return waitFor(sock_, POLLOUT, ws_, wu_); }

  ssize_t read(char* ptr, size_t size) override {
    if (!is_readable()) return -1;
    if (ssl_) {
      int n = SSL_read(ssl_, ptr, static_cast<int>(std::min<size_t>(size, INT32_MAX)));
      // A clean TLS close reads as 0, like a closed plain socket; any other failure returns -1.
      return n > 0 ? n : (SSL_get_error(ssl_, n) == SSL_ERROR_ZERO_RETURN ? 0 : -1);
    }
    ssize_t n;
    do {
      n = net::receive(sock_, ptr, size);
    } while (n < 0 && net::interrupted());
    return n;
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    if (ssl_) {
      int n = SSL_write(ssl_, ptr, static_cast<int>(std::min<size_t>(size, INT32_MAX)));
      return n > 0 ? n : -1;
    }
    ssize_t n;
    do {
      n = net::sendSome(sock_, ptr, size);
    } while (n < 0 && net::interrupted());
    return n;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    addressOf(true, sock_, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    addressOf(false, sock_, ip, port);
  }
  socket_t socket() const override { return sock_; }

 private:
  socket_t sock_;
  SSL* ssl_;
  time_t rs_, ru_, ws_, wu_;
};

}  // namespace

GuardedServer::GuardedServer(ConnectionLimits limits, SSL_CTX* tls)
    : limits_(limits), tls_(tls), watchdog_([this] { watch(); }) {}

GuardedServer::~GuardedServer() {
  {
    std::lock_guard lk(mu_);
    stopping_ = true;
  }
  cv_.notify_all();
  watchdog_.join();
  if (tls_) SSL_CTX_free(tls_);
}

std::unique_ptr<GuardedServer> GuardedServer::plain(ConnectionLimits limits) {
  return std::make_unique<GuardedServer>(limits, nullptr);
}

std::unique_ptr<GuardedServer> GuardedServer::https(ConnectionLimits limits,
                                                    const std::string& certPath,
                                                    const std::string& keyPath) {
#ifdef ORBELA_NO_TLS
  (void)limits, (void)certPath, (void)keyPath;
  return nullptr;
#else
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  if (!ctx) return nullptr;
  // Refuses protocol versions below TLS 1.2. A certificate chain or key that fails to load, or a
  // pair that does not match, frees the context and gives null.
  SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
  if (SSL_CTX_use_certificate_chain_file(ctx, certPath.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(ctx, keyPath.c_str(), SSL_FILETYPE_PEM) != 1 ||
      SSL_CTX_check_private_key(ctx) != 1) {
    ERR_clear_error();
    SSL_CTX_free(ctx);
    return nullptr;
  }
  return std::make_unique<GuardedServer>(limits, ctx);
#endif
}

void GuardedServer::raiseBacklog() {
  socket_t sock = svr_sock_;
  if (sock != INVALID_SOCKET) ::listen(sock, limits_.backlog);
}

void GuardedServer::dropConnections() {
  std::lock_guard lk(mu_);
  for (auto& [sock, deadline] : open_) net::shutdownBoth(sock);
}

bool GuardedServer::admit(const std::string& client) {
  std::lock_guard lk(mu_);
  size_t& n = perClient_[client];
  // With perClient at 0, every client is admitted. With 4, a fifth connection from the same
  // address is refused, and its socket is closed at once.
  if (limits_.perClient && n >= limits_.perClient) {
    if (n == 0) perClient_.erase(client);
    return false;
  }
  ++n;
  return true;
}

void GuardedServer::release(const std::string& client) {
  std::lock_guard lk(mu_);
  auto it = perClient_.find(client);
  // Entries are erased at zero, so the map holds only addresses that have open connections.
  if (it != perClient_.end() && --it->second == 0) perClient_.erase(it);
}

void GuardedServer::arm(socket_t sock) {
  {
    std::lock_guard lk(mu_);
    open_[sock] = Clock::now() + limits_.headDeadline;
  }
  // Wakes the watchdog so it recomputes its wait, because the new deadline may come before the one
  // it is sleeping towards.
  cv_.notify_all();
}

void GuardedServer::disarm(socket_t sock) {
  std::lock_guard lk(mu_);
  auto it = open_.find(sock);
  // The entry stays listed with no deadline instead of being erased, so dropConnections still
  // reaches it and the watchdog leaves it alone.
  if (it != open_.end()) it->second = kNoDeadline;
}

void GuardedServer::closeSocket(socket_t sock) {
  {
    std::lock_guard lk(mu_);
    open_.erase(sock);
  }
  net::shutdownBoth(sock);
  net::closeSocket(sock);
}

void GuardedServer::watch() {
  std::unique_lock lk(mu_);
  while (!stopping_) {
    Clock::time_point next = kNoDeadline;
    Clock::time_point now = Clock::now();
    for (auto& [sock, deadline] : open_) {
      if (deadline <= now) {
        // The blocked read returns at once and the library ends the connection.
        net::shutdownBoth(sock);
        // Set to max so the socket is shut down once, not on every pass.
        deadline = kNoDeadline;
      } else if (deadline < next) {
        next = deadline;
      }
    }
    if (next == kNoDeadline) {
      cv_.wait(lk);
    } else {
      cv_.wait_until(lk, next);
    }
  }
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
  std::string client;
  int port = 0;
  addressOf(true, sock, client, port);
  if (!admit(client)) {
    net::shutdownBoth(sock);
    net::closeSocket(sock);
    return false;
  }
  arm(sock);  // the deadline covers the TLS handshake and the first head
  SSL* ssl = nullptr;
  bool ok = true;
  if (tls_) {
    ssl = SSL_new(tls_);
    ok = ssl && SSL_set_fd(ssl, sock) == 1 && SSL_accept(ssl) == 1;
  }
  bool ret = false;
  if (ok) {
    Connection conn(sock, ssl, read_timeout_sec_, read_timeout_usec_, write_timeout_sec_,
                    write_timeout_usec_);
    size_t left = keep_alive_max_count_;
    // Stops when the library's listening socket is gone or after keep_alive_max_count_ requests.
    // The last request is told to close the connection.
    for (bool first = true; svr_sock_ != INVALID_SOCKET && left > 0; first = false, --left) {
      if (!first) {
        // Each later request first waits up to the keep-alive time-out for data, then gets a fresh
        // head deadline.
        if (!(ssl && SSL_pending(ssl) > 0) && !waitFor(sock, POLLIN, keep_alive_timeout_sec_, 0)) {
          break;
        }
        arm(sock);
      }
      bool closed = false;
      ret = process_request(conn, left == 1, closed, [&](httplib::Request& req) {
        disarm(sock);  // the head is in; the body has time-outs of its own
        conn.get_remote_ip_and_port(req.remote_addr, req.remote_port);
        conn.get_local_ip_and_port(req.local_addr, req.local_port);
      });
      // Disarmed again in case the head never completed and the callback did not run.
      disarm(sock);
      if (!ret || closed) break;
    }
  }
  if (ssl) {
    // A close notice is sent only after a successful handshake. The thread's TLS error queue is
    // then cleared, so errors from this connection do not reach the next connection on this
    // thread.
    if (ok) SSL_shutdown(ssl);
    SSL_free(ssl);
    ERR_clear_error();
  }
  closeSocket(sock);
  release(client);
  return ret;
}

}  // namespace orbela::host
