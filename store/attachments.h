// The attachment folder: flat, files beginning with a point are never touched.
#pragma once

#include <cstdint>

#include "store/store.h"

namespace orbela::store {

struct AttStats {
  int64_t count = 0;
  int64_t bytes = 0;
};

// Number and total size of the attachment files.
AttStats attStats(const Store& store);

}  // namespace orbela::store
