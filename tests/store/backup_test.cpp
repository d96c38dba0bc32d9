/*
 * Exercises backups of the store: unique names for manual copies, listing and classifying the
 * backup folder, resolving backup names, writing ZIP archives, and restoring from ZIP or JSON.
 * Archives are written through a sink callback that receives pieces in order; tests collect them
 * into a string and read it back with readZip. craftZip and patchDeclaredSize build malformed
 * archives to feed the restore. A restore that succeeds keeps the previous document as a
 * pre-restore copy, while refused restores are checked to change neither the document nor the
 * attachment folder.
 */
#include "store/backup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <set>

#include "store/time_stamp.h"
#include "tests/common/test_util.h"
#include "tests/store/zip_fixture.h"

namespace orbela::store {
namespace {
namespace fs = std::filesystem;
using orbela::testing::CraftedEntry;
using orbela::testing::craftZip;
using orbela::testing::patchDeclaredSize;
using orbela::testing::readFile;
using orbela::testing::readZip;
using orbela::testing::writeFile;

// The two documents differ, so whichever one loads shows whether a restore took effect.
constexpr const char* kDoc = "{\"company\":{\"name\":\"ORBELA\"},\"items\":[]}";
constexpr const char* kOtherDoc = "{\"company\":{\"name\":\"before\"},\"items\":[1]}";

class BackupTest : public orbela::testing::StoreFixture {
 protected:
  // Lists every entry of a folder, hidden names and directories included.
  std::set<std::string> files(const fs::path& dir) const {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
  }

