// Auto-start and keep-awake, through the real executable with its own
// XDG_CONFIG_HOME and no system bus unless a test brings one.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/host/running_server.h"
#ifdef ORBELA_HAVE_DBUS
#include "tests/host/fake_logind.h"
#endif

namespace orbela::testing {
namespace {
namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kNoBus = "unix:path=/nonexistent";

class AutoStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp_ = makeTempDir("autostart");
    fs::create_directories(appDir());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(tmp_, ec);
  }

  fs::path appDir() const { return tmp_ / "app"; }
  fs::path exe() const { return appDir() / "orbela"; }
  fs::path configHome() const { return tmp_ / "config"; }
  fs::path entry() const { return configHome() / "autostart" / "orbela.desktop"; }
  fs::path switchFile() const { return appDir() / "data" / "autostart.txt"; }

  // The executable started from `dir` (the app folder by default).
  std::unique_ptr<RunningServer> start(std::string bus = kNoBus, fs::path dir = {}) {
    auto app = std::make_unique<RunningServer>(Env{{"XDG_CONFIG_HOME", configHome().string()},
                                                   {"DBUS_SYSTEM_BUS_ADDRESS", bus},
                                                   {"ORBELA_TOKEN", ""}},
                                               dir.empty() ? appDir() : dir);
    EXPECT_TRUE(app->started()) << app->output();
    return app;
  }

  // Status and parsed body of a request to /api/autostart.
  struct Answer {
    int status = 0;
    std::string body;
    bool enabled() const { return Json::parse(body).value("enabled", false); }
  };
  Answer get(const RunningServer& app) {
    auto res = app.client()->Get("/api/autostart");
    return res ? Answer{res->status, res->body} : Answer{};
  }
  Answer post(const RunningServer& app, const std::string& body) {
    auto res = app.client()->Post("/api/autostart", body, "application/json");
    return res ? Answer{res->status, res->body} : Answer{};
  }

  // The Exec line the entry must carry for the executable at `path`.
  static std::string execLine(const fs::path& path) { return "Exec=\"" + path.string() + "\""; }

  fs::path tmp_;
};

TEST_F(AutoStartTest, FirstStartTurnsOnAndSwitchingOffStaysOffAcrossStarts) {
  {
    auto app = start();
    EXPECT_NE(readFile(entry()).find(execLine(exe())), std::string::npos) << readFile(entry());
    EXPECT_FALSE(fs::exists(switchFile()));
    EXPECT_TRUE(get(*app).enabled());
    auto info = app->client()->Get("/api/info");
    ASSERT_TRUE(info);
    EXPECT_EQ(Json::parse(info->body)["autostart"], true);

    Answer off = post(*app, R"({"on":false})");
    EXPECT_EQ(off.status, 200);
    EXPECT_EQ(Json::parse(off.body),
              Json::parse(R"({"ok":true,"supported":true,"enabled":false})"));
    EXPECT_FALSE(fs::exists(entry()));
    EXPECT_EQ(readFile(switchFile()), "0");

    // Already off, entry already gone: still a success.
    Answer again = post(*app, R"({"on":false})");
    EXPECT_EQ(again.status, 200);
    EXPECT_FALSE(again.enabled());
  }
  {
    auto app = start();
    EXPECT_FALSE(fs::exists(entry()));
    EXPECT_FALSE(get(*app).enabled());

    Answer on = post(*app, R"({"on":true})");
    EXPECT_EQ(on.status, 200);
    EXPECT_TRUE(on.enabled());
    EXPECT_EQ(readFile(switchFile()), "1");
    EXPECT_NE(readFile(entry()).find(execLine(exe())), std::string::npos);
  }
}

TEST_F(AutoStartTest, EntryIsRewrittenAtEveryStartForTheCurrentExecutable) {
  // Removed by hand, or left behind by an executable that has since moved.
  for (const char* before :
       {"", "[Desktop Entry]\nType=Application\nExec=\"/old/place/orbela\"\n"}) {
    SCOPED_TRACE(before);
    fs::remove(entry());
    if (*before) writeFile(entry(), before);
    auto app = start();
    std::string text = readFile(entry());
    EXPECT_NE(text.find(execLine(exe())), std::string::npos) << text;
    EXPECT_EQ(text.find("/old/place"), std::string::npos);
  }
}

TEST_F(AutoStartTest, ExecQuotesEveryCharacterTheLaunchersTreatSpecially) {
  // Inside quotes ", `, $ and \ take a backslash, and the key file's string
  // escapes double every backslash again; % is written %%.
  fs::path odd = tmp_ / "a b \"q\" $x `y` \\ 100%";
  fs::create_directories(odd);
  auto app = start(kNoBus, odd);
  std::string expected =
      "Exec=\"" + tmp_.string() + "/a b \\\\\"q\\\\\" \\\\$x \\\\`y\\\\` \\\\\\\\ 100%%/orbela\"\n";
  EXPECT_NE(readFile(entry()).find(expected), std::string::npos) << readFile(entry());
}

struct SwitchFileCase {
  const char* content;
  bool off;
};

class SwitchFileTest : public AutoStartTest,
                       public ::testing::WithParamInterface<SwitchFileCase> {};

TEST_P(SwitchFileTest, OnlyATrimmedZeroCountsAsOff) {
  writeFile(switchFile(), GetParam().content);
  auto app = start();
  EXPECT_EQ(fs::exists(entry()), !GetParam().off);
  EXPECT_EQ(get(*app).enabled(), !GetParam().off);
  // An entry made outside the program does not count while switched off.
  writeFile(entry(), "[Desktop Entry]\nExec=\"/somewhere/orbela\"\n");
  EXPECT_EQ(get(*app).enabled(), !GetParam().off);
}

