/*
 * Tests for Store, which keeps one JSON data file with a .bak copy, dated daily copies in a backup
 * folder, and attachments. The fixture starts with none of the store's folders, so each test
 * either calls ensure() or lets save() create them. The tests check path building, the JSON check
 * that save() applies before writing, and backup rotation with pruning. They also cover the
 * temporary file that save() writes through and reading when the data file is missing. today()
 * names the daily copy for the current local date, which lets the tests find the copy that save()
 * made.
 */
#include "store/store.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "store/layout.h"
#include "tests/common/test_util.h"

namespace orbela::store {
namespace {
namespace fs = std::filesystem;
using orbela::testing::readFile;
using orbela::testing::writeFile;

// The store's folders are not made before these tests: some are about making them.
class StoreTest : public orbela::testing::StoreFixture {
 protected:
  // Passing false leaves the data folders uncreated, which the ensure() checks below depend on.
  StoreTest() : StoreFixtureOf(false) {}

  // Builds the name of today's daily copy from local time: std::tm counts years from 1900 and
  // months from 0, so tm_year 101 and tm_mon 0 become 2001 and 1.
  std::string today() const {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return dailyCopyName(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  }
};

// A store made from a relative folder still reports absolute file paths and creates nothing. Only
// ensure() on the fixture's own store makes data, data/backup and data/attachments under base_.
TEST_F(StoreTest, PathsAreAbsoluteAndNothingIsTouched) {
  Store s = Store::newStore("relative/dir");
  EXPECT_TRUE(s.dataFile().is_absolute());
  EXPECT_EQ(s.dataFile().filename(), "orbela-data.json");
  EXPECT_EQ(s.bakFile().filename(), "orbela-data.json.bak");
  EXPECT_FALSE(fs::exists(base_ / "data"));
  ASSERT_OK(store_.ensure());
  for (const char* d : {"data", "data/backup", "data/attachments"}) {
    EXPECT_TRUE(fs::is_directory(base_ / d)) << d;
  }
}

// save() accepts a body only if it is exactly one well-formed UTF-8 JSON value of at least 10
// bytes. Any other body returns "invalid json" and leaves no data file.
TEST_F(StoreTest, WriteAcceptsOnlyOneJsonValueOfTenBytesOrMore) {
  struct Case {
    std::string body;
    bool accepted;
  };
  const Case cases[] = {
      {"{}", false},
      {"{\"a\":1234}", true},  // exactly 10 bytes
      {"{\"a\":12345}", true},
      {"[1,2,3,4,5,6]", true},
      {"\"0123456789\"", true},
      {"{\"a\":12345", false},
      {"{\"a\":1} {\"b\":2}", false},
      {"{\"a\":[1,2,,3]}", false},
      {"not json at all", false},
      {"{\"a\":\"\xff\xfe\"} ", false},  // not UTF-8
  };
  for (const Case& c : cases) {
    // Removing the data file first means a refused case proves that save() wrote nothing, rather
    // than seeing the file left by an earlier accepted case.
    fs::remove(store_.dataFile());
    Status st = store_.save(c.body);
    EXPECT_EQ(st.isOk(), c.accepted) << c.body;
    if (c.accepted) {
      // Accepted bodies come back from load() byte for byte, with no reformatting.
      EXPECT_EQ(store_.load(), c.body);
    } else {
      EXPECT_EQ(st.message(), "invalid json");
      EXPECT_FALSE(fs::exists(store_.dataFile())) << c.body;
    }
  }
}

// The first save makes the data file and today's daily copy but no .bak. Each later save moves the
// previous version into .bak, while the daily copy keeps the day's first version.
TEST_F(StoreTest, BakHoldsThePreviousVersionAndDailyCopyTheFirst) {
  ASSERT_OK(store_.save("{\"v\":\"first\"}"));
  EXPECT_FALSE(fs::exists(store_.bakFile()));
  ASSERT_OK(store_.save("{\"v\":\"second\"}"));
  ASSERT_OK(store_.save("{\"v\":\"third!\"}"));
  EXPECT_EQ(readFile(store_.dataFile()), "{\"v\":\"third!\"}");
  EXPECT_EQ(readFile(store_.bakFile()), "{\"v\":\"second\"}");
  EXPECT_EQ(readFile(store_.bakDir() / today()), "{\"v\":\"first\"}");
  // A refused write leaves all three alone.
  EXPECT_FALSE(store_.save("{broken json"));
  EXPECT_EQ(readFile(store_.dataFile()), "{\"v\":\"third!\"}");
  EXPECT_EQ(readFile(store_.bakFile()), "{\"v\":\"second\"}");
#ifndef _WIN32  // Windows files carry no mode bits; the folder's ACL decides.
  // Masking with perms::all drops everything but the nine rwx bits, so 0644 means read-write for
  // the owner and read-only for everyone else.
  for (const fs::path& p : {store_.dataFile(), store_.bakDir() / today()}) {
    EXPECT_EQ(fs::status(p).permissions() & fs::perms::all, fs::perms(0644)) << p;
  }
#endif
}

// The 100000-byte leftover is much longer than the new body, so any tail left behind would show up
// in load().
TEST_F(StoreTest, LeftoverTemporaryFileIsOverwritten) {
  ASSERT_OK(store_.ensure());
  writeFile(store_.dataFile().string() + ".tmp", std::string(100000, 'x'));
  ASSERT_OK(store_.save("{\"clean\":true}"));
  EXPECT_EQ(store_.load(), "{\"clean\":true}");
  EXPECT_FALSE(fs::exists(store_.dataFile().string() + ".tmp"));
}

// When the final rename fails, save() reports failure and the new version stays in the .tmp file.
TEST_F(StoreTest, FailedRenameKeepsTheDataFileAndTheNewVersionInTmp) {
  ASSERT_OK(store_.save("{\"v\":\"old-one\"}"));
  // A directory in the data file's place makes the rename fail.
  fs::remove(store_.dataFile());
  // The child entry keeps the directory non-empty.
  fs::create_directories(store_.dataFile() / "blocker");
  Status st = store_.save("{\"v\":\"new-one\"}");
  EXPECT_FALSE(st);
  EXPECT_EQ(readFile(store_.dataFile().string() + ".tmp"), "{\"v\":\"new-one\"}");
}

// The 31 copies from January 2001 plus today's make 32, so pruning to thirty removes days 1 and 2
// and keeps day 3. Other files and a directory in the backup folder, even ones with the orbela-
// prefix, are neither counted nor removed.
TEST_F(StoreTest, DailyCopiesArePrunedToThirtyCountingOnlyTheirOwnNames) {
  ASSERT_OK(store_.ensure());
  // 31 old copies from 2001, plus files that must never count or be pruned.
  for (int day = 1; day <= 31; ++day) {
    writeFile(store_.bakDir() / dailyCopyName(2001, 1, day), "{}");
  }
  const char* others[] = {"orbela-backup-2001-01-01-000000.zip", "notes.json", "orbela-x.txt"};
  for (const char* name : others) writeFile(store_.bakDir() / name, "keep");
  fs::create_directories(store_.bakDir() / "orbela-dir.json");

  ASSERT_OK(store_.save("{\"today\":true}"));
  EXPECT_TRUE(fs::exists(store_.bakDir() / today()));
  EXPECT_FALSE(fs::exists(store_.bakDir() / dailyCopyName(2001, 1, 1)));
  EXPECT_FALSE(fs::exists(store_.bakDir() / dailyCopyName(2001, 1, 2)));
  EXPECT_TRUE(fs::exists(store_.bakDir() / dailyCopyName(2001, 1, 3)));
  for (const char* name : others) EXPECT_TRUE(fs::exists(store_.bakDir() / name)) << name;
  EXPECT_TRUE(fs::is_directory(store_.bakDir() / "orbela-dir.json"));
}

// read() returns an empty string both when the data file is missing and when a directory stands in
// its place.
TEST_F(StoreTest, ReadOfMissingOrUnreadableFileIsEmpty) {
  EXPECT_EQ(store_.read(), "");
  fs::create_directories(store_.dataFile());
  EXPECT_EQ(store_.read(), "");
}

}  // namespace
}  // namespace orbela::store
