// Windows form: wide paths, and an anonymous file is deleted by the system
// when it is closed (_O_TEMPORARY), also when the process dies.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "store/temp_file_io.h"

namespace orbela::store::temp_io {

namespace {
constexpr size_t kLargestCall = 1u << 30;
}

int openNew(const std::filesystem::path& path, bool anonymous) {
  const int flags = _O_RDWR | _O_CREAT | _O_EXCL | _O_APPEND | _O_BINARY | _O_NOINHERIT |
                    (anonymous ? _O_TEMPORARY : 0);
  return ::_wopen(path.c_str(), flags, _S_IREAD | _S_IWRITE);
}

bool anonymousKeepsName() { return false; }

long long writeSome(int fd, const char* data, size_t size) {
  return ::_write(fd, data, static_cast<unsigned>(std::min(size, kLargestCall)));
}

// The file is used only through its TempFile, whose users take turns, so
// moving its one position is safe; writes append whatever the position.
long long readAt(int fd, char* data, size_t size, uint64_t offset) {
  if (::_lseeki64(fd, static_cast<long long>(offset), SEEK_SET) < 0) return -1;
  return ::_read(fd, data, static_cast<unsigned>(std::min(size, kLargestCall)));
}

int closeFile(int fd) { return ::_close(fd); }

void removeName(const std::filesystem::path& path) { ::_wunlink(path.c_str()); }

}  // namespace orbela::store::temp_io
