#include "store/atomic_file.h"
#include "store/path_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace orbela::store {
namespace fs = std::filesystem;

namespace {

constexpr mode_t kFileMode = 0644;

Status sysError(const char* step, const fs::path& path) {
  return Status::internal(std::string(step) + " " + pathText(path) + ": " + std::strerror(errno));
}

Status writeAll(int fd, std::string_view bytes, const fs::path& path) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return sysError("write", path);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return Status::ok();
}

// Opens, writes and syncs; the file is closed in every case. A file that was
// opened but could not be written whole is removed again.
Status writeAndSync(const fs::path& path, const ContentWriter& content, int openFlags) {
  int fd = ::open(path.c_str(), openFlags | O_WRONLY | O_CLOEXEC, kFileMode);
  if (fd < 0) return sysError("open", path);
  // The umask may have narrowed the mode; files are always 0644.
  ::fchmod(fd, kFileMode);
  Status writeError;
  Status st = content([&](std::string_view piece) {
    if (!writeError) return false;
    writeError = writeAll(fd, piece, path);
    return writeError.isOk();
  });
  if (!writeError) st = writeError;
  if (st && ::fsync(fd) != 0) st = sysError("sync", path);
  if (::close(fd) != 0 && st) st = sysError("close", path);
  if (!st) ::unlink(path.c_str());
  return st;
}

ContentWriter whole(std::string_view bytes) {
  return [bytes](const ByteSink& sink) {
    return sink(bytes) ? Status::ok() : Status::internal("write");
  };
}

fs::path parentOf(const fs::path& target) {
  return target.parent_path().empty() ? fs::path(".") : target.parent_path();
}

// Makes `keep` another name of `target`'s current content; `keep` stays as it
// was when `target` does not exist.
void linkPrevious(const fs::path& target, const fs::path& keep) {
  fs::path staged = withSuffix(keep, ".link");
  ::unlink(staged.c_str());
  if (::link(target.c_str(), staged.c_str()) != 0) return;
  if (::rename(staged.c_str(), keep.c_str()) != 0) ::unlink(staged.c_str());
}

}  // namespace

Status syncDirectory(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return sysError("open directory", dir);
  Status st;
  if (::fsync(fd) != 0) st = sysError("sync directory", dir);
  ::close(fd);
  return st;
}

Status atomicWrite(const fs::path& target, std::string_view bytes,
                   const AtomicWriteOptions& options) {
  return atomicWriteFrom(target, whole(bytes), options);
}

Status atomicWriteFrom(const fs::path& target, const ContentWriter& content,
                       const AtomicWriteOptions& options) {
  fs::path tmp = options.tmpPath.empty() ? withSuffix(target, ".tmp") : options.tmpPath;
  Status st = writeAndSync(tmp, content, O_CREAT | O_TRUNC);
  if (st && options.beforeRename) {
    st = options.beforeRename();
    if (!st) ::unlink(tmp.c_str());
  }
  if (!st) return st;
  // A hard link keeps the previous version without copying it; the rename
  // below then only swaps the target's directory entry.
  if (!options.keepPrevious.empty()) linkPrevious(target, options.keepPrevious);
  if (::rename(tmp.c_str(), target.c_str()) != 0) {
    Status err = sysError("rename", tmp);
    if (!options.keepTmpOnRenameFailure) ::unlink(tmp.c_str());
    return err;
  }
  return syncDirectory(parentOf(target));
}

Status writeNewFile(const fs::path& target, std::string_view bytes) {
  return writeNewFileFrom(target, whole(bytes));
}

Status writeNewFileFrom(const fs::path& target, const ContentWriter& content) {
  Status st = writeAndSync(target, content, O_CREAT | O_EXCL);
  if (!st) return st;
  return syncDirectory(parentOf(target));
}

Status linkNewFile(const fs::path& target, const fs::path& tmpPath, std::string_view bytes,
                   bool* existed) {
  *existed = false;
  Status st = writeAndSync(tmpPath, whole(bytes), O_CREAT | O_TRUNC);
  if (!st) return st;
  if (::link(tmpPath.c_str(), target.c_str()) != 0) {
    if (errno == EEXIST) {
      *existed = true;
    } else {
      // File systems without hard links (FAT on a USB stick): a rename, after
      // one more look, is the closest we can get.
      struct stat info;
      if (::lstat(target.c_str(), &info) == 0) {
        *existed = true;
      } else if (::rename(tmpPath.c_str(), target.c_str()) != 0) {
        st = sysError("rename", tmpPath);
      }
    }
  }
  ::unlink(tmpPath.c_str());
  if (!st || *existed) return st;
  return syncDirectory(parentOf(target));
}

}  // namespace orbela::store
