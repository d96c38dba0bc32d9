#include "store/patch.h"

#include <simdjson.h>

#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "store/json_check.h"
#include "store/layout.h"
#include "store/patch_names.h"

namespace orbela::store {

namespace od = simdjson::ondemand;

static_assert(layout::kReadPadding >= simdjson::SIMDJSON_PADDING,
              "the data file is read with room for the parser's read-ahead");

namespace {

Status badRequest() { return Status::badInput("bad request"); }

// --- Reading the request body -------------------------------------------

bool readSet(od::value value, Patch* patch) {
  od::object lists;
  if (value.get_object().get(lists)) return false;
  patch->set.clear();  // a repeated member replaces the earlier one, as in JSON.parse
  for (auto field : lists) {
    std::string_view name;
    od::array array;
    if (field.unescaped_key().get(name) || field.value().get_array().get(array)) return false;
    std::vector<RawRecord> records;
    for (auto element : array) {
      od::value record;
      records.emplace_back();
      if (element.get(record) || readRawRecord(record, &records.back())) return false;
    }
    patch->set.insert_or_assign(std::string(name), std::move(records));
  }
  return true;
}

bool readDel(od::value value, Patch* patch) {
  od::object lists;
  if (value.get_object().get(lists)) return false;
  patch->del.clear();
  for (auto field : lists) {
    std::string_view name;
    od::array array;
    if (field.unescaped_key().get(name) || field.value().get_array().get(array)) return false;
    std::vector<std::string> ids;
    for (auto element : array) {
      std::string_view id;
      if (element.get_string().get(id)) return false;
      ids.emplace_back(id);
    }
    patch->del.insert_or_assign(std::string(name), std::move(ids));
  }
  return true;
}

bool readObj(od::value value, Patch* patch) {
  od::object values;
  if (value.get_object().get(values)) return false;
  patch->obj.clear();
  for (auto field : values) {
    std::string_view key;
    od::value member;
    std::string_view raw;
    if (field.unescaped_key().get(key) || field.value().get(member) ||
        readRawValue(member, &raw)) {
      return false;
    }
    patch->obj.insert_or_assign(std::string(key), raw);
  }
  return true;
}

bool readPatch(std::string_view body, Patch* patch) {
  od::parser parser;
  od::document doc;
  od::object root;
  const simdjson::padded_string_view padded(body.data(), body.size(),
                                            body.size() + simdjson::SIMDJSON_PADDING);
  if (parser.iterate(padded).get(doc) || doc.get_object().get(root)) return false;
  for (auto field : root) {
    std::string_view name;
    od::value value;
    if (field.unescaped_key().get(name) || field.value().get(value)) return false;
    bool ok = true;
    if (name == "set") {
      ok = readSet(value, patch);
    } else if (name == "del") {
      ok = readDel(value, patch);
    } else if (name == "obj") {
      ok = readObj(value, patch);
    }  // other members are ignored
    if (!ok) return false;
  }
  return true;
}

// --- Merging --------------------------------------------------------------

// The document while it is merged: the stored member texts with the patch's
// replacements, copies of the touched lists, and the stamped meta text.
struct WorkingDoc {
  RawMembers members;
  std::map<std::string, RecordList, std::less<>> lists;
  std::string meta;
};

// The stored collection's records, read on first use and kept in the index.
Status storedList(od::parser& parser, IndexedDoc& stored, const std::string& name,
                  const RecordList** list) {
  if (auto known = stored.lists.find(name); known != stored.lists.end()) {
    *list = &known->second;
    return Status::ok();
  }
  const auto member = stored.members.find(name);
  if (member == stored.members.end()) {
    *list = nullptr;
    return Status::ok();
  }
  RecordList records;
  if (readRawRecords(parser, member->second, &records)) {
    return Status::badInput("bad collection data: " + name);
  }
  *list = &stored.lists.emplace(name, std::move(records)).first->second;
  return Status::ok();
}

// The working copy of a touched collection. `list` is null when the document
// lacks the collection and `create` is false.
Status touchList(od::parser& parser, IndexedDoc& stored, WorkingDoc& doc, const std::string& name,
                 bool create, RecordList** list) {
  if (auto touched = doc.lists.find(name); touched != doc.lists.end()) {
    *list = &touched->second;
    return Status::ok();
  }
  const RecordList* records = nullptr;
  if (Status status = storedList(parser, stored, name, &records); !status) return status;
  if (records == nullptr) {
    if (!create) {
      *list = nullptr;
      return Status::ok();
    }
    doc.members.emplace(name, std::string_view());  // the list takes its place when written
  }
  *list = &doc.lists.emplace(name, records ? *records : RecordList()).first->second;
  return Status::ok();
}

Status applySet(const std::string& name, const RecordList& patched, RecordList& list) {
  // Room for every append up front, so the views of ids held by the index stay valid.
  list.reserve(list.size() + patched.size());
  std::unordered_map<std::string_view, size_t> index;
  index.reserve(list.size() + patched.size());
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i].id.empty()) index[list[i].id] = i;  // the last duplicate wins
  }
  for (const RawRecord& record : patched) {
    if (record.id.empty()) return Status::badInput("record without id in " + name);
    if (const auto found = index.find(record.id); found != index.end()) {
      list[found->second].text = record.text;  // same id, so only the text changes
    } else {
      list.push_back(record);
      index[list.back().id] = list.size() - 1;
    }
  }
  return Status::ok();
}

