/*
 * POSIX forms of the temp_io calls: each wraps one system call, and writeSome and readAt repeat it
 * while it is interrupted (EINTR).
 */
#include "store/temp_file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace orbela::store::temp_io {

namespace {
constexpr mode_t kTempMode = 0600;
}

// The anonymous flag is unused here: such a file loses its name only when TempFile unlinks it
// after opening. Mode 0600 limits the file to its owner.
int openNew(const std::filesystem::path& path, bool) {
  return ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, kTempMode);
}

bool anonymousKeepsName() { return true; }

long long writeSome(int fd, const char* data, size_t size) {
  for (;;) {
    ssize_t n = ::write(fd, data, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

long long readAt(int fd, char* data, size_t size, uint64_t offset) {
  for (;;) {
    ssize_t n = ::pread(fd, data, size, static_cast<off_t>(offset));
    if (n >= 0 || errno != EINTR) return n;
  }
}

int closeFile(int fd) { return ::close(fd); }

void removeName(const std::filesystem::path& path) { ::unlink(path.c_str()); }

}  // namespace orbela::store::temp_io
