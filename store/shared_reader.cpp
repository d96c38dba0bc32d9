/*
 * POSIX version: handle_ holds the file descriptor, -1 while none is open, and O_CLOEXEC keeps it
 * out of child processes. readAt uses pread, which leaves the file position alone, retrying when a
 * signal interrupts.
 */
#include "store/shared_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace orbela::store {

SharedReader::~SharedReader() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

bool SharedReader::open(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  handle_ = fd;
  return true;
}

int64_t SharedReader::readAt(uint64_t offset, char* buf, size_t n) {
  for (;;) {
    ssize_t got = ::pread(static_cast<int>(handle_), buf, n, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    return got;
  }
}

}  // namespace orbela::store
