// Scratch files that go away with their object: upload parts too large for
// memory, an uploaded backup while it is restored, a backup being written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "store/atomic_file.h"
#include "store/status.h"

namespace orbela::store {

// Random lower-case letters and digits for temporary names.
std::string randomName(size_t length);

class TempFile {
 public:
  TempFile() = default;
  TempFile(TempFile&& other) noexcept;
  TempFile& operator=(TempFile&& other) noexcept;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile();

  // Creates `dir`/`prefix` + random characters + `suffix`, never an existing
  // file. An anonymous file loses its name at once, so nothing is left behind
  // even when the process dies.
  static Status create(const std::filesystem::path& dir, std::string_view prefix,
                       std::string_view suffix, bool anonymous, TempFile* out);

  Status write(std::string_view bytes);
  uint64_t size() const { return size_; }
  // Hands the whole content to `sink`, piece by piece.
  Status copyTo(const ByteSink& sink) const;
  // Closes the file but keeps its name (for readers that open it by path).
  Status close();
  // Empty for an anonymous file.
  const std::filesystem::path& path() const { return path_; }

 private:
  void release();

  int fd_ = -1;
  uint64_t size_ = 0;
  std::filesystem::path path_;
};

}  // namespace orbela::store
