/*
 * Tests the streaming ZIP writer and the ZIP reader against archives that libzip writes and reads.
 * The writer tests check the round trip through readZip, with and without ZIP64 records, and the
 * fields of each local header. They also check that a sink refusing a piece stops all further
 * writing. The reader tests use crafted archives whose declared sizes have been patched, and check
 * how reads are held to a caller's limit and to the declared size. They also check the symlink
 * flag and that non-archives are rejected.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "store/zip_reader.h"
#include "store/zip_writer.h"
#include "tests/common/test_util.h"
#include "tests/store/zip_fixture.h"

namespace orbela::store {
namespace {
namespace fs = std::filesystem;
using orbela::testing::CraftedEntry;
using orbela::testing::craftZip;
using orbela::testing::localHeaders;
using orbela::testing::patchDeclaredSize;
using orbela::testing::readZip;
using orbela::testing::writeFile;

// Returns reproducible, effectively incompressible bytes: the same seed always gives the same
// string, and each char keeps the low 8 bits of a 32-bit draw.
std::string randomBytes(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen());
  return s;
}

// The sink gathers every piece the writer emits and always accepts it. A failed addEntry or finish
// counts as a test failure, but the bytes written so far are still returned.
std::string writeZip(const std::vector<CraftedEntry>& entries, ZipWriterOptions options = {}) {
  std::string out;
  ZipStreamWriter w(
      [&](std::string_view piece) {
        out.append(piece);
        return true;
      },
      options);
  for (const CraftedEntry& e : entries) EXPECT_TRUE(w.addEntry(e.name, e.content));
  EXPECT_TRUE(w.finish());
  return out;
}

TEST(ZipWriter, StreamsDeflatedEntriesWithDescriptorsAndNoTimes) {
  const std::vector<CraftedEntry> entries = {
      {"orbela-data.json", "{\"company\":{},\"items\":[]}"},
      {"empty.txt", ""},
      {"attachments/photo.jpg", randomBytes(700000, 1)},  // spans many output pieces
      {"attachments/見積.pdf", std::string(300000, 'a')},
  };
  // zip64From 0 forces the ZIP64 records that archives over 4 GiB need.
  for (uint64_t zip64From : {uint64_t{0xFFFFFFFF}, uint64_t{0}}) {
    // The first pass uses the 32-bit limit, so these small entries need no ZIP64 records.
    std::string zip = writeZip(entries, {.zip64From = zip64From});
    std::vector<CraftedEntry> back = readZip(zip);
    ASSERT_EQ(back.size(), entries.size()) << zip64From;
    for (size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(back[i].name, entries[i].name);
      // EXPECT_TRUE on == keeps gtest from printing the 700000-byte contents on a mismatch.
      EXPECT_TRUE(back[i].content == entries[i].content) << entries[i].name;
    }
    for (const auto& h : localHeaders(zip)) {
      EXPECT_EQ(h.method, 8) << h.name;         // deflate
      // Bit 3 means the CRC and sizes follow the data in a descriptor, since a streaming writer
      // does not know them when it writes the header.
      EXPECT_TRUE(h.flags & 0x0008) << h.name;  // data descriptor follows
      EXPECT_EQ(h.time | h.date, 0) << h.name;  // no time stamp
    }
    // Compressible content really is compressed.
    EXPECT_LT(zip.size(), 700000u + 100000u);
  }
}

// The sink accepts 1000 bytes in total, which a 1 MiB random entry must exceed. Once it refuses a
// piece, failed() stays set, and every later call returns false.
TEST(ZipWriter, AFailingSinkStopsEverything) {
  size_t budget = 1000;
  ZipStreamWriter w([&](std::string_view piece) {
    if (piece.size() > budget) return false;
    budget -= piece.size();
    return true;
  });
  EXPECT_FALSE(w.addEntry("big.bin", randomBytes(1 << 20, 2)));
  EXPECT_TRUE(w.failed());
  EXPECT_FALSE(w.addEntry("small.txt", "x"));
  EXPECT_FALSE(w.finish());
}

class ZipReaderTest : public ::testing::Test {
 protected:
  // Each call writes to a fresh name (z0.zip, z1.zip, ...) so earlier archives stay unchanged.
  fs::path put(const std::string& bytes) {
    fs::path p = dir_ / ("z" + std::to_string(n_++) + ".zip");
    writeFile(p, bytes);
    return p;
  }
  orbela::testing::TempDir dir_{"zipread"};
  int n_ = 0;
};

// The entries are 1000 bytes, 1000 bytes declared as 0xF0000000, 100000 bytes declared as 10, and
// a symlink. Entry 0 passes with a limit of exactly 1000 and fails at 999, and a failed read
// leaves bytes empty.
TEST_F(ZipReaderTest, SizesAreHeldToTheLimitAndToWhatTheEntryDeclares) {
  std::string zip = craftZip({{"ok.bin", std::string(1000, 'o')},
                              {"exaggerated.bin", std::string(1000, 'e')},
                              {"understated.bin", std::string(100000, 'u')},
                              {"link", "/etc/passwd", true}});
  ASSERT_TRUE(patchDeclaredSize(&zip, "exaggerated.bin", 0xF0000000u));
  ASSERT_TRUE(patchDeclaredSize(&zip, "understated.bin", 10));
  ZipReader r;
  ASSERT_TRUE(ZipReader::open(put(zip), &r));
  ASSERT_EQ(r.count(), 4u);
  std::string bytes;
  EXPECT_TRUE(r.read(0, 1000, &bytes));
  EXPECT_EQ(bytes.size(), 1000u);
  EXPECT_FALSE(r.read(0, 999, &bytes));
  EXPECT_TRUE(bytes.empty());
  // Refused on the declared size alone, before anything is inflated.
  EXPECT_EQ(r.entry(1).declaredSize, 0xF0000000u);
  // The limit is 64 << 20, or 64 MiB, below the declared 0xF0000000.
  EXPECT_FALSE(r.read(1, 64 << 20, &bytes));
  // Inflating stops once the entry passes what it declared.
  EXPECT_FALSE(r.read(2, 64 << 20, &bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_TRUE(r.entry(3).symlink);
  EXPECT_FALSE(r.entry(0).symlink);
}

// JSON text, an empty file and a bare local-header signature with no archive after it are all
// refused with the same message.
TEST_F(ZipReaderTest, AnythingElseIsNotAZipFile) {
  for (const std::string& bytes : {std::string("{\"company\":{},\"items\":[]}"), std::string(),
                                   std::string("PK\x03\x04 truncated")}) {
    ZipReader r;
    EXPECT_EQ(ZipReader::open(put(bytes), &r).message(), "not a zip file");
  }
}

}  // namespace
}  // namespace orbela::store
