// Auto-start on Windows: the per-user Run value, read back from the registry
// as the system's logon would find it.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "tests/host/running_server.h"

namespace orbela::testing {
namespace {
namespace fs = std::filesystem;
using Json = nlohmann::json;

// The per-user Run key under HKEY_CURRENT_USER, where the program's value is named ORBELA.
constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const wchar_t* kValue = L"ORBELA";

// The Run value's text, or nothing when it is absent.
std::optional<std::wstring> runValue() {
  // The first call passes no buffer and gets back only the size in bytes, including the
  // terminating null.
  DWORD bytes = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, kValue, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  // The byte count divided by the size of wchar_t gives the number of characters to allocate.
  std::wstring text(bytes / sizeof(wchar_t), L'\0');
  if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, kValue, RRF_RT_REG_SZ, nullptr, text.data(),
                   &bytes) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // The stored size counts the terminating null, so the string is cut at the first null to compare
  // equal to an unterminated expected value.
  text.resize(wcslen(text.c_str()));
  return text;
}

// The key is opened only with set-value rights. A missing key or value is ignored, so set-up and
// tear-down can call this without checking first.
void removeRunValue() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
    RegDeleteValueW(key, kValue);
    RegCloseKey(key);
  }
}

class AutoStartWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cleared first, so a value left by an earlier run cannot make the first check pass.
    removeRunValue();
    // A Japanese-named folder: the value must carry the path unmangled.
    tmp_ = makeTempDir("autostart");
    fs::create_directories(appDir());
  }
  void TearDown() override {
    removeRunValue();
    std::error_code ec;
    fs::remove_all(tmp_, ec);
  }

  fs::path appDir() const { return tmp_ / fs::path(u8"山田 商店"); }
  // The expected Run text is the full path in quotes, so the space in the folder name does not
  // split the command.
  std::wstring quotedExe() const { return L"\"" + (appDir() / kExeName).wstring() + L"\""; }
  fs::path switchFile() const { return appDir() / "data" / "autostart.txt"; }

  std::unique_ptr<RunningServer> start() {
    auto app = std::make_unique<RunningServer>(Env{{"ORBELA_TOKEN", ""}}, appDir());
    EXPECT_TRUE(app->started()) << app->output();
    return app;
  }
  // Gives false when there is no reply, a status other than 200, or no "enabled" field.
  static bool enabled(const RunningServer& app) {
    auto res = app.client()->Get("/api/autostart");
    return res && res->status == 200 && Json::parse(res->body).value("enabled", false);
  }
  // Gives 0 when no response arrived, so a lost connection never matches 200.
  static int post(const RunningServer& app, bool on) {
    auto res = app.client()->Post("/api/autostart", on ? R"({"on":true})" : R"({"on":false})",
                                  "application/json");
    return res ? res->status : 0;
  }

  fs::path tmp_;
};

TEST_F(AutoStartWindows, RunValueNamesTheExecutableAndFollowsTheSwitch) {
  {
    auto app = start();
    EXPECT_EQ(runValue(), quotedExe());
    EXPECT_TRUE(enabled(*app));

    EXPECT_EQ(post(*app, false), 200);
    EXPECT_EQ(runValue(), std::nullopt);
    EXPECT_FALSE(enabled(*app));
    EXPECT_EQ(readFile(switchFile()), "0");
    // Already gone: still a success.
    EXPECT_EQ(post(*app, false), 200);
  }
  {
    // Switched off, a restart leaves the value away.
    auto app = start();
    // After a restart, the switch file's "0" keeps the value from being written again.
    EXPECT_EQ(runValue(), std::nullopt);
    EXPECT_FALSE(enabled(*app));

    EXPECT_EQ(post(*app, true), 200);
    EXPECT_EQ(runValue(), quotedExe());
    EXPECT_TRUE(enabled(*app));
    EXPECT_EQ(readFile(switchFile()), "1");
  }
}

}  // namespace
}  // namespace orbela::testing