void applyDel(const std::vector<std::string>& ids, RecordList& list) {
  std::unordered_set<std::string_view> doomed;
  for (const std::string& id : ids) {
    if (!id.empty()) doomed.insert(id);
  }
  std::erase_if(list, [&](const RawRecord& record) {
    return !record.id.empty() && doomed.contains(record.id);
  });
}

// meta with its members in ascending order and updatedAt set to the stamp; a
// missing or non-object meta counts as empty.
void stampMeta(od::parser& parser, std::string_view stamp, WorkingDoc& doc) {
  const auto stored = doc.members.find(kMetaKey);
  // A copy, because meta may come from a patch text that carries no padding.
  const simdjson::padded_string metaText(stored == doc.members.end() ? std::string_view()
                                                                     : stored->second);
  RawMembers meta;
  if (readRawMembers(parser, metaText, &meta)) meta.clear();
  std::string stampText;
  appendJsonString(&stampText, stamp);
  meta.insert_or_assign(std::string(kStampKey), stampText);

  std::string& out = doc.meta;
  out.assign("{");
  for (const auto& [key, value] : meta) {
    if (out.size() > 1) out.push_back(',');
    appendJsonString(&out, key);
    out.push_back(':');
    out.append(value);
  }
  out.push_back('}');
  doc.members.insert_or_assign(std::string(kMetaKey), std::string_view(doc.meta));
}

size_t listSize(const RecordList& list) {
  size_t size = 2 + list.size();
  for (const RawRecord& record : list) size += record.text.size();
  return size;
}

// Where each member and each record of a written list landed in the text.
struct Span {
  size_t offset = 0, size = 0;
};
struct Layout {
  std::map<std::string_view, Span> members;
  std::map<std::string_view, std::vector<Span>> records;
};

Span appendSpan(std::string& out, std::string_view text) {
  const Span span{out.size(), text.size()};
  out.append(text);
  return span;
}

void appendList(const RecordList& list, std::string& out, std::vector<Span>* spans) {
  spans->reserve(list.size());
  out.push_back('[');
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0) out.push_back(',');
    spans->push_back(appendSpan(out, list[i].text));
  }
  out.push_back(']');
}

// The document as compact JSON, members in ascending order of their names.
// Sized first, so every byte is copied once; padded for the next merge.
std::string writeDocument(const WorkingDoc& doc, Layout* layout) {
  size_t size = 2;
  for (const auto& [name, raw] : doc.members) {
    const auto list = doc.lists.find(name);
    size += 6 * name.size() + 4 + (list == doc.lists.end() ? raw.size() : listSize(list->second));
  }
  std::string out;
  out.reserve(size + simdjson::SIMDJSON_PADDING);
  out.push_back('{');
  for (const auto& [name, raw] : doc.members) {
    if (out.size() > 1) out.push_back(',');
    appendJsonString(&out, name);
    out.push_back(':');
    const size_t start = out.size();
    if (const auto list = doc.lists.find(name); list != doc.lists.end()) {
      appendList(list->second, out, &layout->records[name]);
    } else {
      out.append(raw);
    }
    layout->members[name] = Span{start, out.size() - start};
  }
  out.push_back('}');
  return out;
}

// Views into the merged text. Lists the merge did not touch keep their
// records at the same places relative to their member, which was copied whole.
void indexMerged(const IndexedDoc& stored, const WorkingDoc& doc, const Layout& layout,
                 IndexedDoc* merged) {
  const char* base = merged->text->data();
  auto view = [base](Span span) { return std::string_view(base + span.offset, span.size); };
  for (const auto& [name, span] : layout.members) merged->members.emplace(name, view(span));
  for (const auto& [name, list] : doc.lists) {
    RecordList& records = merged->lists[name];
    const std::vector<Span>& spans = layout.records.at(name);
    records.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) records.push_back({view(spans[i]), list[i].id});
  }
  for (const auto& [name, list] : stored.lists) {
    if (doc.lists.contains(name)) continue;
    const auto before = stored.members.find(name);
    const auto now = doc.members.find(name);
    if (now == doc.members.end() || now->second.data() != before->second.data()) continue;
    const char* from = before->second.data();
    const char* to = merged->members.find(name)->second.data();
    RecordList& records = merged->lists[name];
    records.reserve(list.size());
    for (const RawRecord& record : list) {
      records.push_back({std::string_view(to + (record.text.data() - from), record.text.size()),
                         record.id});
    }
  }
}

