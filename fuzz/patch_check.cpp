/*
 * Runs one fuzz input through parsePatch and mergePatch and reports the first broken property. The
 * input is split at its first NUL into stored text and patch body, and a body that does not parse
 * is skipped. A failed merge must leave no output and give one of the known messages. A successful
 * merge into a stored JSON object is reparsed with simdjson and checked in order: the stamp and
 * key order, the untouched members, the kept index against a fresh merge, and the collections the
 * patch sets.
 */
#include "fuzz/patch_check.h"

#include <simdjson.h>

#include <map>
#include <set>

#include "store/patch.h"

namespace orbela::fuzz {

namespace dom = simdjson::dom;

namespace {

constexpr std::string_view kStamp = "2025-01-01T00:00:00.000Z";
// Holds a repeated id "a", a number spelt 1.10 and one in exponent form, so bodies without a
// stored part still meet these cases.
constexpr std::string_view kDefaultStored =
    R"({"meta":{"v":1},"quotes":[{"id":"a","n":1.10},{"id":"b"},{"id":"a"}],"x":[1e2]})";

const char* const kErrorPrefixes[] = {"bad stored json",     "bad collection: ",
                                      "bad collection data: ", "record without id in ",
                                      "bad object: ",        "bad object json: "};

// rfind with position 0 tests only for a match at the start, that is, a prefix.
bool isKnownError(const std::string& message) {
  for (const char* prefix : kErrorPrefixes) {
    if (message.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

// Canonical text of a value, so values can be compared whatever their spelling.
std::string canonical(dom::element value) { return simdjson::minify(value); }

std::string canonical(std::string_view text) {
  dom::parser parser;
  dom::element value;
  // Unparsable text maps to one marker, which equals only other unparsable text.
  if (parser.parse(text.data(), text.size()).get(value)) return "<invalid>";
  return canonical(value);
}

std::string idOf(dom::element record) {
  std::string_view id;
  // A missing or non-string id gives the empty string, which checkCollections skips.
  if (record["id"].get_string().get(id)) return "";
  return std::string(id);
}

// Members the patch did not name must come out unchanged.
std::string checkUntouched(dom::object stored, dom::object merged, const store::Patch& patch) {
  std::map<std::string_view, dom::element> storedMembers;  // the last of a repeated name
  // Later duplicates overwrite earlier ones, so each name keeps its last value.
  for (auto [key, value] : stored) storedMembers[key] = value;
  for (auto [key, value] : storedMembers) {
    // meta is excluded because every merge stamps it.
    if (key == "meta" || patch.set.count(key) || patch.del.count(key) || patch.obj.count(key)) continue;
    dom::element out;
    if (merged[key].get(out)) return "member lost: " + std::string(key);
    if (canonical(out) != canonical(value)) return "member changed: " + std::string(key);
  }
  return "";
}

// Every id the patch sets and does not delete ends with its last patch text.
std::string checkCollections(dom::object merged, const store::Patch& patch) {
  for (const auto& [name, records] : patch.set) {
    std::set<std::string_view> deleted;
    if (auto del = patch.del.find(name); del != patch.del.end()) {
      deleted.insert(del->second.begin(), del->second.end());
    }
    std::map<std::string, std::string> lastText;
    // Later records overwrite earlier ones for the same id, so only the last text in patch order
    // counts.
    for (const store::RawRecord& record : records) lastText[record.id] = canonical(record.text);
    dom::array list;
    if (merged[name].get_array().get(list)) return "collection lost: " + name;
    std::map<std::string, std::string> found;
    for (dom::element record : list) {
      const std::string id = idOf(record);
      if (!id.empty()) found[id] = canonical(record);
    }
    for (const auto& [id, text] : lastText) {
      const bool present = found.count(id) > 0;
      // Deletion wins over setting the same id.
      if (deleted.count(id)) {
        if (present) return "deleted id present: " + id;
      } else if (!present || found[id] != text) {
        return "set record missing or stale: " + id;
      }
    }
  }
  return "";
}

std::string checkStamp(dom::object merged) {
  std::string_view stamp;
  if (merged["meta"]["updatedAt"].get_string().get(stamp) || stamp != kStamp) {
    return "meta.updatedAt not stamped";
  }
  std::string_view previous;
  bool first = true;
  for (auto [key, value] : merged) {
    // A strict comparison also rejects a repeated top-level key.
    if (!first && key <= previous) return "top-level members not in ascending order";
    previous = key;
    first = false;
  }
  return "";
}

// The index a merge leaves behind must describe its text, also for lists a
// later merge did not touch: the patch, an empty patch, then the patch again
// through the kept indexes gives what merging into the text afresh gives.
std::string checkKeptIndex(const std::string& stored, const store::Patch& patch) {
  auto text = std::make_shared<std::string>(stored);
  store::padForParsing(*text);
  store::IndexedDoc doc, once, twice, thrice;
  if (!store::indexDocument(text, &doc) || !store::mergeIndexed(doc, patch, kStamp, &once) ||
      !store::mergeIndexed(once, store::Patch(), kStamp, &twice)) {
    // Inputs that cannot be indexed or merged are not judged here.
    return "";
  }
  const Status kept = store::mergeIndexed(twice, patch, kStamp, &thrice);
  // The text after two merges, merged again from scratch, is the reference for the merge through
  // the kept indexes.
  std::string fresh = *twice.text;
  std::string again;
  const Status afresh = store::mergePatch(fresh, patch, kStamp, &again);
  if (kept.isOk() != afresh.isOk()) return "kept index and fresh text disagree on success";
  if (kept && *thrice.text != again) return "merge through the kept index differs";
  return "";
}

}  // namespace

std::string checkPatchInput(std::string_view input) {
  const size_t split = input.find('\0');
  // Without a NUL the whole input is the body, merged into the default document.
  std::string stored(split == std::string_view::npos ? kDefaultStored : input.substr(0, split));
  std::string body(split == std::string_view::npos ? input : input.substr(split + 1));

  store::Patch patch;
  if (!store::parsePatch(body, &patch)) return "";
  // The later parsing and index check use this copy rather than the string handed to mergePatch.
  const std::string storedCopy = stored;
  std::string merged;
  const Status status = store::mergePatch(stored, patch, kStamp, &merged);

  dom::parser storedParser;
  dom::object storedObject;
  const bool storedIsObject = !storedParser.parse(storedCopy).get_object().get(storedObject);
  if (!status) {
    if (!merged.empty()) return "output written on failure";
    // An empty store must fail with exactly "no data".
    if (storedCopy.empty()) return status.message() == "no data" ? "" : "empty store not 'no data'";
    return isKnownError(status.message()) ? "" : "unknown error: " + status.message();
  }
  if (!storedIsObject) return "";  // only a valid store promises a valid result

  dom::parser mergedParser;
  dom::object mergedObject;
  if (mergedParser.parse(merged).get_object().get(mergedObject)) return "merged is not a JSON object";
  if (std::string problem = checkStamp(mergedObject); !problem.empty()) return problem;
  if (std::string problem = checkUntouched(storedObject, mergedObject, patch); !problem.empty()) {
    return problem;
  }
  // The collections check comes last, so its result is returned directly.
  if (std::string problem = checkKeptIndex(storedCopy, patch); !problem.empty()) return problem;
  return checkCollections(mergedObject, patch);
}

}  // namespace orbela::fuzz
