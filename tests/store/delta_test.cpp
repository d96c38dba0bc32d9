// Small patch replies: three devices each keep a copy of the document and the
// version it mirrors. A delta reply applied to a device's copy, the way the web
// client applies it, must give exactly the merged document, records in list
// order; whatever breaks the chain of known versions must give the whole one.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

#include "store/layout.h"
#include "store/patch.h"
#include "store/store.h"
#include "tests/common/test_util.h"

namespace orbela::store {
namespace {
using nlohmann::json;
using orbela::testing::writeFile;

std::string hostId(const json& record) {
  if (!record.is_object() || !record.contains("id") || !record["id"].is_string()) return {};
  return record["id"].get<std::string>();
}

// What the web client does with a delta: deleted ids go, then each set record
// replaces the last record with its id or is appended; whole values replace.
json applyDelta(json doc, const json& delta) {
  for (const auto& [name, ids] : delta["del"].items()) {
    if (!doc.contains(name)) continue;
    std::set<std::string> doomed(ids.begin(), ids.end());
    json kept = json::array();
    for (const json& record : doc[name]) {
      const std::string id = hostId(record);
      if (id.empty() || !doomed.contains(id)) kept.push_back(record);
    }
    doc[name] = kept;
  }
  for (const auto& [name, records] : delta["set"].items()) {
    if (!doc.contains(name)) doc[name] = json::array();
    json& list = doc[name];
    for (const json& record : records) {
      const std::string id = hostId(record);
      size_t at = list.size();
      for (size_t i = 0; i < list.size(); ++i) {
        if (hostId(list[i]) == id) at = i;
      }
      if (at < list.size()) {
        list[at] = record;
      } else {
        list.push_back(record);
      }
    }
  }
  for (const auto& [key, value] : delta["obj"].items()) doc[key] = value;
  return doc;
}

// A data document with an untouched bulk member, so that small deltas are
// clearly smaller than the document.
std::string document(const std::string& lists) {
  return R"({"chart":{"pad":")" + std::string(4000, 'x') + R"("},"company":{"name":"A"},)" + lists +
         R"(,"meta":{"updatedAt":"old"}})";
}

struct Step {
  enum Kind { kPatch, kSave, kOutside, kRestart } kind;
  int device;         // who patches or saves
  std::string text;   // patch, saved or written document
  bool delta = true;  // for a patch: whether a delta is expected
};

struct Sequence {
  const char* name;
  std::string start;
  std::vector<Step> steps;
};

void PrintTo(const Sequence& sequence, std::ostream* out) { *out << sequence.name; }

const Sequence kSequences[] = {
    {"three devices see each other's sets, deletions and whole values",
     document(R"("invoices":[{"id":"i1","n":1},{"id":"i2","n":2},{"id":"i3"}])"),
     {{Step::kPatch, 0, R"({"set":{"invoices":[{"id":"i2","n":20}]}})"},
      {Step::kPatch, 1, R"({"set":{"quotes":[{"id":"q1"}]},"del":{"invoices":["i1"]}})"},
      // i1 comes back at the end, after i3, for a device that still has it first.
      {Step::kPatch, 2, R"({"set":{"invoices":[{"id":"i1","n":10},{"id":"i4"}]}})"},
      {Step::kPatch, 0, R"({"obj":{"company":{"name":"B"},"prefs":null}})"},
      // A list created and emptied again still exists afterwards.
      {Step::kPatch, 1, R"({"set":{"bank":[{"id":"k1"}]},"del":{"bank":["k1"],"items":["none"]}})"},
      {Step::kPatch, 2, R"({"set":{"invoices":[{"id":"i3","n":3}]},"del":{"quotes":["q1"]}})"},
      {Step::kPatch, 0, "{}"}}},
    {"duplicates and records without id from a whole save",
     document(R"("invoices":[{"id":"a","v":1},{"v":"no id"},{"id":"a","v":2},{"id":"b"},7])"),
     {{Step::kPatch, 0, R"({"set":{"invoices":[{"id":"a","v":3}]}})"},
      {Step::kPatch, 1, R"({"set":{"invoices":[{"id":"b","v":1},{"id":"c"},{"id":"c","v":2}]}})"},
      {Step::kPatch, 2, R"({"del":{"invoices":["a"]}})"},
      {Step::kPatch, 0, R"({"set":{"invoices":[{"id":"a","v":4}]}})"},
      {Step::kPatch, 1, R"({"del":{"invoices":["c"]},"set":{"invoices":[{"id":"b","v":2}]}})"}}},
    {"a whole save starts over: the saver gets deltas, the others the document",
     document(R"("invoices":[{"id":"i1"}])"),
     {{Step::kPatch, 0, R"({"set":{"invoices":[{"id":"i2"}]}})"},
      {Step::kSave, 1, document(R"("invoices":[{"id":"s1"}])")},
      {Step::kPatch, 0, R"({"set":{"invoices":[{"id":"i3"}]}})", false},
      {Step::kPatch, 1, R"({"set":{"invoices":[{"id":"s2"}]}})"},
      {Step::kPatch, 0, R"({"set":{"invoices":[{"id":"i4"}]}})"}}},
    {"a file changed outside the host, and a restart, give the whole document",
     document(R"("invoices":[{"id":"i1"}])"),
     {{Step::kPatch, 0, R"({"set":{"invoices":[{"id":"i2"}]}})"},
      {Step::kOutside, 0, document(R"("invoices":[{"id":"o1"},{"id":"o2"}])")},
      {Step::kPatch, 0, R"({"set":{"invoices":[{"id":"i3"}]}})", false},
      {Step::kPatch, 0, R"({"set":{"invoices":[{"id":"i4"}]}})"},
      {Step::kRestart, 1, ""},
      {Step::kPatch, 0, R"({"set":{"invoices":[{"id":"i5"}]}})", false},
      {Step::kPatch, 1, R"({"set":{"invoices":[{"id":"i6"}]}})"}}},
    {"a delta about as large as the document gives the document",
     document(R"("invoices":[{"id":"i1"}])"),
     {{Step::kPatch, 0, R"({"set":{"invoices":[{"id":"big","pad":")" + std::string(3000, 'y') + R"("}]}})", false},
      {Step::kPatch, 0, R"({"set":{"invoices":[{"id":"i2"}]}})"}}},
};

class DeltaTest : public orbela::testing::StoreFixtureOf<::testing::TestWithParam<Sequence>> {
 protected:
  struct Device {
    json copy;
    std::string revision;
  };

