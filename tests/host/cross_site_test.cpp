// Requests that a page on another web site can make through a browser: cross-site
// state changes, foreign host names (DNS rebinding), and JSON routes posted as
// text or forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/host/running_server.h"

namespace orbela::testing {
namespace {
namespace fs = std::filesystem;

// The seed document saved before any case, so the data file exists and every refused request can
// be checked against the same unchanged bytes.
constexpr const char* kDoc = "{\"company\":{\"name\":\"orig\"},\"items\":[]}";
constexpr const char* kJson = "application/json";
// The boundary XX here must match the --XX delimiters and the closing --XX-- in kFormBody, or the
// form cases would fail as malformed rather than on their origin.
constexpr const char* kForm = "multipart/form-data; boundary=XX";
const std::string kFormBody =
    "--XX\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.zip\"\r\n"
    "Content-Type: application/zip\r\n\r\nPK\r\n--XX--\r\n";

// Counts only regular files directly inside dir. directory_iterator throws when dir is absent, so
// every directory counted here must already exist.
size_t filesIn(const fs::path& dir) {
  size_t n = 0;
  for (const auto& e : fs::directory_iterator(dir)) n += e.is_regular_file() ? 1 : 0;
  return n;
}

TEST(CrossSite, ForeignOriginsHostsAndContentTypesAreRefusedAndChangeNothing) {
  RunningServer server;
  ASSERT_TRUE(server.started()) << server.output();
  auto c = server.client();
  // The save carries no origin headers and a JSON type, so it passes; its bytes become the
  // reference each case below is compared with.
  ASSERT_EQ(c->Post("/api/save", kDoc, kJson)->status, 200);
  // self is the host:port the page itself is served from. other differs only by port. rebound
  // keeps the port but puts a foreign name in Host, as a page reached through a rebound DNS name
  // would send.
  const std::string self = "127.0.0.1:" + std::to_string(server.port());
  const std::string other = "http://127.0.0.1:" + std::to_string(server.port() + 1);
  const std::string evil = "http://evil.example";
  const std::string rebound = "evil.example:" + std::to_string(server.port());
  const std::string patch = "{\"del\":{\"items\":[\"x\"]},\"obj\":{\"company\":{\"name\":\"pwned\"}}}";
  const std::string save = "{\"company\":{\"name\":\"pwned\"},\"items\":[]}";

  // One request and the status it must get; type and body are unused for GET cases.
  struct Case {
    const char* method;
    std::string path;
    httplib::Headers headers;
    std::string type, body;
    int status;
  };
  // 403 cases carry a foreign Origin, Referer, Sec-Fetch-Site or Host. 415 cases carry no such
  // header but post text/plain or urlencoded bodies, which a page on another site can send without
  // a preflight.
  const std::vector<Case> cases = {
      {"POST", "/api/save", {{"Origin", evil}}, "text/plain", save, 403},
      {"POST", "/api/save", {{"Origin", evil}}, kJson, save, 403},
      {"POST", "/api/save", {{"Origin", other}}, kJson, save, 403},  // another port is another origin
      {"POST", "/api/save", {{"Origin", "null"}}, kJson, save, 403},
      {"POST", "/api/save", {{"Referer", evil + "/page.html"}}, kJson, save, 403},
      {"POST", "/api/save", {{"Sec-Fetch-Site", "cross-site"}}, kJson, save, 403},
      {"POST", "/api/save", {}, "text/plain", save, 415},
      {"POST", "/api/save", {}, "application/x-www-form-urlencoded", save, 415},
      {"POST", "/api/patch", {{"Origin", evil}}, "text/plain", patch, 403},
      {"POST", "/api/patch", {}, "text/plain", patch, 415},
      {"POST", "/api/patch", {{"Host", rebound}, {"Origin", "http://" + rebound}}, kJson, patch, 403},
      {"GET", "/api/load", {{"Host", rebound}}, "", "", 403},
      {"GET", "/", {{"Host", rebound}}, "", "", 403},
      {"GET", "/api/info", {{"Host", "127.0.0.1.evil.example"}}, "", "", 403},
      {"POST", "/api/att", {{"Origin", evil}}, kForm, kFormBody, 403},
      {"POST", "/api/att", {}, "text/plain", "{\"name\":\"a.pdf\",\"data\":\"YWJj\"}", 415},
      {"POST", "/api/att/del", {{"Origin", evil}}, kJson, "{\"url\":\"/att/x\"}", 403},
      {"POST", "/api/att/gc", {{"Origin", evil}}, kJson, "{\"keep\":[]}", 403},
      {"POST", "/api/att/gc", {}, "text/plain", "{\"keep\":[]}", 415},
      {"POST", "/api/restore", {{"Origin", evil}}, kForm, kFormBody, 403},
      {"POST", "/api/backup-restore", {{"Origin", evil}}, kJson, "{\"name\":\"a.json\"}", 403},
      {"POST", "/api/backup-restore", {}, "text/plain", "{\"name\":\"a.json\"}", 415},
      {"POST", "/api/backup-save?kind=json", {{"Origin", evil}}, kJson, "{}", 403},
      {"POST", "/api/autostart", {{"Origin", evil}}, kJson, "{\"on\":false}", 403},
      {"POST", "/api/autostart", {}, "text/plain", "{\"on\":false}", 415},
      {"GET", "/api/open", {{"Referer", evil + "/"}}, "", "", 403},
      {"GET", "/api/open", {{"Sec-Fetch-Site", "same-site"}}, "", "", 403},
      // Allowed: the health check for any host name, the page's own origin, and
      // the names this machine answers to.
      {"GET", "/api/health", {{"Host", rebound}}, "", "", 200},
      {"GET", "/api/load", {{"Host", "localhost:" + std::to_string(server.port())}}, "", "", 200},
      {"GET", "/api/load", {{"Origin", evil}}, "", "", 200},  // reading needs a matching Host only
  };
  // Taken after the seed save, so a write by any case shows up as a difference.
  const std::string before = readFile(server.dataDir() / "orbela-data.json");
  const size_t backups = filesIn(server.dataDir() / "backup");
  for (const Case& k : cases) {
    auto cl = server.client();
    // Only the exact method "GET" goes through Get; every other case is posted with k.type as its
    // content type.
    httplib::Result r = k.method == std::string("GET")
                            ? cl->Get(k.path, k.headers)
                            : cl->Post(k.path, k.headers, k.body, k.type.c_str());
    ASSERT_TRUE(r) << k.method << " " << k.path;
    EXPECT_EQ(r->status, k.status) << k.method << " " << k.path << " " << k.type;
    // Checked after every case rather than once at the end, so the message names the request that
    // changed the file.
    EXPECT_EQ(readFile(server.dataDir() / "orbela-data.json"), before) << k.path;
  }
  // No upload case is accepted, so no attachment may appear. An unchanged backup count covers
  // backup-save, restore and backup-restore.
  EXPECT_EQ(filesIn(server.dataDir() / "attachments"), 0u);
  EXPECT_EQ(filesIn(server.dataDir() / "backup"), backups);
  // Neither restore route nor att/gc may have removed the data file.
  EXPECT_TRUE(fs::exists(server.dataDir() / "orbela-data.json"));

  // The page's own requests: same origin, JSON.
  auto own = c->Post("/api/patch", {{"Origin", "http://" + self}},
                     "{\"obj\":{\"company\":{\"name\":\"mine\"}}}", kJson);
  // A same-origin JSON patch still succeeds and writes "mine". This shows the refusals above come
  // from the origin and type checks, not from the route being unusable.
  ASSERT_TRUE(own);
  EXPECT_EQ(own->status, 200) << own->body;
  EXPECT_NE(readFile(server.dataDir() / "orbela-data.json").find("mine"), std::string::npos);
}

// A server started without a token must warn in its output and in /api/info. A token read from
// data/token.txt must silence that warning and guard every request.
TEST(CrossSite, OpenAccessIsReportedAndATokenFileGuardsTheServer) {
  {
    RunningServer open;
    ASSERT_TRUE(open.started());
    EXPECT_NE(open.output().find("every device on the network has full access"), std::string::npos)
        << open.output();
    auto info = open.client()->Get("/api/info");
    ASSERT_TRUE(info);
    EXPECT_NE(info->body.find("\"openAccess\":\"No access token"), std::string::npos) << info->body;
  }
  // The token file sits under data/ in dir, and RunningServer is given dir. Its leading blanks and
  // trailing newline are dropped: the printed link holds the bare token.
  fs::path dir = makeTempDir("token-file");
  writeFile(dir / "data" / "token.txt", "  s3cret-from-file\n");
  {
    RunningServer guarded({}, dir);
    ASSERT_TRUE(guarded.started()) << guarded.output();
    EXPECT_EQ(guarded.output().find("full access"), std::string::npos);
    EXPECT_NE(guarded.output().find("?token=s3cret-from-file"), std::string::npos) << guarded.output();
    auto c = guarded.client();
    // 401 without the header; 204 with it, since nothing has been saved in this fresh directory.
    EXPECT_EQ(c->Get("/api/load")->status, 401);
    EXPECT_EQ(c->Get("/api/load", {{"X-Orbela-Token", "s3cret-from-file"}})->status, 204);
    auto info = c->Get("/api/info", {{"X-Orbela-Token", "s3cret-from-file"}});
    // /api/info reports openAccess only when no token is set.
    EXPECT_EQ(info->body.find("openAccess"), std::string::npos);
  }
  {
    // The environment wins over the file.
    RunningServer env({{"ORBELA_TOKEN", "from-env"}}, dir);
    ASSERT_TRUE(env.started());
    auto c = env.client();
    // With ORBELA_TOKEN set, the file's token is refused.
    EXPECT_EQ(c->Get("/api/load", {{"X-Orbela-Token", "s3cret-from-file"}})->status, 401);
    EXPECT_EQ(c->Get("/api/load", {{"X-Orbela-Token", "from-env"}})->status, 204);
  }
  // The error_code overload keeps a failed cleanup from throwing out of the test.
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace orbela::testing
