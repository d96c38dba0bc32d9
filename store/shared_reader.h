// A file opened for reading that other code may still rename over or delete
// meanwhile, as a download of a backup or an attachment must allow (on Windows
// that takes FILE_SHARE_DELETE, which the standard streams never ask for).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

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

}  // namespace orbela::store
