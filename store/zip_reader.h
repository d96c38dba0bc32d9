// Reading a ZIP that came from outside. Names are returned as they stand for
// the caller to check; content is read only up to a limit, and an entry that
// declares or inflates to more than the limit is refused without being
// inflated whole (ZIP bombs).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "store/status.h"

struct zip;

namespace orbela::store {

struct ZipEntryInfo {
  std::string name;
  uint64_t declaredSize = 0;
  bool symlink = false;
};

class ZipReader {
 public:
  // Fails with "not a zip file".
  static Status open(const std::filesystem::path& path, ZipReader* out);

  size_t count() const;
  ZipEntryInfo entry(size_t index) const;

  // The whole content of an entry of at most `limit` bytes; a larger entry is
  // an error, and no more than `limit` + 1 bytes are ever inflated.
  Status read(size_t index, size_t limit, std::string* out) const;

 private:
  struct Closer {
    void operator()(zip* archive) const;
  };
  std::unique_ptr<zip, Closer> archive_;
};

}  // namespace orbela::store
