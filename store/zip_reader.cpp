/*
 * Opens a ZIP file read-only through libzip and hands out, per entry index, its name, declared
 * uncompressed size and whether Unix attributes mark it a symbolic link. read inflates one entry
 * in 256 KiB chunks into a string, checking both the declared size and the bytes actually produced
 * against the caller's limit. The archive handle lives in archive_ and is released with
 * zip_discard, so nothing is ever written back. open must succeed before any other call.
 */
#include "store/zip_reader.h"

#include <zip.h>

#include <algorithm>
#include <vector>

namespace orbela::store {

namespace {

constexpr uint32_t kUnixFileTypeMask = 0170000;
constexpr uint32_t kUnixSymlink = 0120000;
constexpr size_t kReadChunk = 256 * 1024;

struct FileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

// zip_discard closes the archive without writing any changes, which fits an archive opened
// read-only.
void ZipReader::Closer::operator()(zip* archive) const { zip_discard(archive); }

Status ZipReader::open(const std::filesystem::path& path, ZipReader* out) {
  int error = 0;
#ifdef _WIN32
  // A narrow path would be read in the ANSI code page: open it by its wide name.
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_win32w_create(path.c_str(), 0, -1, &err);
  zip_t* archive = src ? zip_open_from_source(src, ZIP_RDONLY, &err) : nullptr;
  // When zip_open_from_source fails the source still belongs to the caller, so it is freed here;
  // on success the archive owns it.
  if (src && !archive) zip_source_free(src);
  zip_error_fini(&err);
  (void)error;
#else
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
#endif
  // Every open failure, including a missing file, gets the same message; the libzip error code is
  // not passed on.
  if (!archive) return Status::badInput("not a zip file");
  out->archive_.reset(archive);
  return Status::ok();
}

size_t ZipReader::count() const {
  zip_int64_t n = zip_get_num_entries(archive_.get(), 0);
  // A negative count from libzip means an error and is reported as an empty archive.
  return n > 0 ? static_cast<size_t>(n) : 0;
}

ZipEntryInfo ZipReader::entry(size_t index) const {
  ZipEntryInfo info;
  zip_t* za = archive_.get();
  // ZIP_FL_ENC_GUESS lets libzip guess the name's encoding and return it as UTF-8; a failed lookup
  // leaves the name empty.
  if (const char* name = zip_get_name(za, index, ZIP_FL_ENC_GUESS)) info.name = name;
  zip_stat_t st;
  zip_stat_init(&st);
  // If the size is not valid, declaredSize stays 0, so read accepts only an empty entry.
  if (zip_stat_index(za, index, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
    info.declaredSize = st.size;
  }
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) == 0 &&
      opsys == ZIP_OPSYS_UNIX) {
    // The Unix mode sits in the upper 16 bits; for example a mode of 0120777 masks to 0120000 and
    // is a link, while 0100644 is not. Entries from other systems keep symlink false.
    info.symlink = ((attributes >> 16) & kUnixFileTypeMask) == kUnixSymlink;
  }
  return info;
}

Status ZipReader::read(size_t index, size_t limit, std::string* out) const {
  out->clear();
  ZipEntryInfo info = entry(index);
  // The declared size is checked before anything is inflated; the inflated
  // size is then held to it, since a crafted archive may understate it.
  if (info.declaredSize > limit) return Status::badInput(info.name + ": entry too large");
  // cap is the declared size, not the limit: an entry declaring 100 bytes under a limit of 1000 is
  // refused as soon as it inflates past 100.
  size_t cap = static_cast<size_t>(info.declaredSize);
  std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive_.get(), index, 0));
  if (!file) return Status::badInput(info.name + ": cannot open entry");
  out->reserve(cap);
  std::vector<char> buf(kReadChunk);
  for (;;) {
    zip_int64_t n = zip_fread(file.get(), buf.data(), buf.size());
    if (n < 0) return Status::badInput(info.name + ": read failed");
    if (n == 0) break;
    // The check runs per chunk, so at most one chunk beyond cap is inflated, and the output is
    // cleared so the caller never sees partial content.
    if (out->size() + static_cast<size_t>(n) > cap) {
      out->clear();
      return Status::badInput(info.name + ": entry larger than it declares");
    }
    out->append(buf.data(), static_cast<size_t>(n));
  }
  return Status::ok();
}

}  // namespace orbela::store
