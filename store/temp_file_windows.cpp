// Windows form of the scratch files: wide paths, and an anonymous file is
// deleted by the system when it is closed (_O_TEMPORARY), also when the
// process dies.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

#include "store/path_text.h"
#include "store/temp_file.h"

namespace orbela::store {
namespace fs = std::filesystem;

namespace {

// Name attempts before create gives up, random characters per name, and bytes per read in copyTo.
constexpr int kCreateTries = 100;
constexpr size_t kRandomLength = 10;
constexpr size_t kCopyChunk = 256 * 1024;

// _wopen, _write and _read set errno, which strerror turns into the message text.
Status sysError(const char* step, const fs::path& path) {
  return Status::internal(std::string(step) + " " + pathText(path) + ": " + std::strerror(errno));
}

}  // namespace

std::string randomName(size_t length) {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 gen{std::random_device{}()};
  std::uniform_int_distribution<size_t> pick(0, sizeof kChars - 2);
  std::string out(length, 'x');
  for (char& c : out) c = kChars[pick(gen)];
  return out;
}

TempFile::TempFile(TempFile&& other) noexcept { *this = std::move(other); }

TempFile& TempFile::operator=(TempFile&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = other.fd_;
    size_ = other.size_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
    other.size_ = 0;
    other.path_.clear();
  }
  return *this;
}

TempFile::~TempFile() { release(); }

// An anonymous file has no path_, so nothing is unlinked; _O_TEMPORARY has the system delete it at
// _close.
void TempFile::release() {
  if (fd_ >= 0) ::_close(fd_);
  if (!path_.empty()) ::_wunlink(path_.c_str());
  fd_ = -1;
  size_ = 0;
  path_.clear();
}

Status TempFile::create(const fs::path& dir, std::string_view prefix, std::string_view suffix,
                        bool anonymous, TempFile* out) {
  out->release();
  // _O_BINARY writes bytes without newline translation and _O_NOINHERIT keeps the handle from
  // child processes. Without _O_APPEND, writes go at the current position, which copyTo leaves at
  // the end.
  const int flags = _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT |
                    (anonymous ? _O_TEMPORARY : 0);
  for (int i = 0; i < kCreateTries; ++i) {
    fs::path path =
        dir / utf8Path(std::string(prefix) + randomName(kRandomLength) + std::string(suffix));
    int fd = ::_wopen(path.c_str(), flags, _S_IREAD | _S_IWRITE);
    if (fd < 0) {
      // A taken name only costs another try; any other error ends create.
      if (errno == EEXIST) continue;
      return sysError("create", path);
    }
    out->fd_ = fd;
    // An anonymous file keeps no path: it goes away on close, and path() reports it as empty.
    if (!anonymous) out->path_ = std::move(path);
    return Status::ok();
  }
  return Status::internal("create temporary file in " + pathText(dir) + ": no free name");
}

Status TempFile::write(std::string_view bytes) {
  if (fd_ < 0) return Status::internal("write temporary file: not open");
  while (!bytes.empty()) {
    // _write takes an unsigned count, so at most 1 GiB goes per call; a 3 GiB buffer takes three
    // calls.
    unsigned chunk = static_cast<unsigned>(std::min<size_t>(bytes.size(), 1u << 30));
    int n = ::_write(fd_, bytes.data(), chunk);
    if (n < 0) return sysError("write", path_);
    // A short write only advances the view, and the loop writes the rest.
    bytes.remove_prefix(static_cast<size_t>(n));
    size_ += static_cast<uint64_t>(n);
  }
  return Status::ok();
}

// Reads from the start; the file is written only through this object, whose
// users take turns, so moving its one file position is safe.
Status TempFile::copyTo(const ByteSink& sink) const {
  if (fd_ < 0) return Status::internal("read temporary file: not open");
  std::vector<char> buf(kCopyChunk);
  uint64_t offset = 0;
  // _lseeki64 returns the new position, so 0 is the only success here.
  if (::_lseeki64(fd_, 0, SEEK_SET) != 0) return sysError("seek", path_);
  while (offset < size_) {
    int n = ::_read(fd_, buf.data(), static_cast<unsigned>(buf.size()));
    // Reaching the end before size_ bytes means the file holds less than was written.
    if (n <= 0) return n < 0 ? sysError("read", path_) : Status::internal("read: file shrank");
    if (!sink(std::string_view(buf.data(), static_cast<size_t>(n)))) {
      return Status::internal("copy stopped");
    }
    offset += static_cast<uint64_t>(n);
  }
  // Later writes append, as they would with pread.
  ::_lseeki64(fd_, 0, SEEK_END);
  return Status::ok();
}

Status TempFile::close() {
  if (fd_ < 0) return Status::ok();
  // fd_ is cleared even when _close fails; path_ stays, so release still deletes a named file.
  int rc = ::_close(fd_);
  fd_ = -1;
  return rc == 0 ? Status::ok() : sysError("close", path_);
}

}  // namespace orbela::store
