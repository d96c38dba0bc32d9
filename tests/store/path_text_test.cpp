/*
 * Checks that UTF-8 names become paths and come back unchanged through utf8Path and pathText. It
 * also checks that the store's saves, backup and restore, and attachments all work under a base
 * folder with a Japanese name.
 */
#include "store/path_text.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "store/attachments.h"
#include "store/backup.h"
#include "store/store.h"
#include "tests/common/test_util.h"

namespace orbela::store {
namespace {
namespace fs = std::filesystem;
using orbela::testing::readFile;

TEST(PathTextTest, Utf8TextSurvivesTheRoundTrip) {
  const std::string name = "見積書 山田様.pdf";
  fs::path p = fs::path("base") / utf8Path(name);
  EXPECT_EQ(pathText(p.filename()), name);
  // withSuffix appends to the whole file name, so a name ending in .pdf ends in .pdf.tmp rather
  // than having its extension swapped, and the folder stays the same.
  EXPECT_EQ(pathText(withSuffix(p, ".tmp").filename()), name + ".tmp");
  EXPECT_EQ(withSuffix(p, ".tmp").parent_path(), p.parent_path());
}

// Installed under a Japanese-named folder, every file the store keeps is
// written and found again: saves with their previous version, a backup and
// its restore, an attachment.
TEST(PathTextTest, StoreWorksInAJapaneseNamedFolder) {
  orbela::testing::TempDir top("paths");
  fs::path base = top.path() / utf8Path("山田 データ");
  Store s = Store::newStore(base);
  ASSERT_OK(s.ensure());
  const std::string first = "{\"company\":{\"name\":\"一\"},\"items\":[]}";
  const std::string second = "{\"company\":{\"name\":\"二\"},\"items\":[1]}";
  ASSERT_OK(s.write(first));
  // The second write leaves the first content in the backup file.
  ASSERT_OK(s.write(second));
  EXPECT_EQ(readFile(s.dataFile()), second);
  EXPECT_EQ(readFile(s.bakFile()), first);

  SavedBackup saved;
  ASSERT_OK(saveManualZip(s, "1.0", &saved));
  AttSaved att;
  ASSERT_OK(attSave(s, "現場写真.jpg", std::string("\xff\xd8\xff"), ".jpg", &att));
  std::string stored = att.url.substr(att.url.rfind('/') + 1);
  auto found = attPath(s, stored);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(readFile(*found), "\xff\xd8\xff");
  bool listed = false;
  for (const AttFile& f : attList(s)) listed = listed || f.name == stored;
  EXPECT_TRUE(listed);

  // Overwriting with the first text before restoring shows that the restore brings back the second
  // text the backup held.
  ASSERT_OK(s.write(first));
  RestoreResult result;
  ASSERT_OK(restoreBackupByName(s, saved.name, &result));
  EXPECT_EQ(s.load(), second);
}

}  // namespace
}  // namespace orbela::store
