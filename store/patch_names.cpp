/*
 * Both checks search their fixed array in order and compare bytes exactly, so a name differing
 * only in case or spacing is refused.
 */
#include "store/patch_names.h"

#include <algorithm>

namespace orbela::store {

bool isSyncedCollection(std::string_view name) {
  return std::find(kSyncedCollections.begin(), kSyncedCollections.end(), name) !=
         kSyncedCollections.end();
}

bool isWholeValueKey(std::string_view key) {
  return std::find(kWholeValueKeys.begin(), kWholeValueKeys.end(), key) !=
         kWholeValueKeys.end();
}

}  // namespace orbela::store