  // Patches as `device`, naming the version it mirrors; checks the reply's form
  // and what the device ends up with.
  void patchAs(Store& store, Device& device, const Step& step) {
    std::string body = step.text;
    Patch patch;
    ASSERT_OK(parsePatch(body, &patch));
    Store::PatchResult result;
    ASSERT_OK(store.patch(patch, &result, {}, nullptr, device.revision));
    const json merged = json::parse(*result.merged);
    ASSERT_EQ(result.delta != nullptr, step.delta);
    if (result.delta) {
      const json delta = json::parse(*result.delta);
      EXPECT_EQ(delta["form"], "delta");
      EXPECT_EQ(delta["from"], device.revision);
      EXPECT_EQ(delta["revision"], result.revision);
      EXPECT_EQ(applyDelta(device.copy, delta), merged) << *result.delta;
      EXPECT_LT(result.delta->size() * 4, result.merged->size());
    }
    device = {merged, result.revision};
  }
};

TEST_P(DeltaTest, ADeviceEndsWithTheMergedDocument) {
  Store store = Store::newStore(base_);
  std::string revision;
  ASSERT_OK(store.save(GetParam().start, &revision));
  std::vector<Device> devices(3, Device{json::parse(GetParam().start), revision});
  for (const Step& step : GetParam().steps) {
    SCOPED_TRACE(step.text.substr(0, 120));
    switch (step.kind) {
      case Step::kPatch:
        patchAs(store, devices[step.device], step);
        break;
      case Step::kSave:
        ASSERT_OK(store.save(step.text, &revision));
        devices[step.device] = {json::parse(step.text), revision};
        break;
      case Step::kOutside:
        writeFile(store.dataFile(), step.text);
        break;
      case Step::kRestart: {
        store = Store::newStore(base_);
        std::string text = store.load(&revision);
        devices[step.device] = {json::parse(text), revision};  // reloaded after the restart
        break;
      }
    }
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Sequences, DeltaTest, ::testing::ValuesIn(kSequences));

TEST_F(DeltaTest, OnlyRecentMergesAreKept) {
  Store store = Store::newStore(base_);
  std::string revision;
  const std::string start = document(R"("invoices":[])");
  ASSERT_OK(store.save(start, &revision));
  Device early{json::parse(start), revision};
  Device busy = early;
  for (size_t i = 0; i < layout::kDeltaKeptMerges; ++i) {
    patchAs(store, busy, {Step::kPatch, 0, R"({"set":{"invoices":[{"id":"n)" + std::to_string(i % 5) + R"("}]}})"});
  }
  patchAs(store, early, {Step::kPatch, 0, "{}", false});
  patchAs(store, busy, {Step::kPatch, 0, "{}"});
  Device unknown{busy.copy, "no such version"};
  patchAs(store, unknown, {Step::kPatch, 0, "{}", false});
}

}  // namespace
}  // namespace orbela::store
