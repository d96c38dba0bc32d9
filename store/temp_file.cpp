/*
 * Scratch files are made under a fresh random name, filled by appending writes, read back from the
 * start into a sink, and removed when their object is released. The system calls go through
 * temp_io, and size_ counts the bytes written, which is where copyTo stops.
 */
#include "store/temp_file.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

#include "store/path_text.h"
#include "store/temp_file_io.h"

namespace orbela::store {
namespace fs = std::filesystem;

namespace {

constexpr int kCreateTries = 100;
constexpr size_t kRandomLength = 10;
constexpr size_t kCopyChunk = 256 * 1024;

Status sysError(const char* step, const fs::path& path) {
  return Status::internal(std::string(step) + " " + pathText(path) + ": " + std::strerror(errno));
}

}  // namespace

std::string randomName(size_t length) {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  // Each thread has its own generator, seeded once, so threads share no state.
  thread_local std::mt19937_64 gen{std::random_device{}()};
  // sizeof kChars counts the closing NUL, which makes it 37 bytes, so indices 0 to 35 cover the 36
  // letters and digits and never the terminator.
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

void TempFile::release() {
  if (fd_ >= 0) temp_io::closeFile(fd_);
  if (!path_.empty()) temp_io::removeName(path_);
  fd_ = -1;
  size_ = 0;
  path_.clear();
}

Status TempFile::create(const fs::path& dir, std::string_view prefix, std::string_view suffix,
                        bool anonymous, TempFile* out) {
  out->release();
  for (int i = 0; i < kCreateTries; ++i) {
    fs::path path = dir / utf8Path(std::string(prefix) + randomName(kRandomLength) + std::string(suffix));
    int fd = temp_io::openNew(path, anonymous);
    if (fd < 0) {
      // A taken name only costs another random name, up to kCreateTries attempts; any other error
      // ends create.
      if (errno == EEXIST) continue;
      return sysError("create", path);
    }
    out->fd_ = fd;
    if (!anonymous) {
      out->path_ = std::move(path);
    } else if (temp_io::anonymousKeepsName()) {
      temp_io::removeName(path);
    }
    return Status::ok();
  }
  return Status::internal("create temporary file in " + pathText(dir) + ": no free name");
}

Status TempFile::write(std::string_view bytes) {
  if (fd_ < 0) return Status::internal("write temporary file: not open");
  const char* p = bytes.data();
  size_t left = bytes.size();
  // writeSome may take fewer bytes than asked, so the loop advances until all are written.
  while (left > 0) {
    long long n = temp_io::writeSome(fd_, p, left);
    if (n < 0) return sysError("write", path_);
    p += n;
    left -= static_cast<size_t>(n);
    size_ += static_cast<uint64_t>(n);
  }
  return Status::ok();
}

Status TempFile::copyTo(const ByteSink& sink) const {
  if (fd_ < 0) return Status::internal("read temporary file: not open");
  std::vector<char> buf(kCopyChunk);
  uint64_t offset = 0;
  while (offset < size_) {
    long long n = temp_io::readAt(fd_, buf.data(), buf.size(), offset);
    // A read of 0 before size_ bytes are reached means the file holds fewer bytes than were
    // written.
    if (n <= 0) return n < 0 ? sysError("read", path_) : Status::internal("read: file shrank");
    if (!sink(std::string_view(buf.data(), static_cast<size_t>(n)))) {
      return Status::internal("copy stopped");
    }
    offset += static_cast<uint64_t>(n);
  }
  return Status::ok();
}

Status TempFile::close() {
  if (fd_ < 0) return Status::ok();
  // fd_ is cleared even when close fails, so it is never closed twice; path_ stays, so release
  // still removes the name.
  int rc = temp_io::closeFile(fd_);
  fd_ = -1;
  return rc == 0 ? Status::ok() : sysError("close", path_);
}

}  // namespace orbela::store
