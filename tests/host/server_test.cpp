// The host through the real executable on loopback.

#include <csignal>
#include <cstdio>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "host/socket_calls.h"
#include "store/path_text.h"
#include "tests/common/sockets.h"
#include "tests/host/running_server.h"

namespace orbela::testing {
namespace {
namespace fs = std::filesystem;

// The content type every JSON answer carries, including the empty 204 of a load with no data yet.
constexpr const char* kJson = "application/json; charset=utf-8";

// A plain socket holding a port, the way another program would, or with the
// server's own listening options.
class PortHolder {
 public:
  // With serverOptions the socket gets the server's own listen options, so held() tells whether
  // the server itself could bind the port. held_ is true only when both bind and listen succeed on
  // every interface.
  explicit PortHolder(int port, bool serverOptions = false) {
    fd_ = static_cast<int>(::socket(AF_INET, SOCK_STREAM, 0));
    if (serverOptions) host::net::setListenOptions(static_cast<socket_t>(fd_));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    held_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 1) == 0;
  }
  // Closing the socket frees the port once the holder goes out of scope.
  ~PortHolder() { closeSocket(fd_); }
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

// Whether the server could take the port: connections of earlier tests still
// closing on it (TIME_WAIT) keep only a plain socket out.
bool portFree(int port) { return PortHolder(port, true).held(); }

TEST(Server, RoutesAnswerWithTheirStatusesAndHeaders) {
  RunningServer server;
  ASSERT_TRUE(server.started()) << server.output();
  auto c = server.client();

  // A fresh data folder has no document yet, so load answers 204 with an empty body.
  auto load = c->Get("/api/load");
  ASSERT_TRUE(load);
  EXPECT_EQ(load->status, 204);
  EXPECT_EQ(load->get_header_value("Content-Type"), kJson);
  EXPECT_EQ(load->body, "");

  auto health = c->Get("/api/health");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
  EXPECT_EQ(health->get_header_value("Cache-Control"), "no-store");
  EXPECT_NE(health->body.find("\"dataExists\":false"), std::string::npos) << health->body;

  struct Case {
    const char* body;
    int status;
    const char* reply;
  };
  // The cases show that a save is accepted once both keys are present, whatever their types. "{}"
  // and text that is not JSON are both refused with the same reply.
  const Case saves[] = {{"{}", 400, "invalid json"},
                        {"not json at all", 400, "invalid json"},
                        {"{\"company\":1,\"items\":0}", 200, ""},
                        {"{\"company\":{},\"items\":[]}", 200, ""}};
  for (const Case& s : saves) {
    auto r = c->Post("/api/save", s.body, "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, s.status) << s.body;
    EXPECT_EQ(r->body, s.reply) << s.body;
  }
  auto stored = c->Get("/api/load");
  EXPECT_EQ(stored->status, 200);
  EXPECT_EQ(stored->body, "{\"company\":{},\"items\":[]}");
  // The second accepted save moved the first document into the .bak file.
  EXPECT_EQ(readFile(server.dataDir() / "orbela-data.json.bak"), "{\"company\":1,\"items\":0}");

  health = c->Get("/api/health");
  // 25 is the byte length of {"company":{},"items":[]}, the document now stored.
  EXPECT_NE(health->body.find("\"dataExists\":true,\"dataSize\":25"), std::string::npos);

  auto wrongMethod = c->Get("/api/save");
  EXPECT_EQ(wrongMethod->status, 405);
  EXPECT_EQ(wrongMethod->body, "");

  for (const char* path : {"/", "/index.html"}) {
    auto page = c->Get(path);
    EXPECT_EQ(page->status, 200) << path;
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(page->get_header_value("Cache-Control"), "no-cache");
    // The page gets a flag script inserted just before </head>.
    EXPECT_NE(page->body.find("<script>window.__OB_SERVER=1;</script></head>"), std::string::npos);
    // The page's own scripts read window.__OB_TOKEN; only the injected flag is absent.
    EXPECT_EQ(page->body.find("window.__OB_TOKEN="), std::string::npos);
  }
  // Paths outside the routes, including escapes toward the data file in plain and percent-encoded
  // form, all get the same 404 text.
  for (const char* path : {"/nothing", "/api/nothing", "/../data/orbela-data.json",
                           "/%2e%2e/data/orbela-data.json", "/data/orbela-data.json"}) {
    auto r = c->Get(path);
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->status, 404) << path;
    EXPECT_EQ(r->body, "404 page not found") << path;
  }
}

TEST(Server, InfoAndOpen) {
  Env env{{"ORBELA_PORT", "80"}};
#ifdef _WIN32
  // The folder view is a recorder here, so that what it was asked to open can
  // be read back (and no file manager appears).
  TempDir record("open");
  env["ORBELA_OPENER"] = store::pathText(fs::absolute(ORBELA_RECORD_OPEN));
  env["ORBELA_RECORD_TO"] = store::pathText(record / "opened.txt");
#endif
  RunningServer server(env);
  ASSERT_TRUE(server.started());
  auto c = server.client();
  auto info = c->Get("/api/info");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->status, 200);
  const std::string& b = info->body;
  const fs::path base = fs::canonical(server.dir());
  auto parsed = nlohmann::json::parse(b);
  EXPECT_EQ(parsed.value("baseDir", ""), store::pathText(base)) << b;
  EXPECT_EQ(parsed.value("dataFile", ""), store::pathText(base / "data" / "orbela-data.json"));
  EXPECT_NE(b.find("\"tokenRequired\":false"), std::string::npos);
  EXPECT_NE(b.find("\"tls\":false"), std::string::npos);
  EXPECT_NE(b.find("\"host\":\"127.0.0.1:" + std::to_string(server.port()) + "\""),
            std::string::npos);