  // Always the same upload.zip, outside the store's folders, so each case overwrites the previous
  // upload.
  fs::path putZip(const std::string& bytes) {
    fs::path p = base_ / "upload.zip";
    writeFile(p, bytes);
    return p;
  }
};

// uniqueBackupPath tries prefix-stamp plus extension, then suffixes -1 through -99 while any entry
// holds the name, and "-new" once all hundred are taken.
TEST_F(BackupTest, ManualNamesInOneSecondCountUpThenFallBackToNew) {
  const std::time_t now = 1741335302;
  const std::string stem = "manual-json-" + compactStamp(localTime(now));
  EXPECT_EQ(uniqueBackupPath(store_, "manual-json", ".json", now).name, stem + ".json");
  writeFile(store_.bakDir() / (stem + ".json"), "{}");
  EXPECT_EQ(uniqueBackupPath(store_, "manual-json", ".json", now).name, stem + "-1.json");
  // A directory takes a name as much as a file does.
  fs::create_directories(store_.bakDir() / (stem + "-1.json"));
  EXPECT_EQ(uniqueBackupPath(store_, "manual-json", ".json", now).name, stem + "-2.json");
  for (int n = 2; n <= 99; ++n)
    writeFile(store_.bakDir() / (stem + "-" + std::to_string(n) + ".json"), "{}");
  BackupName last = uniqueBackupPath(store_, "manual-json", ".json", now);
  EXPECT_EQ(last.name, stem + "-new.json");
  EXPECT_EQ(last.path, store_.bakDir() / last.name);

  // Two saves in the same second keep both copies.
  ASSERT_OK(store_.save(kDoc));
  SavedBackup a, b;
  // Both saves use the same second, now + 1, so the second one counts up to "-1". displayPath is
  // the name below "data/backup/".
  ASSERT_OK(saveManualJSON(store_, &a, now + 1));
  ASSERT_OK(saveManualJSON(store_, &b, now + 1));
  EXPECT_EQ(b.name, "manual-json-" + compactStamp(localTime(now + 1)) + "-1.json");
  EXPECT_EQ(b.displayPath, "data/backup/" + b.name);
  // The saved size is the stored document's byte count.
  EXPECT_EQ(b.size, static_cast<int64_t>(std::string(kDoc).size()));
  EXPECT_EQ(readFile(store_.bakDir() / a.name), kDoc);
}

// Entries come newest first by modification time, with equal times broken by name descending. The
// kind follows the name's prefix, case-insensitively: manual-json, manual-full, pre-restore,
// "orbela-", or other. Only regular .json and .zip files count, in either case.
TEST_F(BackupTest, ListingHasKindsNewestFirstAndAtMostTheLimit) {
  const auto base = fs::file_time_type::clock::now() - std::chrono::hours(1000);
  auto put = [&](const std::string& name, int minutes) {
    writeFile(store_.bakDir() / name, "x");
    fs::last_write_time(store_.bakDir() / name, base + std::chrono::minutes(minutes));
  };
  struct Case {
    const char* name;
    int minutes;
    const char* kind;
  };
  const Case cases[] = {
      {"manual-json-20250307-091502.json", 50, "json"},
      {"MANUAL-FULL-20250307-091502.ZIP", 40, "zip"},
      {"pre-restore-20250307-091502.json", 30, "pre"},  // equal times: name descending
      {"orbela-2025-03-07.json", 30, "auto"},
      {"somebody-else.zip", 20, "other"},
      {"orbela-backup-20250307-091502.zip", 10, "auto"},
  };
  for (const Case& c : cases) put(c.name, c.minutes);
  // Never listed: unfinished ZIPs, other extensions, folders, hidden names' partners.
  put("manual-full-abc123.tmp", 60);
  put("manual-json-20250307-091502.json.tmp", 60);
  put("notes.txt", 60);
  fs::create_directories(store_.bakDir() / "folder.zip");

  std::vector<BackupFile> listed = listBackups(store_, 100);
  ASSERT_EQ(listed.size(), std::size(cases));
  for (size_t i = 0; i < listed.size(); ++i) {
    EXPECT_EQ(listed[i].name, cases[i].name) << i;  // the table is in the expected order
    EXPECT_EQ(listed[i].kind, cases[i].kind) << cases[i].name;
    EXPECT_EQ(listed[i].size, 1);
  }
  // 105 files newer than all others: a limit of 100 keeps n1104 down to n1005, and a limit of 0
  // lists all 6 + 105 = 111.
  for (int i = 0; i < 105; ++i) put("n" + std::to_string(1000 + i) + ".json", 100 + i);
  listed = listBackups(store_, 100);
  ASSERT_EQ(listed.size(), 100u);
  EXPECT_EQ(listed.front().name, "n1104.json");
  EXPECT_EQ(listed.back().name, "n1005.json");
  EXPECT_EQ(listBackups(store_, 0).size(), 111u);
}

// backupPath keeps only the last element. It then needs an existing, non-dot .json or .zip file in
// the backup folder; a drive prefix or an empty name fails.
TEST_F(BackupTest, BackupNamesStayInsideTheBackupFolder) {
  writeFile(store_.dir() / "outside.json", kDoc);
  writeFile(store_.bakDir() / "inside.json", kDoc);
  writeFile(store_.bakDir() / ".hidden.json", kDoc);
  writeFile(store_.bakDir() / "notes.txt", "x");
  struct Case {
    const char* name;
    bool found;
  };
  const Case cases[] = {
      {"inside.json", true},           {"../backup/inside.json", true},
      {"..\\..\\inside.json", true},   {"../outside.json", false},
      {"/etc/../outside.json", false}, {"..", false},
      {".hidden.json", false},         {"notes.txt", false},
      {"C:inside.json", false},        {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(backupPath(store_, c.name).has_value(), c.found) << c.name;
  RestoreResult r;
  // An unresolved name stops the restore before anything is written, so no data file appears.
  EXPECT_EQ(restoreBackupByName(store_, "../outside.json", &r).message(), "backup not found");
  EXPECT_FALSE(fs::exists(store_.dataFile()));
}

// The archive holds the document first, then backup-info.txt, then each regular, non-dot
// attachment directly in the folder, in name order under "attachments/". Partial files, subfolders
// and links stay out.
TEST_F(BackupTest, ZipHoldsTheDocumentTheInfoAndEveryVisibleAttachmentInOrder) {
  const std::time_t now = 1741335302;
  std::string out;
  auto sink = [&](std::string_view piece) {
    out.append(piece);
    return true;
  };
  // writeBackupZipRaw takes the document text directly; writeBackupZip and saveManualZip read the
  // stored one, and refuse with "no data" while none exists.
  ASSERT_OK(writeBackupZipRaw(store_, kDoc, "1.46", sink, now));
  std::vector<CraftedEntry> entries = readZip(out);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "orbela-data.json");
  EXPECT_EQ(entries[0].content, kDoc);
  EXPECT_EQ(entries[1].name, "backup-info.txt");
  // The info entry has three lines: a title, the version given, and the readable stamp of now.
  EXPECT_EQ(entries[1].content,
            "ORBELA backup\nversion: 1.46\ncreated: " + readableStamp(localTime(now)) + "\n");

  writeFile(store_.attDir() / "b.jpg", "bee");
  writeFile(store_.attDir() / "a.pdf", "ay");
  writeFile(store_.attDir() / ".c.jpg.tmp", "partial");
  writeFile(store_.attDir() / "sub" / "d.jpg", "nested");
  orbela::testing::symlinkWhereSupported(store_.dataFile(), store_.attDir() / "e.jpg");
  out.clear();
  ASSERT_OK(writeBackupZipRaw(store_, kDoc, "1.46", sink, now));
  entries = readZip(out);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[2].name, "attachments/a.pdf");
  EXPECT_EQ(entries[2].content, "ay");
  EXPECT_EQ(entries[3].name, "attachments/b.jpg");

  // Without a document there is nothing to back up.
  EXPECT_EQ(writeBackupZip(store_, "1.46", sink).message(), "no data");
  SavedBackup saved;
  EXPECT_EQ(saveManualZip(store_, "1.46", &saved).message(), "no data");
  ASSERT_OK(store_.save(kDoc));
  ASSERT_OK(saveManualZip(store_, "1.46", &saved));
  // The reported size matches the archive file actually on disk.
  EXPECT_EQ(saved.size, static_cast<int64_t>(fs::file_size(store_.bakDir() / saved.name)));
  EXPECT_EQ(readZip(readFile(store_.bakDir() / saved.name)).size(), 4u);
}

// An attachment being copied into an archive may still be deleted meanwhile
// (on Windows a reader must allow it), and the archive is still finished.
TEST_F(BackupTest, AnAttachmentBeingZippedCanBeDeleted) {
  // Content that does not compress, so that the archive is written out while
  // the file is still being read.
  std::mt19937 random(3);
  // One MiB of pseudo-random bytes, fixed by the seed, so every run builds the same content.
  std::string content(1 << 20, '\0');
  for (char& c : content) c = static_cast<char>(random());
  writeFile(store_.attDir() / "a.pdf", content);
  // Stays empty until the sink deletes the file, then holds remove's result.
  std::optional<std::error_code> removed;
  std::string out;
  auto sink = [&](std::string_view piece) {
    // The first piece that holds the entry's name is written while it is read.
    if (!removed && piece.find("attachments/a.pdf") != std::string_view::npos) {
      removed.emplace();
      // The error_code overload reports a failure instead of throwing, so the next assertions can
      // show the deletion succeeded mid-copy.
      fs::remove(store_.attDir() / "a.pdf", *removed);
    }
    out.append(piece);
    return true;
  };
  ASSERT_OK(writeBackupZipRaw(store_, kDoc, "1.46", sink, 1741335302));
  ASSERT_TRUE(removed.has_value());
  EXPECT_FALSE(*removed) << removed->message();
  EXPECT_FALSE(fs::exists(store_.attDir() / "a.pdf"));
  std::vector<CraftedEntry> entries = readZip(out);
  ASSERT_EQ(entries.size(), 3u);
  // The entry still holds all the bytes, so the read that was already under way finishes after the
  // deletion.
  EXPECT_TRUE(entries[2].content == content);
}

// Only entries named "attachments/" plus a plain, non-dot, non-drive name are taken; nested names,
// links, entries over 64 MiB and entries whose data disagrees with the declared size are not. An
// existing file is kept as it was.
TEST_F(BackupTest, RestoreTakesOnlySafeAttachmentsAndChecksTheDocument) {
  ASSERT_OK(store_.save(kOtherDoc));
  writeFile(store_.attDir() / "existing.jpg", "mine");
  std::string zip = craftZip({
      {"orbela-data.json", "{\"company\":{},\"items\":[\"old\"]}"},
      {"backup-info.txt", "ORBELA backup\n"},
      {"attachments/good.jpg", "good"},
      {"attachments/existing.jpg", "theirs"},
      {"attachments/../escaped.jpg", "x"},
      {"../escaped.jpg", "x"},
      {"/tmp/escaped.jpg", "x"},
      {"attachments/..\\escaped.jpg", "x"},
      {"attachments/sub/nested.jpg", "x"},
      {"attachments/..", "x"},
      {"attachments/.hidden", "x"},
      {"attachments/C:stream.jpg", "x"},
      {"attachments/link.jpg", "/etc/passwd", true},
      {"attachments/big.jpg", std::string((64 << 20) + 1, '\0')},  // over the limit
      {"attachments/liar.jpg", std::string(5000, 'l')},
      {"orbela-data.jso2", kDoc},  // renamed below: the last of that name counts
  });
  // find and rfind rename the first and last copy of the 16-character name, giving two entries
  // named orbela-data.json; the later one, holding kDoc, is the one restored.
  zip.replace(zip.find("orbela-data.jso2"), 16, "orbela-data.json");
  zip.replace(zip.rfind("orbela-data.jso2"), 16, "orbela-data.json");
  // liar.jpg now declares 10 bytes while its data holds 5000.
  ASSERT_TRUE(patchDeclaredSize(&zip, "attachments/liar.jpg", 10));
  RestoreResult r;
  ASSERT_OK(restoreZipFile(store_, putZip(zip), &r));
  // The count includes existing.jpg even though its content stays "mine".
  EXPECT_EQ(r.attachments, 2);  // good.jpg, and existing.jpg left as it was
  // r.size is the restored document's byte count.
  EXPECT_EQ(r.size, static_cast<int64_t>(std::string(kDoc).size()));
  EXPECT_EQ(store_.load(), kDoc);
  EXPECT_EQ(files(store_.attDir()), (std::set<std::string>{"existing.jpg", "good.jpg"}));
  EXPECT_EQ(readFile(store_.attDir() / "existing.jpg"), "mine");
  EXPECT_EQ(readFile(store_.attDir() / "good.jpg"), "good");
  EXPECT_FALSE(fs::exists(base_ / "escaped.jpg"));
  EXPECT_FALSE(fs::exists(store_.dir() / "escaped.jpg"));
  EXPECT_FALSE(fs::exists("/tmp/escaped.jpg"));
  // The document from before is kept as a pre-restore copy.
  std::vector<BackupFile> listed = listBackups(store_, 0);
  // The pre-restore copy holds the document that was current before this restore.
  auto pre = std::find_if(listed.begin(), listed.end(), [](auto& f) { return f.kind == "pre"; });
  ASSERT_NE(pre, listed.end());
  EXPECT_EQ(readFile(store_.bakDir() / pre->name), kOtherDoc);
}

// Each case fails with its own message. Afterwards the document is still kOtherDoc, no attachment
// was written, and no pre-restore copy was made.
TEST_F(BackupTest, RefusedRestoresChangeNothing) {
  ASSERT_OK(store_.save(kOtherDoc));
  struct Case {
    std::string label;
    std::string zip;
    std::string error;
  };
  std::string bombDoc = craftZip({{"orbela-data.json", kDoc}});
  // A declared size of 0xFFFFFFF0 is refused as "entry too large" rather than extracted.
  patchDeclaredSize(&bombDoc, "orbela-data.json", 0xFFFFFFF0u);
  const Case cases[] = {
      {"json file", kDoc, "not a zip file"},
      {"no document", craftZip({{"attachments/a.jpg", "a"}}), "orbela-data.json not found"},
      {"empty document", craftZip({{"orbela-data.json", ""}}), "orbela-data.json not found"},
      {"no items", craftZip({{"orbela-data.json", "{\"company\":{}}"}, {"attachments/a.jpg", "a"}}),
       "not a orbela backup"},
      {"array", craftZip({{"orbela-data.json", "[{\"company\":1,\"items\":2}]"}}),
       "not a orbela backup"},
      {"cut json", craftZip({{"orbela-data.json", "{\"company\":{},\"items\":["}}),
       "not a orbela backup"},
      {"document bomb", bombDoc, "orbela-data.json: entry too large"},
  };
  for (const Case& c : cases) {
    RestoreResult r;
    EXPECT_EQ(restoreZipFile(store_, putZip(c.zip), &r).message(), c.error) << c.label;
  }
  EXPECT_EQ(store_.load(), kOtherDoc);
  EXPECT_TRUE(files(store_.attDir()).empty());
  EXPECT_EQ(listBackups(store_, 0).size(), 1u);  // only the daily copy
}

// A JSON backup found by name, with its extension in capitals, goes through the same checks as a
// save, so only a well-formed document with company and items replaces the current one.
TEST_F(BackupTest, JsonRestoreValidatesLikeASaveAndKeepsThePreviousDocument) {
  struct Case {
    const char* bytes;
    const char* error;  // empty: accepted
  };
  const Case cases[] = {
      {"{\"a\":1}", "invalid json"},
      {"{\"company\":{},\"items\":[}", "invalid json"},
      {"{\"company\":{},\"itemz\":[]}", "not a orbela backup"},
      {kDoc, ""},
  };
  ASSERT_OK(store_.save(kOtherDoc));
  for (const Case& c : cases) {
    writeFile(store_.bakDir() / "Manual-JSON-20250101-000000.JSON", c.bytes);
    RestoreResult r;
    Status st = restoreBackupByName(store_, "Manual-JSON-20250101-000000.JSON", &r);
    EXPECT_EQ(st.message(), c.error) << c.bytes;
    // An empty expected error means the restore was accepted and kDoc is now loaded.
    EXPECT_EQ(store_.load(), *c.error ? kOtherDoc : kDoc);
    if (!*c.error) {
      EXPECT_EQ(r.attachments, 0);
      EXPECT_EQ(r.size, static_cast<int64_t>(std::string(kDoc).size()));
    }
  }
  // Two restores within one second keep both previous documents.
  const std::time_t now = 1741335302;
  // Both restores run in the same second: the first keeps kDoc, left current by the loop, under
  // the plain stem; the second keeps kOtherDoc under "-1".
  ASSERT_OK(restoreData(store_, kOtherDoc, now));
  ASSERT_OK(restoreData(store_, kDoc, now));
  const std::string stem = "pre-restore-" + compactStamp(localTime(now));
  EXPECT_EQ(readFile(store_.bakDir() / (stem + ".json")), kDoc);
  EXPECT_EQ(readFile(store_.bakDir() / (stem + "-1.json")), kOtherDoc);
}

}  // namespace
}  // namespace orbela::store
