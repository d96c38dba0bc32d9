/*
 * Exercises the attachment store: naming and saving uploads, resolving names to files inside the
 * attachment folder, listing and counting them, collecting unreferenced old files, and restoring
 * files from a backup. Each test starts from a StoreFixture whose store_ supplies the attachment
 * folder and the data file. The helpers create files with a chosen age and list everything the
 * folder holds. Tests that save pass a fixed time so that stored names share one predictable stamp
 * from compactStamp(localTime(now)).
 */
#include "store/attachments.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>

#include "store/time_stamp.h"
#include "tests/common/test_util.h"

namespace orbela::store {
namespace {
namespace fs = std::filesystem;
using orbela::testing::readFile;
using orbela::testing::writeFile;

// putAged backdates a file's modification time, so age-based collection can be tested without
// waiting.
class AttachmentsTest : public orbela::testing::StoreFixture {
 protected:
  // A file in the folder whose modification time lies `age` seconds back.
  void putAged(const std::string& name, const std::string& bytes, int64_t age) {
    writeFile(store_.attDir() / name, bytes);
    fs::last_write_time(store_.attDir() / name,
                        fs::file_time_type::clock::now() - std::chrono::seconds(age));
  }

  // Lists every entry, hidden names and directories included, unlike attList, so tests see exactly
  // what collection or restore left behind.
  std::set<std::string> names() const {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(store_.attDir())) {
      out.insert(e.path().filename().string());
    }
    return out;
  }
};

TEST_F(AttachmentsTest, StoredNameIsTheTimeAndTheCleanedNameWithItsExtension) {
  struct Case {
    const char* name;
    const char* type;
    const char* stored;  // after "YYYYMMDD-HHMMSS-"
  };
  // Per the cases: spaces, parentheses and other characters become hyphens, one per character.
  // Leading dots are dropped. A name with nothing usable left becomes "file". Only the last path
  // element is kept. A name with no extension gets ".bin".
  const Case cases[] = {
      {"Site Photo (1).JPG", "image/jpeg", "Site-Photo--1-.JPG"},
      {"見積.pdf", "application/pdf", "pdf.pdf"},
      {"", "image/png", "file.png"},
      {"scan.gif", "image/gif", "scan.gif.jpg"},
      {"shot.webp", "image/webp", "shot.webp.jpg"},
      {"plan.PDF", "application/octet-stream", "plan.PDF"},
      {"C:\\Users\\sato\\My Doc.pdf", "", "My-Doc.pdf"},
      {"../../etc/passwd", "", "passwd.bin"},
      {"a見b.txt", "text/plain", "a-b.txt.bin"},
      {"\xff\xfe.png", "image/png", "png.png"},  // stray bytes become hyphens too
      {"..---..", "image/jpeg", "file.jpg"},
      {".hidden.jpg", "image/jpeg", "hidden.jpg"},
  };
  const std::time_t now = 1741335302;  // a fixed second, so all share one stamp
  const std::string stamp = compactStamp(localTime(now)) + "-";
  for (const Case& c : cases) {
    AttSaved saved;
    // The extension comes from attExtension(type, name). A GIF or WebP upload therefore gets
    // ".jpg" after its own name, text/plain gets ".bin", and an unknown type keeps the name's own
    // ".PDF".
    ASSERT_OK(attSave(store_, c.name, "bytes", attExtension(c.type, c.name), &saved, now))
        << c.name;
    EXPECT_EQ(saved.url, "/att/" + stamp + c.stored) << c.name;
    // size is the byte count of the content "bytes", which is five.
    EXPECT_EQ(saved.size, 5);
  }
}

// A clash within one second is resolved by inserting -1, -2 before the extension. Reading each
// file back through attPath shows that every save kept its own content.
TEST_F(AttachmentsTest, EqualNamesInOneSecondNeverShareAFile) {
  const std::time_t now = 1741335302;
  std::vector<std::string> urls;
  for (int i = 0; i < 3; ++i) {
    AttSaved saved;
    ASSERT_OK(attSave(store_, "photo.jpg", "content " + std::to_string(i), ".jpg", &saved, now));
    urls.push_back(saved.url);
  }
  const std::string stamp = "/att/" + compactStamp(localTime(now)) + "-";
  EXPECT_EQ(urls[0], stamp + "photo.jpg");
  EXPECT_EQ(urls[1], stamp + "photo-1.jpg");
  EXPECT_EQ(urls[2], stamp + "photo-2.jpg");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(readFile(*attPath(store_, urls[i])), "content " + std::to_string(i));
  }
}

