// The change stamp written into meta.updatedAt.
#pragma once

#include <chrono>
#include <string>

namespace orbela::store {

// UTC with milliseconds, e.g. "2025-03-07T09:15:02.481Z".
std::string formatStamp(std::chrono::system_clock::time_point when);

}  // namespace orbela::store
