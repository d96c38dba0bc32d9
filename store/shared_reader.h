// A file opened for reading that other code may still rename over or delete
// meanwhile, as a download of a backup or an attachment must allow (on Windows
// that takes FILE_SHARE_DELETE, which the standard streams never ask for).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace orbela::store {

class SharedReader {
 public:
  SharedReader() = default;
  SharedReader(const SharedReader&) = delete;
  SharedReader& operator=(const SharedReader&) = delete;
  ~SharedReader();

  bool open(const std::filesystem::path& path);
  // Up to `n` bytes from `offset`: fewer at the end of the file, -1 on an error.
  int64_t readAt(uint64_t offset, char* buf, size_t n);

 private:
  intptr_t handle_ = -1;
};

// The whole of an open file; false on a read error.
inline bool readAll(SharedReader& in, std::string* out) {
  out->clear();
  std::string buf(64 * 1024, '\0');
  for (;;) {
    int64_t n = in.readAt(out->size(), buf.data(), buf.size());
    if (n < 0) return false;
    if (n == 0) return true;
    out->append(buf.data(), static_cast<size_t>(n));
  }
}

// A whole file; false when it cannot be opened or read.
inline bool readShared(const std::filesystem::path& path, std::string* out) {
  SharedReader in;
  out->clear();
  return in.open(path) && readAll(in, out);
}

}  // namespace orbela::store
