// Store::patch keeps the document it last wrote, indexed, between patches.
// Whatever happens in between — failed patches, saves, someone else writing
// the file — every patch must give exactly what merging it into the file as
// it is on disk gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "store/patch.h"
#include "store/store.h"
#include "tests/common/test_util.h"

namespace orbela::store {
namespace {
namespace fs = std::filesystem;
using orbela::testing::readFile;
using orbela::testing::writeFile;

// One step of a sequence: a patch through the store, a save through the
// store, or bytes written to the data file behind the store's back.
struct Step {
  enum Kind { kPatch, kSave, kOutside } kind;
  const char* text;
};

struct Sequence {
  const char* name;
  std::vector<Step> steps;
};

void PrintTo(const Sequence& sequence, std::ostream* out) { *out << sequence.name; }

const char* kStart =
    R"({"company":{"name":"A"},"invoices":[{"id":"i1","n":1.10},{"id":"i2","n":2}],)"
    R"("meta":{"lang":"ja","updatedAt":"old"},"payments":[{"id":"p1"}],"quotes":[{"id":"q1"}]})";

const Sequence kSequences[] = {
    {"the same list twice, then another, then the first again",
     {{Step::kPatch, R"({"set":{"invoices":[{"id":"i2","n":3}]}})"},
      {Step::kPatch, R"({"set":{"invoices":[{"id":"i3"}]},"del":{"invoices":["i1"]}})"},
      {Step::kPatch, R"({"set":{"payments":[{"id":"p2"}]}})"},
      {Step::kPatch, R"({"set":{"invoices":[{"id":"i2","n":4}]},"obj":{"company":{"name":"B"}}})"},
      {Step::kPatch, R"({"del":{"payments":["p1"]},"set":{"quotes":[{"id":"q1","v":2}]}})"}}},
    {"a failed patch leaves nothing behind for the next one",
     {{Step::kPatch, R"({"set":{"invoices":[{"id":"i2","n":3}]}})"},
      {Step::kPatch, R"({"set":{"invoices":[{"id":"i9"}],"nonsense":[{"id":"x"}]}})"},
      {Step::kPatch, R"({"set":{"invoices":[{"id":"i9"}],"payments":[{"v":1}]}})"},
      {Step::kPatch, R"({"set":{"payments":[{"id":"p3"}]}})"},
      {Step::kPatch, R"({"set":{"invoices":[{"id":"i4"}]}})"}}},
    {"a save between patches replaces what was kept",
     {{Step::kPatch, R"({"set":{"invoices":[{"id":"i2","n":3}]}})"},
      {Step::kSave, R"({"invoices":[{"id":"s1"}],"meta":{}})"},
      {Step::kPatch, R"({"set":{"invoices":[{"id":"s2"}]}})"}}},
    {"a file written by someone else is read again",
     {{Step::kPatch, R"({"set":{"invoices":[{"id":"i2","n":3}]}})"},
      {Step::kOutside, R"({"invoices":[{"id":"o1"}],"quotes":[{"id":"oq"}]})"},
      {Step::kPatch, R"({"set":{"invoices":[{"id":"o2"}]}})"},
      {Step::kOutside, R"({"invoices":[{"id":"o1"}], "quotes": 1x})"},
      {Step::kPatch, R"({"set":{"invoices":[{"id":"o3"}]}})"},
      {Step::kOutside, R"({"invoices":[{"id":"o1"}],"quotes":[{"id":"q5"}]})"},
      {Step::kPatch, R"({"set":{"quotes":[{"id":"q6"}]}})"}}},
};

// The merged bytes, or "error: <message>", with meta.updatedAt (the one
// member named so in these fixtures) replaced by "S".
std::string normalised(const Status& status, const std::string& merged) {
  if (!status) return "error: " + status.message();
  const std::string key = R"("updatedAt":")";
  const size_t start = merged.find(key) + key.size();
  std::string result = merged;
  result.replace(start, merged.find('"', start) - start, "S");
  return result;
}

// Each test opens its own Store objects on the folder, as separate writers would.
class StorePatchTest : public orbela::testing::StoreFixtureOf<::testing::TestWithParam<Sequence>> {
 protected:
  StorePatchTest() : StoreFixtureOf(false) {}
};

TEST_P(StorePatchTest, EveryPatchMergesIntoTheFileAsItIsOnDisk) {
  Store store = Store::newStore(base_);
  ASSERT_OK(store.save(kStart));
  for (const Step& step : GetParam().steps) {
    SCOPED_TRACE(step.text);
    if (step.kind == Step::kSave) {
      ASSERT_OK(store.save(step.text));
      continue;
    }
    if (step.kind == Step::kOutside) {
      writeFile(store.dataFile(), step.text);
      continue;
    }
    std::string onDisk = readFile(store.dataFile());
    std::string body = step.text;
    Patch patch;
    ASSERT_OK(parsePatch(body, &patch));
    std::string expected;
    Status expectedStatus = Status::ok();
    if (onDisk.empty() || onDisk.find("1x") == std::string::npos) {
      expectedStatus = mergePatch(onDisk, patch, "S", &expected);
    } else {
      expectedStatus = Status::badInput("bad stored json");
    }

    Store::PatchResult result;
    Status status = store.patch(patch, &result);
    const std::shared_ptr<const std::string>& merged = result.merged;
    EXPECT_EQ(normalised(status, status ? *merged : ""), normalised(expectedStatus, expected));
    EXPECT_EQ(readFile(store.dataFile()), status ? *merged : onDisk);
  }
}

// A client that names the revision it last saw must learn, from the patch
// reply, whether the patch went into exactly that version.
TEST_F(StorePatchTest, ThePatchNamesTheVersionItWentInto) {
  Store store = Store::newStore(base_);
  std::string lastSeen;
  ASSERT_OK(store.save(kStart, &lastSeen));
  auto patchOnce = [&](const char* text) {
    std::string body = text;
    Patch patch;
    EXPECT_OK(parsePatch(body, &patch));
    Store::PatchResult result;
    EXPECT_OK(store.patch(patch, &result));
    const bool intoLastSeen = result.replacedRevision == lastSeen;
    EXPECT_NE(result.revision, result.replacedRevision);
    lastSeen = result.revision;
    return intoLastSeen;
  };
  const char* change = R"({"set":{"quotes":[{"id":"q9"}]}})";
  EXPECT_TRUE(patchOnce(change)) << "right after a save";
  EXPECT_TRUE(patchOnce(change)) << "right after a patch";

  Store other = Store::newStore(base_);  // another writer of the same file
  ASSERT_TRUE(other.save(kStart));
  EXPECT_FALSE(patchOnce(change)) << "after a save by someone else";
  EXPECT_TRUE(patchOnce(change));

  writeFile(store.dataFile(), kStart);
  EXPECT_FALSE(patchOnce(change)) << "after the file was replaced by hand";

  Store restarted = Store::newStore(base_);
  std::string body = change;
  Patch patch;
  ASSERT_OK(parsePatch(body, &patch));
  Store::PatchResult result;
  ASSERT_OK(restarted.patch(patch, &result));
  EXPECT_NE(result.replacedRevision, lastSeen) << "after a restart";
}

// A resend is checked against the version a load named, and must land on
// exactly that version: a save or patch that names another one writes nothing.
TEST_F(StorePatchTest, ConditionalWritesLandOnlyOnTheVersionTheyName) {
  Store store = Store::newStore(base_);
  std::string none = "x";
  EXPECT_EQ(store.load(&none), "");
  EXPECT_EQ(none, "") << "no file, no version";
  std::string saved;
  ASSERT_TRUE(store.save(kStart, &saved));
  std::string loaded;
  EXPECT_EQ(store.load(&loaded), kStart);
  EXPECT_EQ(loaded, saved);

  std::string body = R"({"set":{"quotes":[{"id":"q9"}]}})";
  Patch patch;
  ASSERT_TRUE(parsePatch(body, &patch));
  Store::PatchResult result;
  ASSERT_TRUE(store.patch(patch, &result, loaded));
  const std::string afterPatch = readFile(store.dataFile());
  Status stale = store.patch(patch, &result, loaded);
  EXPECT_EQ(stale.code(), Code::kConflict);
  EXPECT_EQ(store.save(kStart, nullptr, loaded).code(), Code::kConflict);
  EXPECT_EQ(readFile(store.dataFile()), afterPatch) << "nothing written";
  std::string now;
  store.load(&now);
  EXPECT_EQ(now, result.revision);

  // A file written by someone else gets a version of its own at the next load,
  // and is still checked before a patch merges into it.
  writeFile(store.dataFile(), R"({"quotes":[{"id":"o1"}], "x": 1x})");
  std::string outside;
  store.load(&outside);
  EXPECT_NE(outside, now);
  EXPECT_EQ(store.patch(patch, &result, now).code(), Code::kConflict);
  EXPECT_EQ(store.patch(patch, &result, outside).message(), "bad stored json");
  writeFile(store.dataFile(), R"({"quotes":[{"id":"o1"}]})");
  store.load(&outside);
  ASSERT_TRUE(store.patch(patch, &result, outside));
  EXPECT_EQ(result.replacedRevision, outside);
  std::string written;
  ASSERT_TRUE(store.save(kStart, &written, result.revision));
  EXPECT_EQ(readFile(store.dataFile()), kStart);
}

INSTANTIATE_TEST_SUITE_P(Sequences, StorePatchTest, ::testing::ValuesIn(kSequences),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace orbela::store
