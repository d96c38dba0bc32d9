// Small replies to a patch: what changed in the stored document since a
// version a device mirrors, instead of the whole document.
//
// The store remembers, for the versions its own merges wrote one after the
// other, which records and whole values each merge touched. A device that
// names the version it mirrors gets the records set and the ids deleted since
// then (by any device), the whole values changed, and meta; applying them to
// its copy gives exactly the merged document. Anything that breaks the chain
// (a whole save, a restore, a file changed outside the store, a restart)
// starts a new one, and a device on an older version gets the whole document.
#pragma once

#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>

#include "store/patch.h"

namespace orbela::store {

// What one or several merges touched: per collection the ids set and the ids
// deleted, and the whole-value keys replaced (meta always, as it is stamped).
struct ChangeSet {
  std::map<std::string, std::unordered_set<std::string>, std::less<>> set, del;
  std::set<std::string, std::less<>> obj;

  static ChangeSet of(const Patch& patch);
  void add(const ChangeSet& later);
  size_t idCount() const;
};

class ChangeLog {
 public:
  // Forgets everything; no version is known as a start.
  void clear();
  // The chain starts again at `revision`: what came before is forgotten.
  void restart(std::string revision);
  // A merge turned the last known version `from` into `to`. A `from` that is
  // not the chain's last version starts a new chain at it.
  void add(const std::string& from, const std::string& to, ChangeSet changes);
  // The changes from `revision` to the chain's last version; false when that
  // version is not in the chain (forgotten, another run, never known).
  bool since(std::string_view revision, ChangeSet* changes) const;

 private:
  struct Entry {
    std::string from, to;
    ChangeSet changes;
  };
  void trim();
  std::string start_;  // the version the first entry starts from
  std::string last_;   // the chain's last version; empty when none is known
  std::deque<Entry> entries_;
  size_t ids_ = 0;
};

// The delta reply from version `from` to `to` for the document `merged` (as
// written at `to`): {"form":"delta","from","revision","set","del","obj"},
// `set` holding, per collection the changes set ids in, the last record of
// each such id still in the list, in list order. False, leaving `out` alone,
// when the delta would not be clearly smaller than the document.
bool deltaReply(IndexedDoc& merged, const ChangeSet& changes, std::string_view from,
                std::string_view to, std::string* out);

}  // namespace orbela::store