  // Opening the BACKUP folder answers with a redirect to the page rather than a body.
  auto open = c->Get("/api/open?target=BACKUP");
  ASSERT_TRUE(open);
  EXPECT_EQ(open->status, 302);
  EXPECT_EQ(open->get_header_value("Location"), "/");
#ifdef _WIN32
  // The opener runs detached: wait for what it wrote.
  for (int i = 0; i < 100 && readFile(record / "opened.txt").empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // The recorder writes one line per argument, so this checks that exactly one argument, the
  // backup folder, was passed.
  EXPECT_EQ(readFile(record / "opened.txt"), store::pathText(base / "data" / "backup") + "\n");
#endif
}

TEST(Server, TokenGuardsEveryRouteButHealth) {
  // A token with a quote and a backslash, padded with spaces in the environment. The printed link
  // below shows the spaces gone and both characters percent-encoded.
  const std::string token = "s3cret\"\\x";
  RunningServer server(Env{{"ORBELA_TOKEN", " " + token + " "}});
  ASSERT_TRUE(server.started());
  EXPECT_NE(server.output().find("?token=s3cret%22%5Cx"), std::string::npos) << server.output();
  auto c = server.client();
  auto get = [&](const std::string& path, httplib::Headers h = {}) { return c->Get(path, h); };

  // Health alone answers without a token.
  EXPECT_EQ(get("/api/health")->status, 200);
  auto api = get("/api/load");
  EXPECT_EQ(api->status, 401);
  EXPECT_EQ(api->body, "{\"error\":\"unauthorized\"}");
  EXPECT_EQ(api->get_header_value("Content-Type"), kJson);
  EXPECT_EQ(get("/att/x.png")->status, 401);
  auto page = get("/");
  EXPECT_EQ(page->status, 401);
  EXPECT_NE(page->body.find("<h2>Access token required</h2>"), std::string::npos);
  EXPECT_EQ(page->get_header_value("Cache-Control"), "no-store");

  const std::string encoded = "s3cret%22%5Cx";
  struct Case {
    const char* name;
    std::string path;
    httplib::Headers headers;
    int status;
  };
  // Header, query and cookie each carry the token. A wrong header fails even beside a right query,
  // so a present header decides. A prefix of the token fails, so the whole value must match.
  const Case cases[] = {
      {"header", "/api/load", {{"X-Orbela-Token", token}}, 204},
      {"query", "/api/load?token=" + encoded, {}, 204},
      {"cookie, URL-encoded", "/api/load", {{"Cookie", "ob_token=" + encoded}}, 204},
      {"wrong header beats right query", "/api/load?token=" + encoded,
       {{"X-Orbela-Token", "wrong"}}, 401},
      {"prefix of the token", "/api/load", {{"X-Orbela-Token", "s3cret"}}, 401},
  };
  for (const Case& k : cases) EXPECT_EQ(get(k.path, k.headers)->status, k.status) << k.name;

  // A page request with the token in its query gets the token back as a script string, with the
  // quote and backslash escaped.
  auto flagged = get("/?token=" + encoded);
  EXPECT_EQ(flagged->status, 200);
  EXPECT_NE(flagged->body.find("<script>window.__OB_SERVER=1;</script><script>window.__OB_TOKEN="
                               "\"s3cret\\\"\\\\x\";</script></head>"),
            std::string::npos);
}

TEST(Server, BusyPortGivesTheNextAndIsRemembered) {
  // 8080 is held by a plain socket, so the server must move to the first port from 8081 up that
  // its own options can bind.
  PortHolder busy(8080);
  // Looked up just before each start: servers of other tests come and go on these ports.
  auto firstFree = [] {
    for (int p = 8081; p <= 8099; ++p) {
      if (portFree(p)) return p;
    }
    return 0;
  };
  int expected = firstFree();
  ASSERT_GT(expected, 0);
  fs::path dir = makeTempDir("port");
  {
    // ORBELA_PORT that is not a number is ignored. The chosen port is written to lan-port.txt in
    // the data folder.
    RunningServer server(Env{{"ORBELA_PORT", "not-a-port"}}, dir);
    ASSERT_TRUE(server.started());
    EXPECT_EQ(readFile(dir / "data" / "lan-port.txt"), std::to_string(expected));
    auto health = server.client()->Get("/api/health");
    EXPECT_NE(health->body.find("\"lanPort\":" + std::to_string(expected)), std::string::npos);
    // The LAN listener serves the same routes.
    httplib::Client lan("127.0.0.1", expected);
    auto r = lan.Get("/api/health");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
  }
  // A saved port that is not a port is ignored.
  writeFile(dir / "data" / "lan-port.txt", "70000");
  expected = firstFree();
  {
    RunningServer server(Env{}, dir);
    ASSERT_TRUE(server.started());
    EXPECT_EQ(readFile(dir / "data" / "lan-port.txt"), std::to_string(expected));
  }
  // The folder came from this test, not from RunningServer, so the test removes it itself.
  fs::remove_all(dir);
}

TEST(Server, OnlyOneTlsVariableMeansPlainHttp) {
  // Only the certificate is set, so the server serves plain HTTP.
  RunningServer server(Env{{"ORBELA_TLS_CERT", "/nonexistent/cert.pem"}});
  ASSERT_TRUE(server.started());
  auto info = server.client()->Get("/api/info");
  EXPECT_NE(info->body.find("\"tls\":false"), std::string::npos);
}

TEST(Server, UnloadableTlsFilesAreReportedNotSilent) {
  RunningServer server(Env{{"ORBELA_TLS_CERT", "/nonexistent/cert.pem"},
                        {"ORBELA_TLS_KEY", "/nonexistent/key.pem"}});
  ASSERT_TRUE(server.started()) << server.output();
#ifdef ORBELA_NO_TLS
  // A build without HTTPS says so instead of trying the files.
  EXPECT_NE(server.output().find("HTTPS is not part of this build"), std::string::npos)
      << server.output();
#else
  EXPECT_NE(server.output().find("HTTPS could not start"), std::string::npos) << server.output();
#endif
  auto info = server.client()->Get("/api/info");
  // Both files are named but cannot be loaded: the server still starts, reports the failure, lists
  // no LAN addresses and still reports tls as true.
  EXPECT_NE(info->body.find("\"lan\":[]"), std::string::npos) << info->body;
  EXPECT_NE(info->body.find("\"tls\":true"), std::string::npos);
}

TEST(Server, StopsCleanlyOnSignals) {
  for (int sig : {SIGTERM, SIGINT}) {
    RunningServer server;
    ASSERT_TRUE(server.started());
    // Both SIGTERM and SIGINT must end the server with exit status 0.
    EXPECT_EQ(server.stop(sig), 0) << sig;
  }
}

// Sends a request whose body is `total` bytes of a JSON array that never
// closes, the way a browser would, and stops sending as soon as the server
// answers. Returns the status line and body, or an empty text.
std::string postEndless(int port, bool chunked, size_t total) {
  int fd = static_cast<int>(::socket(AF_INET, SOCK_STREAM, 0));
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return {};
  std::string head = "POST /api/save HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
  head += chunked ? "Transfer-Encoding: chunked\r\n\r\n"
                  : "Content-Length: " + std::to_string(total) + "\r\n\r\n";
  ::send(fd, head.data(), head.size(), kNoSignal);
  // A 1 MiB block whose first byte '[' opens an array. From the second block on that byte is a
  // space, so the array never closes.
  std::string block(1 << 20, ' ');
  block[0] = '[';
  std::string reply;
  for (size_t sent = 0; sent < total;) {
    pollfd p = pollIn(fd);
    // A zero-timeout poll before each block: a readable socket means the server has already
    // answered, so sending stops.
    if (pollSockets(&p, 1, 0) > 0) break;  // the server has answered
    std::string piece = block;
    if (chunked) {
      char size[32];
      // The chunk size is written in hex, so 1<<20 becomes 100000.
      std::snprintf(size, sizeof size, "%zx\r\n", block.size());
      piece = size + block + "\r\n";
    }
    // A failed send means the server closed the connection; the reply already sent can still be
    // read below.
    if (::send(fd, piece.data(), piece.size(), kNoSignal) < 0) break;
    block[0] = ' ';
    // Only the payload is counted, so a chunked request sends its framing on top of total.
    sent += block.size();
  }
  char buf[4096];
  for (;;) {
    pollfd p = pollIn(fd);
    if (pollSockets(&p, 1, 10000) <= 0) break;
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    reply.append(buf, static_cast<size_t>(n));
    // Reading stops as soon as the refusal text has arrived, without waiting for the server to
    // close.
    if (reply.find("invalid json") != std::string::npos) break;
  }
  closeSocket(fd);
  size_t cont = reply.find("HTTP/1.1 100 Continue\r\n\r\n");
  // An interim "HTTP/1.1 100 Continue" plus its blank line is exactly 25 bytes. It is stripped
  // only when it leads the reply, so the status check sees the final answer.
  if (cont == 0) reply.erase(0, 25);
  return reply;
}

TEST(Server, OversizedAndChunkedBodiesAreRefusedAndChangeNothing) {
  RunningServer server;
  ASSERT_TRUE(server.started());
  auto c = server.client();
  ASSERT_EQ(c->Post("/api/save", "{\"company\":{},\"items\":[],\"keep\":\"me\"}", "application/json")->status, 200);

  // 134217728 bytes is 128 MiB; adding 8 MiB gives 142606336 bytes per attempt.
  const size_t overLimit = 134217728 + (8 << 20);
  for (bool chunked : {false, true}) {
    std::string reply = postEndless(server.port(), chunked, overLimit);
    // rfind with position 0 tests that the reply starts with a 400 status line.
    EXPECT_EQ(reply.rfind("HTTP/1.1 400", 0), 0u) << chunked << reply;
    EXPECT_NE(reply.find("invalid json"), std::string::npos) << chunked;
  }
  // A chunked body on a method the library reads whole is refused outright.
  auto getChunked = server.client()->Get("/api/load", {{"Transfer-Encoding", "chunked"}});
  // The check runs only if the client gets an answer at all.
  if (getChunked) {
    EXPECT_EQ(getChunked->status, 413);
  }
  auto still = server.client()->Get("/api/load");
  ASSERT_TRUE(still);
  // Neither refused body touched the stored document.
  EXPECT_EQ(still->body, "{\"company\":{},\"items\":[],\"keep\":\"me\"}");
}

TEST(Server, RefusedBodyDoesNotSpoilTheNextRequestOnTheConnection) {
  RunningServer server;
  ASSERT_TRUE(server.started());
  auto c = server.client();
  c->set_keep_alive(true);
  const std::string body(5000, 'x');
  // A 5000-byte body is refused on an unknown path and sent to health. In both cases the next
  // request on the same keep-alive client must still get 200.
  for (const char* path : {"/api/unknown", "/api/health"}) {
    auto refused = c->Post(path, body, "text/plain");
    ASSERT_TRUE(refused) << path;
    auto next = c->Get("/api/health");
    ASSERT_TRUE(next) << path;
    EXPECT_EQ(next->status, 200) << path;
  }
}

TEST(Server, ManyOverlappingRangesAreRefused) {
  RunningServer server;
  ASSERT_TRUE(server.started());
  auto c = server.client();
  ASSERT_EQ(c->Post("/api/save", "{\"company\":{},\"items\":[],\"data\":\"0123456789abcdef\"}", "application/json")->status, 200);
  // 51 ranges, each starting at byte 0, are refused with 416, while a single range is not.
  std::string many = "bytes=0-";
  for (int i = 0; i < 50; ++i) many += ",0-";
  auto r = c->Get("/api/load", {{"Range", many}});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 416);
  auto one = c->Get("/api/load", {{"Range", "bytes=0-3"}});
  EXPECT_NE(one->status, 416);
}

TEST(Server, IdleKeepAliveConnectionsDoNotStallOthers) {
  RunningServer server;
  ASSERT_TRUE(server.started());
  // Sixteen clients that each made one request and keep their connection open.
  std::vector<std::unique_ptr<httplib::Client>> idle;
  // Sixteen keep-alive clients stay connected after one request each. A fresh client with
  // two-second timeouts must still be served.
  for (int i = 0; i < 16; ++i) {
    auto c = server.client();
    c->set_keep_alive(true);
    ASSERT_EQ(c->Get("/api/health")->status, 200);
    idle.push_back(std::move(c));
  }
  auto c = server.client();
  c->set_connection_timeout(2, 0);
  c->set_read_timeout(2, 0);
  auto r = c->Get("/api/health");
  ASSERT_TRUE(r) << "a fresh client was stalled by idle connections";
  EXPECT_EQ(r->status, 200);
}

TEST(Server, GzipOnlyForLanClientsThatAskForIt) {
  int lanPort = 0;
  // The LAN port is searched downward from 8099, the opposite end from the test that starts at
  // 8081.
  for (int p = 8099; p >= 8080 && !lanPort; --p) {
    if (portFree(p)) lanPort = p;
  }
  ASSERT_GT(lanPort, 0);
  RunningServer server(Env{{"ORBELA_PORT", std::to_string(lanPort)}});
  ASSERT_TRUE(server.started());
  std::string doc = "{\"company\":{},\"items\":[],\"rows\":[";
  // 2000 identical rows compress well, so a gzip body under a quarter of the document's size is
  // expected.
  for (int i = 0; i < 2000; ++i) doc += (i ? "," : "") + std::string("{\"n\":\"row\"}");
  doc += "]}";
  ASSERT_EQ(server.client()->Post("/api/save", doc, "application/json")->status, 200);

  // The loopback listener sends the body uncompressed even when the client asks for gzip.
  auto viaLoopback = server.client()->Get("/api/load", {{"Accept-Encoding", "gzip, br"}});
  EXPECT_EQ(viaLoopback->get_header_value("Content-Encoding"), "");
  EXPECT_EQ(viaLoopback->body, doc);

  httplib::Client lan("127.0.0.1", lanPort);
  // With decompression off, the client keeps the raw gzip bytes, so their size can be compared.
  lan.set_decompress(false);
  auto packed = lan.Get("/api/load", {{"Accept-Encoding", "gzip, deflate, br"}});
  ASSERT_TRUE(packed);
  EXPECT_EQ(packed->get_header_value("Content-Encoding"), "gzip");
  EXPECT_LT(packed->body.size(), doc.size() / 4);
  httplib::Client lanPlain("127.0.0.1", lanPort);
  lanPlain.set_decompress(true);
  auto unpacked = lanPlain.Get("/api/load", {{"Accept-Encoding", "gzip"}});
  EXPECT_EQ(unpacked->body, doc);
  // q=0 declines gzip, so the body goes uncompressed.
  auto refused = lan.Get("/api/load", {{"Accept-Encoding", "gzip;q=0"}});
  EXPECT_EQ(refused->get_header_value("Content-Encoding"), "");
}

TEST(Server, ParallelSavesAndLoadsNeverSeeATornDocument) {
  RunningServer server;
  ASSERT_TRUE(server.started());
  std::set<std::string> saved;
  std::vector<std::string> docs;
  for (int w = 0; w < 4; ++w) {
    for (int i = 0; i < 25; ++i) {
      // Each document differs by writer, index, pad length (97 bytes more per index) and pad
      // letter ('a' plus the writer). A body mixing two saves would therefore match no entry in
      // saved.
      docs.push_back("{\"company\":{},\"items\":[],\"writer\":" + std::to_string(w) + ",\"i\":" + std::to_string(i) +
                     ",\"pad\":\"" + std::string(20000 + 97 * i, 'a' + w) + "\"}");
    }
  }
  saved.insert(docs.begin(), docs.end());
  std::atomic<int> bad{0}, loads{0};
  std::vector<std::thread> threads;
  for (int w = 0; w < 4; ++w) {
    threads.emplace_back([&, w] {
      auto c = server.client();
      for (int i = 0; i < 25; ++i) {
        if (c->Post("/api/save", docs[w * 25 + i], "application/json")->status != 200) ++bad;
      }
    });
    // One loader runs beside each writer, making 4 times 40, or 160, loads in all.
    threads.emplace_back([&] {
      auto c = server.client();
      for (int i = 0; i < 40; ++i) {
        auto r = c->Get("/api/load");
        if (!r) {
          ++bad;
          continue;
        }
        // A 200 body must equal one whole saved document. A 204 before the first save lands is
        // counted as a load but not as bad.
        if (r->status == 200 && !saved.count(r->body)) ++bad;
        ++loads;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(bad.load(), 0);
  EXPECT_EQ(loads.load(), 160);
}

}  // namespace
}  // namespace orbela::testing