Status mergeSets(od::parser& parser, const Patch& patch, IndexedDoc& stored, WorkingDoc& doc) {
  for (const auto& [name, records] : patch.set) {
    if (!isSyncedCollection(name)) return Status::badInput("bad collection: " + name);
    RecordList* list = nullptr;
    if (Status status = touchList(parser, stored, doc, name, true, &list); !status) return status;
    if (Status status = applySet(name, records, *list); !status) return status;
  }
  return Status::ok();
}

Status mergeDels(od::parser& parser, const Patch& patch, IndexedDoc& stored, WorkingDoc& doc) {
  for (const auto& [name, ids] : patch.del) {
    if (!isSyncedCollection(name)) return Status::badInput("bad collection: " + name);
    RecordList* list = nullptr;
    if (Status status = touchList(parser, stored, doc, name, false, &list); !status) return status;
    if (list != nullptr) applyDel(ids, *list);
  }
  return Status::ok();
}

Status mergeObjs(const Patch& patch, WorkingDoc& doc) {
  for (const auto& [key, value] : patch.obj) {
    if (!isWholeValueKey(key)) return Status::badInput("bad object: " + key);
    if (!isOneJsonValue(value)) return Status::badInput("bad object json: " + key);
    doc.members.insert_or_assign(key, value);
  }
  return Status::ok();
}

// One parser kept for the process: a fresh one pays again for the index
// buffers of the whole document, and per-thread ones would each keep them.
// Merges run under the store lock, so the mutex costs nothing.
od::parser& sharedParser(std::unique_lock<std::mutex>* guard) {
  static std::mutex mutex;
  static od::parser parser;
  *guard = std::unique_lock(mutex);
  return parser;
}

}  // namespace

Status parsePatch(std::string& body, Patch* patch) {
  padForParsing(body);
  // On-Demand below skips what it does not read, so validate everything first.
  if (!isOneJsonValue(body)) return badRequest();
  Patch result;
  if (!readPatch(body, &result)) return badRequest();
  *patch = std::move(result);
  return Status::ok();
}

Status indexDocument(std::shared_ptr<const std::string> text, IndexedDoc* doc) {
  std::unique_lock<std::mutex> guard;
  od::parser& parser = sharedParser(&guard);
  IndexedDoc result;
  if (readRawMembers(parser, *text, &result.members)) return Status::badInput("bad stored json");
  result.text = std::move(text);
  *doc = std::move(result);
  return Status::ok();
}

Status mergeIndexed(IndexedDoc& stored, const Patch& patch, std::string_view stamp,
                    IndexedDoc* merged) {
  std::unique_lock<std::mutex> guard;
  od::parser& parser = sharedParser(&guard);
  WorkingDoc doc;
  doc.members = stored.members;
  if (Status status = mergeSets(parser, patch, stored, doc); !status) return status;
  if (Status status = mergeDels(parser, patch, stored, doc); !status) return status;
  if (Status status = mergeObjs(patch, doc); !status) return status;
  stampMeta(parser, stamp, doc);
  Layout layout;
  IndexedDoc result;
  result.text = std::make_shared<const std::string>(writeDocument(doc, &layout));
  indexMerged(stored, doc, layout, &result);
  *merged = std::move(result);
  return Status::ok();
}

Status indexedList(IndexedDoc& doc, const std::string& name, const RecordList** list) {
  std::unique_lock<std::mutex> guard;
  od::parser& parser = sharedParser(&guard);
  return storedList(parser, doc, name, list);
}

Status mergePatch(std::string& stored, const Patch& patch, std::string_view stamp,
                  std::string* merged) {
  if (stored.empty()) return Status::notFound("no data");
  padForParsing(stored);
  // The caller keeps the text; the index only borrows it.
  IndexedDoc doc;
  const std::shared_ptr<const std::string> borrowed(&stored, [](const std::string*) {});
  if (Status status = indexDocument(borrowed, &doc); !status) return status;
  IndexedDoc result;
  if (Status status = mergeIndexed(doc, patch, stamp, &result); !status) return status;
  *merged = *result.text;
  return Status::ok();
}

}  // namespace orbela::store
