// Tells whether a path still names the very file seen before: same file
// system object, same size, not modified since.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace orbela::store {

struct FileIdentity {
  uint64_t device = 0, inode = 0, size = 0;
  int64_t modifiedNs = 0, changedNs = 0;
  bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> identityOf(const std::filesystem::path& path);
// Of an open file descriptor, for a file read through it.
std::optional<FileIdentity> identityOfOpen(int fd);

}  // namespace orbela::store
