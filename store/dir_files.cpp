/*
 * Lists a folder's plain files with their names, paths, sizes and times, turning file-clock times
 * into Unix seconds.
 */
#include "store/dir_files.h"
#include "store/path_text.h"

#include <chrono>

namespace orbela::store {
namespace fs = std::filesystem;

std::vector<DirFile> regularFilesIn(const fs::path& dir) {
  std::vector<DirFile> out;
  std::error_code ec;
  // An error while iterating ends the loop and keeps the files found so far. A missing folder
  // gives an empty list.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fe;
    // symlink_status does not follow links, so a link to a regular file is left out too.
    fs::file_status st = it->symlink_status(fe);
    if (fe || !fs::is_regular_file(st)) continue;
    uintmax_t size = it->file_size(fe);
    if (fe) continue;
    fs::file_time_type mtime = it->last_write_time(fe);
    if (fe) continue;
    out.push_back({pathText(it->path().filename()), it->path(), static_cast<int64_t>(size),
                   unixSeconds(mtime)});
  }
  return out;
}

int64_t unixSeconds(fs::file_time_type t) {
  auto sys = std::chrono::file_clock::to_sys(t);
  // floor rounds toward negative infinity, so a time before 1970 goes to the earlier whole second.
  return std::chrono::floor<std::chrono::seconds>(sys).time_since_epoch().count();
}

}  // namespace orbela::store
