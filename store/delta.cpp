/*
 * Keeps, per merge the store wrote, the ids and whole-value keys it touched, and turns a run of
 * consecutive merges into a delta reply. ChangeSet::of records one patch, and ChangeLog::add
 * appends it as an entry from one revision to the next. ChangeLog::since sums every entry from a
 * known revision up to the chain's last one. deltaReply then writes that sum as JSON against the
 * merged document, giving up when the text grows past a share of the document. ChangeLog keeps a
 * running id count so that trim can drop the oldest entries without recounting.
 */
#include "store/delta.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "store/layout.h"
#include "store/patch_names.h"

namespace orbela::store {

// Ids that are set are taken from every record of the patch, whatever its id. Deleted ids skip the
// empty id.
ChangeSet ChangeSet::of(const Patch& patch) {
  ChangeSet changes;
  for (const auto& [name, records] : patch.set) {
    auto& ids = changes.set[name];  // listed even when empty: the merge creates the list
    for (const RawRecord& record : records) ids.insert(record.id);
  }
  for (const auto& [name, ids] : patch.del) {
    auto& doomed = changes.del[name];
    for (const std::string& id : ids) {
      if (!id.empty()) doomed.insert(id);
    }
  }
  for (const auto& [key, value] : patch.obj) changes.obj.insert(key);
  // Meta is listed on every change set, since each merge stamps it, even when the patch carries no
  // whole values.
  changes.obj.insert(std::string(kMetaKey));
  return changes;
}

// A plain union: ids both set by one merge and deleted by another stay in both maps. The reply
// decides from the merged document which records still exist.
void ChangeSet::add(const ChangeSet& later) {
  for (const auto& [name, ids] : later.set) set[name].insert(ids.begin(), ids.end());
  for (const auto& [name, ids] : later.del) del[name].insert(ids.begin(), ids.end());
  obj.insert(later.obj.begin(), later.obj.end());
}

// The weight trim compares with kDeltaKeptIds. It counts set ids and deleted ids alike.
size_t ChangeSet::idCount() const {
  size_t n = 0;
  for (const auto& [name, ids] : set) n += ids.size();
  for (const auto& [name, ids] : del) n += ids.size();
  return n;
}

void ChangeLog::clear() {
  start_.clear();
  last_.clear();
  entries_.clear();
  ids_ = 0;
}

void ChangeLog::restart(std::string revision) {
  clear();
  start_ = revision;
  last_ = std::move(revision);
}

void ChangeLog::add(const std::string& from, const std::string& to, ChangeSet changes) {
  // A merge that does not continue the chain drops every earlier entry, because no version before
  // `from` can be reached through this chain any more.
  if (last_.empty() || from != last_) restart(from);
  ids_ += changes.idCount();
  entries_.push_back({from, to, std::move(changes)});
  last_ = to;
  trim();
}

// Drops the oldest entries until at most 200 merges and at most 200000 ids remain. One entry
// heavier than the id limit is dropped as well, leaving no entries. since still answers for last_
// in that case.
void ChangeLog::trim() {
  while (!entries_.empty() &&
         (entries_.size() > layout::kDeltaKeptMerges || ids_ > layout::kDeltaKeptIds)) {
    ids_ -= entries_.front().changes.idCount();
    entries_.pop_front();
    // The versions before the first kept merge can no longer be answered.
    start_ = entries_.empty() ? last_ : entries_.front().from;
  }
}

// A revision equal to last_ gets an empty change set. Any other revision must be the `from` of a
// kept entry, found by a linear scan. The result sums that entry and every later one.
bool ChangeLog::since(std::string_view revision, ChangeSet* changes) const {
  if (revision.empty() || last_.empty()) return false;
  if (revision == last_) {
    *changes = ChangeSet();
    return true;
  }
  size_t first = 0;
  while (first < entries_.size() && entries_[first].from != revision) ++first;
  if (first == entries_.size()) return false;
  ChangeSet sum;
  for (size_t i = first; i < entries_.size(); ++i) sum.add(entries_[i].changes);
  *changes = std::move(sum);
  return true;
}

namespace {

// Ids come out in the unordered set's order, so two replies for the same changes may list them
// differently.
void appendIds(std::string& out, const std::unordered_set<std::string>& ids) {
  out.push_back('[');
  bool first = true;
  for (const std::string& id : ids) {
    if (!first) out.push_back(',');
    first = false;
    appendJsonString(&out, id);
  }
  out.push_back(']');
}

// The last record of each id in `ids`, in list order.
void appendSetRecords(std::string& out, const RecordList* list,
                      const std::unordered_set<std::string>& ids) {
  // Two passes: the first notes the index of the last record of each wanted id, and the second
  // writes a record only at that index. For example, list [a, b, a2] with ids {a}, where a2 also
  // has id a, gives last[a]=2, and only a2 is written. A missing list gives [].
  out.push_back('[');
  if (list != nullptr && !ids.empty()) {
    std::unordered_map<std::string_view, size_t> last;
    for (size_t i = 0; i < list->size(); ++i) {
      const RawRecord& record = (*list)[i];
      if (!record.id.empty() && ids.contains(record.id)) last[record.id] = i;
    }
    bool first = true;
    for (size_t i = 0; i < list->size(); ++i) {
      const RawRecord& record = (*list)[i];
      const auto found = record.id.empty() ? last.end() : last.find(record.id);
      // Records with an empty id are never written.
      if (found == last.end() || found->second != i) continue;
      if (!first) out.push_back(',');
      first = false;
      out.append(record.text);
    }
  }
  out.push_back(']');
}

}  // namespace

bool deltaReply(IndexedDoc& merged, const ChangeSet& changes, std::string_view from,
                std::string_view to, std::string* out) {
  // For example, a 1,000,000-byte document allows at most 250,000 bytes of delta text.
  const size_t limit = merged.text->size() * layout::kDeltaMaxPercent / 100;
  std::string text = "{\"form\":\"delta\",\"from\":";
  appendJsonString(&text, from);
  text += ",\"revision\":";
  appendJsonString(&text, to);
  text += ",\"del\":{";
  bool first = true;
  for (const auto& [name, ids] : changes.del) {
    // Empty delete lists are left out, while every set collection is written, even as [].
    if (ids.empty()) continue;
    if (!first) text.push_back(',');
    first = false;
    appendJsonString(&text, name);
    text.push_back(':');
    appendIds(text, ids);
  }
  text += "},\"set\":{";
  first = true;
  for (const auto& [name, ids] : changes.set) {
    const RecordList* list = nullptr;
    // A collection that indexedList cannot give fails the whole reply, and `out` stays as it was.
    if (!indexedList(merged, name, &list)) return false;
    if (!first) text.push_back(',');
    first = false;
    appendJsonString(&text, name);
    text.push_back(':');
    appendSetRecords(text, list, ids);
    // Checked after each collection so a large delta stops early, before more records are copied.
    if (text.size() > limit) return false;
  }
  text += "},\"obj\":{";
  first = true;
  for (const std::string& key : changes.obj) {
    const auto member = merged.members.find(key);
    // A key no longer in the merged document is left out.
    if (member == merged.members.end()) continue;
    if (!first) text.push_back(',');
    first = false;
    appendJsonString(&text, key);
    text.push_back(':');
    text.append(member->second);
  }
  text += "}}";
  // The final check also covers the delete lists and whole values written after the last set
  // check.
  if (text.size() > limit) return false;
  *out = std::move(text);
  return true;
}

}  // namespace orbela::store