// attPath uses only the last element, split on either slash. It succeeds only for an existing
// regular file whose name does not start with a dot. An empty last element (as in "a.jpg/"), a
// directory and a drive-letter prefix all fail.
TEST_F(AttachmentsTest, LookupStaysInsideTheFolder) {
  writeFile(store_.dataFile(), "{\"secret\":1}");
  writeFile(store_.attDir() / "a.jpg", "A");
  writeFile(store_.attDir() / ".hidden", "H");
  writeFile(store_.attDir() / "C", "C");
  fs::create_directories(store_.attDir() / "folder");
  struct Case {
    const char* name;
    bool found;
  };
  const Case cases[] = {
      {"a.jpg", true},
      {"x/y/a.jpg", true},  // only the last element counts
      {"..\\a.jpg", true},
      {"../orbela-data.json", false},
      {"../../data/orbela-data.json", false},
      {"/etc/passwd", false},
      {"..", false},
      {".", false},
      {"", false},
      {"a.jpg/", false},
      {".hidden", false},
      {"folder", false},
      {"C:a.jpg", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(attPath(store_, c.name).has_value(), c.found) << c.name;
  }
  // A NUL would cut the path short to the existing "C".
  EXPECT_FALSE(attPath(store_, std::string("C\0.jpg", 6)).has_value());
  // attRemove applies the same lookup, so names refused above delete nothing. The "/att/a.jpg"
  // form removes the file because its last element is the name.
  attRemove(store_, "../orbela-data.json");
  attRemove(store_, ".hidden");
  EXPECT_TRUE(fs::exists(store_.dataFile()));
  EXPECT_TRUE(fs::exists(store_.attDir() / ".hidden"));
  attRemove(store_, "/att/a.jpg");
  EXPECT_FALSE(fs::exists(store_.attDir() / "a.jpg"));
}

// Only regular, non-dot files directly in the folder are listed; a subfolder, its contents and a
// symbolic link (where one can be made) are left out. Names sort by bytes, so "C.jpg" comes before
// "a.pdf".
TEST_F(AttachmentsTest, ListingHoldsRegularVisibleFilesInNameOrder) {
  writeFile(store_.attDir() / "b.jpg", "bb");
  writeFile(store_.attDir() / "C.jpg", "C");  // capitals first, by bytes
  writeFile(store_.attDir() / "a.pdf", "aaa");
  writeFile(store_.attDir() / ".partial.tmp", "xxxx");
  fs::create_directories(store_.attDir() / "sub");
  writeFile(store_.attDir() / "sub" / "c.jpg", "c");
  orbela::testing::symlinkWhereSupported(store_.dataFile(), store_.attDir() / "link.jpg");
  std::vector<AttFile> files = attList(store_);
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].name, "C.jpg");
  EXPECT_EQ(files[1].name, "a.pdf");
  EXPECT_EQ(files[2].name, "b.jpg");
  EXPECT_EQ(files[1].size, 3);
  // mtime is in seconds, like std::time, and must lie within five seconds of now.
  EXPECT_NEAR(static_cast<double>(files[1].mtime), static_cast<double>(std::time(nullptr)), 5);
  // The stats cover the same three listed files: 1 + 3 + 2 = 6 bytes.
  AttStats stats = attStats(store_);
  EXPECT_EQ(stats.count, 3);
  EXPECT_EQ(stats.bytes, 6);
}

// A file goes only when no keep entry names it and it is older than the minimum age. Keep entries
// are matched after trimming whitespace and an "/att/" prefix. Blank and "." entries match
// nothing. Hidden files and directories are left in place.
TEST_F(AttachmentsTest, CollectionKeepsListedAndYoungFiles) {
  struct File {
    const char* name;
    int64_t ageSeconds;
    bool kept;  // with a minimum age of one hour
  };
  const File files[] = {
      {"new.jpg", 0, true},        {"almost.jpg", 3599, true},
      {"old.jpg", 3601, false},    {"ancient.pdf", 86400 * 40, false},
      {"listed.jpg", 86400, true}, {"listed-url.jpg", 86400, true},
      {"spaced.jpg", 86400, true}, {".hidden", 86400, true},
  };
  for (const File& f : files) putAged(f.name, "12345", f.ageSeconds);
  fs::create_directories(store_.attDir() / "olddir");
  std::vector<std::string> keep = {"listed.jpg", "/att/listed-url.jpg", "  spaced.jpg\t", "", "."};
  // With 3600 seconds, almost.jpg at 3599 stays, while old.jpg at 3601 and ancient.pdf go: 2 files
  // of 5 bytes, 10 bytes in all.
  AttGcResult r = attGC(store_, keep, 3600);
  EXPECT_EQ(r.removed, 2);
  EXPECT_EQ(r.bytes, 10);
  for (const File& f : files) {
    EXPECT_EQ(fs::exists(store_.attDir() / f.name), f.kept) << f.name;
  }
  EXPECT_TRUE(fs::is_directory(store_.attDir() / "olddir"));
  // Without a minimum age only the kept names survive.
  r = attGC(store_, keep, 0);
  EXPECT_EQ(r.removed, 2);
  EXPECT_EQ(names(), (std::set<std::string>{".hidden", "listed.jpg", "listed-url.jpg", "olddir",
                                            "spaced.jpg"}));
}

// A restore writes a file only when none of that name exists, so the file already on disk wins
// over the backup. The name must be "attachments/" followed by a plain, non-dot, non-drive name.
TEST_F(AttachmentsTest, RestoreAddsMissingFilesOnlyAndRefusesOutsideNames) {
  writeFile(store_.attDir() / "have.jpg", "original");
  EXPECT_OK(attRestore(store_, "attachments/have.jpg", "from backup"));
  EXPECT_EQ(readFile(store_.attDir() / "have.jpg"), "original");
  EXPECT_OK(attRestore(store_, "attachments/new.jpg", "restored"));
  EXPECT_EQ(readFile(store_.attDir() / "new.jpg"), "restored");
#ifndef _WIN32  // Windows files carry no mode bits; the folder's ACL decides.
  // A newly restored file gets mode 0644 on POSIX systems.
  EXPECT_EQ(fs::status(store_.attDir() / "new.jpg").permissions() & fs::perms::all,
            fs::perms(0644));
#endif
  for (const char* bad : {"attachments/..", "attachments/.", "attachments/", "", "..\\",
                          "attachments/.hidden", "attachments/C:x.jpg"}) {
    EXPECT_EQ(attRestore(store_, bad, "x").message(), "bad attachment name") << bad;
  }
  EXPECT_EQ(names(), (std::set<std::string>{"have.jpg", "new.jpg"}));
}

}  // namespace
}  // namespace orbela::store
