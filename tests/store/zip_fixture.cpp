/*
 * Builds ZIP archives with libzip, changes single fields in their raw bytes, and reads them back,
 * so that reader and writer tests have a second implementation to compare against. craftZip writes
 * through a file in its own temporary folder and returns the archive's bytes. patchDeclaredSize
 * and localHeaders work directly on those bytes at fixed header offsets, reading little-endian
 * fields with get16. readZip opens the bytes from memory, without touching the disk.
 */
#include "tests/store/zip_fixture.h"

#include <zip.h>

#include <cstring>

#include "tests/common/test_util.h"

namespace orbela::testing {
namespace fs = std::filesystem;

namespace {

// Reads a little-endian 16-bit field: bytes 0x34 then 0x12 give 0x1234. The caller must keep at +
// 1 inside s.
uint16_t get16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) |
                               (static_cast<unsigned char>(s[at + 1]) << 8));
}

// Gives each craftZip call its own folder holding a.zip.
class TempPath {
 public:
  fs::path file() const { return dir_ / "a.zip"; }

 private:
  TempDir dir_{"zip"};
};

}  // namespace

std::string craftZip(const std::vector<CraftedEntry>& entries) {
  TempPath tmp;
  int err = 0;
  zip_t* za = zip_open(tmp.file().string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!za) return {};
  for (const CraftedEntry& e : entries) {
    // With freep 0 the source borrows the entry's bytes, which stay alive until zip_close because
    // entries outlives this call.
    zip_source_t* src = zip_source_buffer(za, e.content.data(), e.content.size(), 0);
    zip_int64_t idx = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
    // A source that zip_file_add did not take is still owned here and must be freed; that entry is
    // then skipped.
    if (idx < 0) {
      zip_source_free(src);
      continue;
    }
    // Level 1 is deflate's fastest setting.
    zip_set_file_compression(za, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 1);
    if (e.symlink) {
      // 0120777 is the Unix symlink file type with rwx for everyone. Unix modes sit in the upper
      // 16 bits of the external attributes, hence the shift.
      zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(idx), 0, ZIP_OPSYS_UNIX,
                                       (0120777u) << 16);
    }
  }
  // zip_close is where libzip actually writes the archive. If it fails, discarding frees the
  // handle and the caller gets empty bytes.
  if (zip_close(za) != 0) {
    zip_discard(za);
    return {};
  }
  return readFile(tmp.file());
}

// Scans for central directory headers (PK 1 2): the name length is at offset 28, the name at 46,
// and the uncompressed size at 24. Only the first matching entry is patched, and the local header
// and data stay unchanged. A size of 10 becomes the bytes 0A 00 00 00.
bool patchDeclaredSize(std::string* zip, const std::string& name, uint32_t size) {
  const std::string sig("PK\x01\x02", 4);
  for (size_t at = zip->find(sig); at != std::string::npos; at = zip->find(sig, at + 4)) {
    uint16_t nameLen = get16(*zip, at + 28);
    if (zip->compare(at + 46, nameLen, name) != 0 || nameLen != name.size()) continue;
    for (int i = 0; i < 4; ++i) (*zip)[at + 24 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    return true;
  }
  return false;
}

std::vector<LocalHeader> localHeaders(const std::string& zip) {
  std::vector<LocalHeader> out;
  // Entries follow each other; a data descriptor may sit between them, so
  // each next header is searched for.
  const std::string sig("PK\x03\x04", 4);
  // A local header's fixed part is 30 bytes, so the scan stops where one could not fit. The flags,
  // method, time, date and name length sit at offsets 6, 8, 10, 12 and 26.
  for (size_t at = zip.find(sig); at != std::string::npos && at + 30 <= zip.size();
       at = zip.find(sig, at + 30)) {
    LocalHeader h;
    h.flags = get16(zip, at + 6);
    h.method = get16(zip, at + 8);
    h.time = get16(zip, at + 10);
    h.date = get16(zip, at + 12);
    h.name = zip.substr(at + 30, get16(zip, at + 26));
    out.push_back(h);
  }
  return out;
}

std::vector<CraftedEntry> readZip(const std::string& zip) {
  std::vector<CraftedEntry> out;
  zip_error_t error;
  zip_error_init(&error);
  // The source borrows zip's bytes. If opening fails, the archive never took ownership of the
  // source, so it is freed here.
  zip_source_t* src = zip_source_buffer_create(zip.data(), zip.size(), 0, &error);
  zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY, &error) : nullptr;
  if (!za) {
    if (src) zip_source_free(src);
    return out;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
    CraftedEntry e;
    e.name = zip_get_name(za, static_cast<zip_uint64_t>(i), 0);
    zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
    char buf[65536];
    zip_int64_t n;
    // An entry that cannot be opened is still listed, with empty content.
    while (f && (n = zip_fread(f, buf, sizeof buf)) > 0)
      e.content.append(buf, static_cast<size_t>(n));
    if (f) zip_fclose(f);
    out.push_back(std::move(e));
  }
  zip_discard(za);
  return out;
}

}  // namespace orbela::testing
