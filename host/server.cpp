#include "host/server.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

#include "host/auth.h"
#include "host/config.h"
#include "host/http_util.h"
#include "host/lan.h"
#include "host/request_guard.h"
#include "host/socket_calls.h"
#include "host/task_queue.h"

namespace orbela::host {

namespace {

// Idle keep-alive connections each hold a worker; leave plenty of room.
constexpr size_t kMaxWorkers = 512;
// Above every route's own limit; each route cuts its body while reading.
constexpr size_t kPayloadCeiling = 256u * 1024 * 1024;
constexpr size_t kMaxRanges = 16;
// A request head (and a TLS handshake) must be complete this long after the
// connection opened or its previous reply went out.
constexpr std::chrono::seconds kHeadDeadline{10};
// Connections one LAN address may hold at once; a browser opens six per host.
constexpr size_t kMaxConnectionsPerClient = 32;
constexpr int kListenBacklog = 1024;
// Where the web client's compression wish is kept once the library's own
// compression has been turned off.
constexpr const char* kAcceptEncodingStash = "X-Orbela-Accept-Encoding";

struct Span {
  uint64_t from, to;  // inclusive; open ends reach the top
};

bool parseRange(std::string_view part, Span* out) {
  constexpr uint64_t kTop = std::numeric_limits<uint64_t>::max();
  part = trim(part);
  size_t dash = part.find('-');
  if (dash == std::string_view::npos) return false;
  std::string_view a = trim(part.substr(0, dash)), b = trim(part.substr(dash + 1));
  auto number = [](std::string_view s, uint64_t* v) {
    if (s.empty() || s.size() > 19) return false;
    *v = 0;
    for (char c : s) {
      if (c < '0' || c > '9') return false;
      *v = *v * 10 + static_cast<uint64_t>(c - '0');
    }
    return true;
  };
  uint64_t x = 0, y = 0;
  if (a.empty()) {  // suffix range: the last y bytes
    if (!number(b, &y)) return false;
    *out = {kTop - y, kTop};
    return true;
  }
  if (!number(a, &x)) return false;
  if (b.empty()) {
    *out = {x, kTop};
    return true;
  }
  if (!number(b, &y) || y < x) return false;
  *out = {x, y};
  return true;
}

void disableLibraryCompression(const httplib::Request& req) {
  // The library would compress on its own (even with brotli at its slowest);
  // compression is decided by our reply code instead.
  auto& headers = const_cast<httplib::Headers&>(req.headers);
  std::string wish = req.get_header_value("Accept-Encoding");
  headers.erase("Accept-Encoding");
  headers.erase(kAcceptEncodingStash);
  if (!wish.empty()) headers.emplace(kAcceptEncodingStash, wish);
}

bool bodyWithoutReader(const httplib::Request& req) {
  // GET, HEAD and OPTIONS bodies are read whole by the library; a chunked one
  // would have no size limit.
  bool readerMethod = req.method == "POST" || req.method == "PUT" || req.method == "PATCH" ||
                      req.method == "DELETE";
  return !readerMethod && req.has_header("Transfer-Encoding");
}

void configure(httplib::Server& svr, ServerState& state, bool fromLan) {
  svr.new_task_queue = [] { return new GrowingTaskQueue(kMaxWorkers); };
  svr.set_socket_options(net::setListenOptions);
  svr.set_payload_max_length(kPayloadCeiling);
  // A reply whose body follows its head in a second write would otherwise wait
  // for the client's delayed acknowledgement (40 ms on Linux).
  svr.set_tcp_nodelay(true);
  svr.set_pre_routing_handler([fromLan](const httplib::Request& req, httplib::Response& res) {
    return guardRequest(req, res, fromLan) ? httplib::Server::HandlerResponse::Handled
                                           : httplib::Server::HandlerResponse::Unhandled;
  });
  auto plain = [&state, fromLan](const httplib::Request& req, httplib::Response& res) {
    Exchange ex{req, res, nullptr, state, fromLan};
    dispatch(ex);
  };
  auto withBody = [&state, fromLan](const httplib::Request& req, httplib::Response& res,
                                    const httplib::ContentReader& reader) {
    Exchange ex{req, res, &reader, state, fromLan};
    dispatch(ex);
  };
  const std::string all = ".*";
  svr.Get(all, plain);
  svr.Options(all, plain);
  svr.Post(all, withBody);
  svr.Put(all, withBody);
  svr.Patch(all, withBody);
  svr.Delete(all, withBody);
}

// The library ignores stop() until its listener loop runs, so a stop request
// that comes early would be lost; wait (briefly) until the loop is up.
void waitUntilListening(httplib::Server& server, const std::thread& thread) {
  for (int i = 0; i < 500 && !server.is_running() && thread.joinable(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

bool rangeHeaderAcceptable(std::string_view header) {
  header = trim(header);
  if (header.empty()) return true;
  if (!startsWith(header, "bytes=")) return true;  // the library ignores other units
  std::vector<Span> spans;
  std::string_view rest = header.substr(6);
  size_t pos = 0;
  while (pos <= rest.size()) {
    size_t end = rest.find(',', pos);
    if (end == std::string_view::npos) end = rest.size();
    Span s{};
    if (!parseRange(rest.substr(pos, end - pos), &s)) return false;
    spans.push_back(s);
    if (spans.size() > kMaxRanges) return false;
    pos = end + 1;
  }
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
  for (size_t i = 1; i < spans.size(); ++i) {
    if (spans[i].from <= spans[i - 1].to) return false;
  }
  return true;
}

bool guardRequest(const httplib::Request& req, httplib::Response& res, bool fromLan) {
  disableLibraryCompression(req);
  if (refuseForeign(req, res, fromLan ? config::serverScheme() : "http")) return true;
  if (refuseUnauthorized(req, res, config::accessToken())) return true;
  if (bodyWithoutReader(req)) {
    res.status = 413;
    res.set_header("Connection", "close");
    return true;
  }
  if (!rangeHeaderAcceptable(req.get_header_value("Range"))) {
    res.status = 416;
    return true;
  }
  return false;
}

Status Servers::start(store::Store& store) {
  state_.store = &store;
  state_.lanPort = config::kDefaultLanPort;
  // Only this PC reaches the loopback listener: no cap per address there.
  loopback_ = GuardedServer::plain({kHeadDeadline, 0, kListenBacklog});
  configure(*loopback_, state_, /*fromLan=*/false);
  int port = loopback_->bind_to_any_port("127.0.0.1");
  if (port <= 0) return Status::internal("listen tcp 127.0.0.1:0: cannot open the loopback listener");
  loopback_->raiseBacklog();
  loopbackThread_ = std::thread([this] { loopback_->listen_after_bind(); });
  waitUntilListening(*loopback_, loopbackThread_);
  localUrl_ = "http://127.0.0.1:" + std::to_string(port) + "/";
  startLan();
  return Status::ok();
}

void Servers::startLan() {
  const ConnectionLimits limits{kHeadDeadline, kMaxConnectionsPerClient, kListenBacklog};
  std::unique_ptr<GuardedServer> server;
  if (config::tlsEnabled()) {
    auto [cert, key] = config::tlsPaths();
    auto tls = GuardedServer::https(limits, cert, key);
#ifdef ORBELA_NO_TLS
    if (!tls) {
      lanProblem_ = "HTTPS is not part of this build; no LAN listener is open.";
      return;
    }
#endif
    if (!tls) {
      lanProblem_ = "HTTPS could not start: the certificate (" + std::string(config::kEnvTlsCert) +
                    ") or key (" + std::string(config::kEnvTlsKey) +
                    ") cannot be loaded; no LAN listener is open.";
      return;
    }
    server = std::move(tls);
  } else {
    server = GuardedServer::plain(limits);
  }
  configure(*server, state_, /*fromLan=*/true);
  store::Store& store = *state_.store;
  for (int port : lanPortCandidates(config::envLanPort(), savedLanPort(store))) {
    if (!server->bind_to_port("0.0.0.0", port)) continue;
    server->raiseBacklog();
    state_.lanPort = port;
    state_.lanOpen = true;
    rememberLanPort(store, port);
    lan_ = std::move(server);
    lanThread_ = std::thread([this] { lan_->listen_after_bind(); });
    waitUntilListening(*lan_, lanThread_);
    return;
  }
  lanProblem_ = "No LAN port from the candidates could be opened; other devices cannot connect.";
}

void Servers::closeLoopback() {
  if (loopback_) {
    loopback_->stop();
    loopback_->dropConnections();
  }
  if (loopbackThread_.joinable()) loopbackThread_.join();
}

void Servers::stopAll() {
  closeLoopback();
  if (lan_) {
    lan_->stop();
    lan_->dropConnections();
  }
  if (lanThread_.joinable()) lanThread_.join();
}

}  // namespace orbela::host
