// Tells whether a path still names the very file seen before: same file
// system object, same size, not modified since.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace orbela::store {

struct FileIdentity {
  uint64_t device = 0, inode = 0, size = 0;
  int64_t modifiedNs = 0, changedNs = 0;
  bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> identityOf(const std::filesystem::path& path);
// A file's bytes, with room for `padding` more, and the identity of the file
// they came from. Empty when it is missing, not a regular file or unreadable;
// `id` is left empty too when the file changed while it was read.
std::string readWithIdentity(const std::filesystem::path& path, size_t padding,
                             std::optional<FileIdentity>* id);

}  // namespace orbela::store
