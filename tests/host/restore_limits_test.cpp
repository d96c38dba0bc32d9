// A small archive that inflates to far more than itself (a ZIP bomb) is refused
// before it fills the disk, by upload and from the backup folder alike.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/host/running_server.h"
#include "tests/store/zip_fixture.h"

namespace orbela::testing {
namespace {
namespace fs = std::filesystem;

TEST(RestoreLimits, AnArchiveThatInflatesFarBeyondItsSizeWritesNothing) {
  RunningServer server;
  ASSERT_TRUE(server.started()) << server.output();
  auto c = server.client();
  const std::string current = "{\"company\":{\"name\":\"current\"},\"items\":[]}";
  ASSERT_EQ(c->Post("/api/save", current, "application/json")->status, 200);

  // Three attachments of 60 MiB of zeros: each under the per-file limit, together
  // some 180 MiB from an archive of a few hundred kilobytes.
  std::vector<CraftedEntry> entries = {
      {"orbela-data.json", "{\"company\":{\"name\":\"bomb\"},\"items\":[]}"}};
  for (int i = 0; i < 3; ++i) {
    entries.push_back({"attachments/zero-" + std::to_string(i) + ".bin", std::string(60 << 20, '\0')});
  }
  std::string bomb = craftZip(entries);
  ASSERT_LT(bomb.size(), 2u << 20);
  writeFile(server.dataDir() / "backup" / "manual-full-bomb.zip", bomb);

  auto upload = c->Post("/api/restore",
                        httplib::MultipartFormDataItems{{"file", bomb, "bomb.zip", "application/zip"}});
  auto byName = c->Post("/api/backup-restore", "{\"name\":\"manual-full-bomb.zip\"}", "application/json");
  for (const httplib::Result* r : {&upload, &byName}) {
    ASSERT_TRUE(*r);
    EXPECT_EQ((*r)->status, 400) << (*r)->body;
    EXPECT_NE((*r)->body.find("more than its size allows"), std::string::npos) << (*r)->body;
  }
  EXPECT_TRUE(fs::is_empty(server.dataDir() / "attachments"));
  EXPECT_EQ(c->Get("/api/load")->body, current);

  // One such attachment fits the allowance of any archive: restored.
  std::string single = craftZip({entries[0], entries[1]});
  auto one = c->Post("/api/restore",
                     httplib::MultipartFormDataItems{{"file", single, "one.zip", "application/zip"}});
  ASSERT_TRUE(one);
  EXPECT_EQ(one->status, 200) << one->body;
  EXPECT_EQ(fs::file_size(server.dataDir() / "attachments" / "zero-0.bin"), 60u << 20);
}

}  // namespace
}  // namespace orbela::testing
