/*
 * POSIX form of the file identity: device, inode and size from stat, and modification and change
 * times to the nanosecond.
 */
#include "store/file_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace orbela::store {

namespace {

// Seconds times 10^9 plus the nanosecond part.
int64_t nanoseconds(const timespec& t) { return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec; }

FileIdentity fromStat(const struct stat& info) {
  return FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                      static_cast<uint64_t>(info.st_size), nanoseconds(info.st_mtim),
                      nanoseconds(info.st_ctim)};
}

}  // namespace

std::optional<FileIdentity> identityOf(const std::filesystem::path& path) {
  struct stat info;
  // stat follows links, so a link to a regular file is given the identity of its target.
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return fromStat(info);
}

std::string readWithIdentity(const std::filesystem::path& path, size_t padding,
                             std::optional<FileIdentity>* id) {
  id->reset();
  std::string bytes;
  // O_CLOEXEC keeps the descriptor out of any child process.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  struct stat info;
  // fstat on the open descriptor describes the file actually read, even if the path is replaced
  // afterwards.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    *id = fromStat(info);
    // Reserving size plus padding lets the caller pad the bytes without a reallocation.
    bytes.reserve(static_cast<size_t>(info.st_size) + padding);
    char chunk[1 << 16];
    for (;;) {
      const ssize_t got = ::read(fd, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      // A read error empties both the bytes and the identity, and the next line ends the loop.
      if (got < 0) bytes.clear(), id->reset();
      if (got <= 0) break;
      bytes.append(chunk, static_cast<size_t>(got));
    }
  }
  ::close(fd);
  // Written to while we read: not the file the identity describes.
  if (*id && bytes.size() != (*id)->size) id->reset();
  return bytes;
}

}  // namespace orbela::store
