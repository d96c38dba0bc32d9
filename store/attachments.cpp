#include "store/attachments.h"

#include <filesystem>

namespace orbela::store {
namespace fs = std::filesystem;

AttStats attStats(const Store& store) {
  AttStats stats;
  std::error_code ec;
  for (fs::directory_iterator it(store.attDir(), ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    std::error_code fe;
    if (!it->is_regular_file(fe)) continue;
    auto size = it->file_size(fe);
    if (fe) continue;
    ++stats.count;
    stats.bytes += static_cast<int64_t>(size);
  }
  return stats;
}

}  // namespace orbela::store
