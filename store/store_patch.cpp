// Store::patch: the read-merge-write of a patch under the store lock.
#include <chrono>

#include "store/patch.h"
#include "store/stamp.h"
#include "store/store.h"

namespace orbela::store {

Status Store::patch(const Patch& patch, std::string* merged) {
  std::lock_guard guard(lock());
  std::string stored = read();
  std::string result;
  const std::string stamp = formatStamp(std::chrono::system_clock::now());
  if (Status status = mergePatch(stored, patch, stamp, &result); !status) return status;
  if (Status status = write(result); !status) return status;
  *merged = std::move(result);
  return Status::ok();
}

}  // namespace orbela::store