INSTANTIATE_TEST_SUITE_P(Contents, SwitchFileTest,
                         ::testing::Values(SwitchFileCase{"0", true}, SwitchFileCase{" 0 ", true},
                                           SwitchFileCase{"\t0\r\n", true},
                                           SwitchFileCase{"1", false}, SwitchFileCase{"", false},
                                           SwitchFileCase{"00", false},
                                           SwitchFileCase{"0 0", false}));

TEST_F(AutoStartTest, BodiesThatAreNotAnObjectWithABooleanOnAreRefused) {
  auto app = start();
  struct Case {
    std::string body;
    int status;
    bool enabled;
  };
  const Case cases[] = {
      {"{}", 200, false},  // an absent `on` is off
      {R"({"on":true})", 200, true},
      {R"({"on":null})", 200, false},
      {"", 400, false},
      {"[]", 400, false},
      {"true", 400, false},
      {R"({"on":true)", 400, false},
      {R"({"on":"yes"})", 400, false},
      {R"({"on":1})", 400, false},
      // Cut at 1 MiB, so no longer a whole object.
      {R"({"on":true,"pad":")" + std::string(1048576, 'x') + "\"}", 400, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body.substr(0, 40));
    writeFile(switchFile(), "untouched");
    Answer a = post(*app, c.body);
    EXPECT_EQ(a.status, c.status);
    if (c.status == 400) {
      EXPECT_EQ(a.body, R"({"error":"bad request"})");
      EXPECT_EQ(readFile(switchFile()), "untouched");
    } else {
      EXPECT_EQ(a.enabled(), c.enabled);
    }
  }
}

TEST_F(AutoStartTest, OtherMethodsGet405WithAnEmptyBody) {
  auto app = start();
  httplib::Client cli("127.0.0.1", app->port());
  for (const char* method : {"PUT", "DELETE", "OPTIONS", "PATCH"}) {
    SCOPED_TRACE(method);
    httplib::Request req;
    req.method = method;
    req.path = "/api/autostart";
    auto res = cli.send(req);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 405);
    EXPECT_EQ(res->body, "");
  }
}

TEST_F(AutoStartTest, EntryThatCannotBeWrittenGives500AndLeavesTheSwitchFile) {
  // A file where the autostart folder belongs: not even root can write there.
  writeFile(configHome() / "autostart", "not a folder");
  writeFile(switchFile(), "0");
  auto app = start();  // the failed entry at start-up does not stop serving
  Answer a = post(*app, R"({"on":true})");
  EXPECT_EQ(a.status, 500);
  auto error = Json::parse(a.body);
  EXPECT_EQ(error.size(), 1u);
  EXPECT_NE(error.value("error", "").find("autostart"), std::string::npos) << a.body;
  EXPECT_EQ(readFile(switchFile()), "0");
  // Switching off finds no entry to remove, which is what was asked for.
  EXPECT_EQ(post(*app, R"({"on":false})").status, 200);
  EXPECT_EQ(readFile(switchFile()), "0");
}

TEST_F(AutoStartTest, SwitchFileThatCannotBeWrittenGives500AfterTheEntryChanged) {
  auto app = start();
  ASSERT_TRUE(fs::exists(entry()));
  fs::create_directories(switchFile());  // a folder cannot be replaced by a file
  Answer a = post(*app, R"({"on":false})");
  EXPECT_EQ(a.status, 500);
  EXPECT_NE(Json::parse(a.body).value("error", "").find("autostart.txt"), std::string::npos);
  EXPECT_FALSE(fs::exists(entry()));
}

// Keep-awake: however the system bus answers, the program serves; when the
// login manager grants the inhibitor it is held exactly as long as the
// process runs.
enum class Bus { kNone, kRefuses, kGrants };

class KeepAwakeTest : public AutoStartTest, public ::testing::WithParamInterface<Bus> {};

TEST_P(KeepAwakeTest, ServesWhateverTheBusAnswersAndHoldsAGrantedInhibitor) {
  if (GetParam() == Bus::kNone) {
    auto app = start(kNoBus);
    auto res = app->client()->Get("/api/health");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    return;
  }
#ifndef ORBELA_HAVE_DBUS
  GTEST_SKIP() << "built without libdbus";
#else
  if (::access(kDbusDaemon, X_OK) != 0) GTEST_SKIP() << "dbus-daemon is not installed";
  FakeLogind logind(tmp_, GetParam() == Bus::kGrants);
  ASSERT_TRUE(logind.ready());
  auto app = start(logind.address());
  auto res = app->client()->Get("/api/health");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);

  auto requests = logind.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].what, "sleep");  // the display may still turn off
  EXPECT_EQ(requests[0].mode, "block");
  EXPECT_EQ(requests[0].who, "ORBELA");
  if (GetParam() == Bus::kGrants) {
    EXPECT_TRUE(logind.inhibitorHeld());
    app->stop();
    EXPECT_FALSE(logind.inhibitorHeld());
  }
#endif
}

std::string busName(const ::testing::TestParamInfo<Bus>& info) {
  switch (info.param) {
    case Bus::kNone: return "NoBus";
    case Bus::kRefuses: return "Refuses";
    case Bus::kGrants: return "Grants";
  }
  return "";
}

INSTANTIATE_TEST_SUITE_P(Answers, KeepAwakeTest,
                         ::testing::Values(Bus::kNone, Bus::kRefuses, Bus::kGrants), busName);

}  // namespace
}  // namespace orbela::testing
