// The plain files directly in a folder, as the backup list and the
// attachment operations see them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orbela::store {

struct DirFile {
  std::string name;
  std::filesystem::path path;
  int64_t size = 0;
  int64_t mtime = 0;  // whole seconds since 1970 UTC
};

// Regular files only (links and folders are left out); an entry that
// vanishes or cannot be read while the folder is listed is skipped. In no
// particular order.
std::vector<DirFile> regularFilesIn(const std::filesystem::path& dir);

// Modification time in whole seconds since 1970 UTC.
int64_t unixSeconds(std::filesystem::file_time_type t);

}  // namespace orbela::store
