/*
 * Tests the patch merge on its own. parsePatch turns a JSON body into a Patch of set records,
 * deleted ids and whole values, and mergePatch applies it to a stored document text with a given
 * stamp. The case table pins the exact merged bytes and the exact error texts. Further tests cover
 * a Patch built in code whose value is not JSON, bodies parsePatch must refuse, and the record
 * texts and ids parsePatch keeps.
 */
#include "store/patch.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/common/test_util.h"

namespace orbela::store {
namespace {

// Merges `body` into `stored` with the stamp "S"; returns the merged bytes or
// "error <code>: <message>". A failed merge must leave the output alone.
std::string merge(std::string stored, std::string body) {
  Patch patch;
  // A body parsePatch refuses gives a "parse error" string, which no expected value in the table
  // uses, so such a row always fails.
  if (Status parsed = parsePatch(body, &patch); !parsed) return "parse error: " + parsed.message();
  // Not a JSON document, so any write to the output before a failure shows up as " (output
  // changed)".
  std::string merged = "untouched";
  Status status = mergePatch(stored, patch, "S", &merged);
  if (status) return merged;
  // Only kNotFound prints as 404 and every other failing code prints as 400, so the table checks
  // messages but cannot tell the other codes apart. For example, an empty stored text gives "error
  // 404: no data".
  const std::string code = status.code() == Code::kNotFound ? "404" : "400";
  return "error " + code + ": " + status.message() + (merged == "untouched" ? "" : " (output changed)");
}

struct MergeCase {
  const char* name;
  const char* stored;
  const char* patch;
  const char* expected;  // the merged document, or "error <code>: <message>"
};

// Expected texts list top-level members in key order, with meta among them and meta.updatedAt set
// to the stamp, while values the patch leaves alone keep their stored bytes, spacing and escapes.
// For example, {"items":[]} with two "n" records gives items before meta. The rows after the blank
// line are failures.
const MergeCase kMergeCases[] = {
    {"set replaces a known id in place",
     R"({"quotes":[{"id":"a","v":1},{"id":"b","v":1}]})",
     R"({"set":{"quotes":[{"v":2,"id":"b"}]}})",
     R"({"meta":{"updatedAt":"S"},"quotes":[{"id":"a","v":1},{"v":2,"id":"b"}]})"},
    {"set appends a new id at the end",
     R"({"quotes":[{"id":"a"}]})",
     R"({"set":{"quotes":[{"id":"c"},{"id":"b"}]}})",
     R"({"meta":{"updatedAt":"S"},"quotes":[{"id":"a"},{"id":"c"},{"id":"b"}]})"},
    {"a later record with the same id in one list wins",
     R"({"items":[]})",
     R"({"set":{"items":[{"id":"n","v":1},{"id":"n","v":2}]}})",
     R"({"items":[{"id":"n","v":2}],"meta":{"updatedAt":"S"}})"},
    {"set creates a missing collection, del of a missing one does nothing",
     R"({"company":{}})",
     R"({"set":{"bank":[{"id":"x"}]},"del":{"journal":["y"]}})",
     R"({"bank":[{"id":"x"}],"company":{},"meta":{"updatedAt":"S"}})"},
    {"set before del: an id in both is gone",
     R"({"users":[{"id":"a"},{"id":"b"}]})",
     R"({"del":{"users":["a","b"]},"set":{"users":[{"id":"a","v":2},{"id":"c"}]}})",
     R"({"meta":{"updatedAt":"S"},"users":[{"id":"c"}]})"},
    {"stored duplicates: set replaces the later one, del removes all",
     R"({"items":[{"id":"d","n":1},{"id":"d","n":2}],"bank":[{"id":"d"},{"id":"e"},{"id":"d"}]})",
     R"({"set":{"items":[{"id":"d","n":3}]},"del":{"bank":["d"]}})",
     R"({"bank":[{"id":"e"}],"items":[{"id":"d","n":1},{"id":"d","n":3}],"meta":{"updatedAt":"S"}})"},
    {"records without a usable id stay in place and never match",
     R"({"journal":[{"x":1},{"id":""},{"id":5},7,null,"s"]})",
     R"({"set":{"journal":[{"id":"5"}]},"del":{"journal":["",""]}})",
     R"({"journal":[{"x":1},{"id":""},{"id":5},7,null,"s",{"id":"5"}],"meta":{"updatedAt":"S"}})"},
    {"ids compare as strings, whatever their escapes",
     R"({"customers":[{"id":"a\u0062","v":1}]})",
     R"({"set":{"customers":[{"id":"ab","v":2}]}})",
     R"({"customers":[{"id":"ab","v":2}],"meta":{"updatedAt":"S"}})"},
    {"untouched members and records keep their exact bytes",
     "{ \"quotes\" : [ {\"b\":1.10, \"id\":\"q1\"} ,\n {\"id\":\"q2\",\"n\":1e2,\"s\":\"\\u00e9\\/\"} ] ,\n"
     "  \"zeta\" : [ 1.10 , 1e2 ] , \"company\" : {\"z\":1, \"a\":\"\\n\"} , \"alpha\" : -0.0 }",
     R"({"set":{"quotes":[{"id":"q3","x":1.50}]}})",
     "{\"alpha\":-0.0,\"company\":{\"z\":1, \"a\":\"\\n\"},\"meta\":{\"updatedAt\":\"S\"},"
     "\"quotes\":[{\"b\":1.10, \"id\":\"q1\"},{\"id\":\"q2\",\"n\":1e2,\"s\":\"\\u00e9\\/\"},"
     "{\"id\":\"q3\",\"x\":1.50}],\"zeta\":[ 1.10 , 1e2 ]}"},
    {"quotes, brackets and escapes inside strings do not end a member",
     R"({"n\u0061me":"x\"}y","b":[{"s":"]\\"},"{["]})",
     R"({})",
     R"({"b":[{"s":"]\\"},"{["],"meta":{"updatedAt":"S"},"name":"x\"}y"})"},
    {"a repeated stored member keeps its last value",
     R"({"a":1,"a":2})",
     R"({})",
     R"({"a":2,"meta":{"updatedAt":"S"}})"},
    {"obj replaces whole values, null included",
     R"({"company":{"name":"A","tel":"1"},"prefs":{"x":1}})",
     R"({"obj":{"company":{"name":"B"},"prefs":null,"chart":[1]}})",
     R"({"chart":[1],"company":{"name":"B"},"meta":{"updatedAt":"S"},"prefs":null})"},
    {"the stamp overrides obj.meta's updatedAt, meta members sorted",
     R"({"meta":{"v":1}})",
     R"({"obj":{"meta":{"z":[2, 1],"updatedAt":"old","a":"x"}}})",
     R"({"meta":{"a":"x","updatedAt":"S","z":[2, 1]}})"},
    {"an empty patch still stamps",
     R"({"meta":{"updatedAt":"old","schema":3}})",
     R"({})",
     R"({"meta":{"schema":3,"updatedAt":"S"}})"},
    {"a non-object meta counts as empty",
     R"({"meta":[1,2]})",
     R"({"obj":{"prefs":{}}})",
     R"({"meta":{"updatedAt":"S"},"prefs":{}})"},
    {"a null meta counts as empty",
     R"({"meta":null})",
     R"({})",
     R"({"meta":{"updatedAt":"S"}})"},
    {"members of an unknown kind are ignored", R"({"x":1})", R"({"sets":1,"set":{}})",
     R"({"meta":{"updatedAt":"S"},"x":1})"},

    {"nothing stored yet", "", R"({})", "error 404: no data"},
    {"stored document is a list", R"([1,2,3,4,5,6])", R"({})", "error 400: bad stored json"},
    {"stored document is cut", R"({"quotes":[{"id":"a"})", R"({})",
     "error 400: bad stored json"},
    {"unknown collection in set", R"({})", R"({"set":{"quotes":[],"invoice":[]}})",
     "error 400: bad collection: invoice"},
    {"unknown collection in del", R"({})", R"({"del":{"meta":[]}})",
     "error 400: bad collection: meta"},
    {"stored collection is not a list (set)", R"({"quotes":{"id":"a"}})",
     R"({"set":{"quotes":[{"id":"a"}]}})", "error 400: bad collection data: quotes"},
    {"stored collection is not a list (del)", R"({"bank":null})", R"({"del":{"bank":["a"]}})",
     "error 400: bad collection data: bank"},
    {"record without id", R"({"quotes":[]})", R"({"set":{"quotes":[{"id":"a"},{"no":1}]}})",
     "error 400: record without id in quotes"},
    {"record with an empty id", R"({})", R"({"set":{"payments":[{"id":""}]}})",
     "error 400: record without id in payments"},
    {"record with a numeric id", R"({})", R"({"set":{"payments":[{"id":7}]}})",
     "error 400: record without id in payments"},
    {"record that is not an object", R"({})", R"({"set":{"payments":["p1"]}})",
     "error 400: record without id in payments"},
    {"unknown whole-value key", R"({})", R"({"obj":{"company":{},"invoices":[]}})",
     "error 400: bad object: invoices"},
};

// Lets gtest print a failing parameter by its case name instead of its raw bytes.
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class MergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeTest, GivesTheExpectedDocumentOrError) {
  const MergeCase& c = GetParam();
  EXPECT_EQ(merge(c.stored, c.patch), c.expected);
}

// Names are the row index plus the case name with every non-alphanumeric character turned into
// '_', so row 0 becomes 0_set_replaces_a_known_id_in_place. The index keeps names unique even if
// two case names map to the same text.
INSTANTIATE_TEST_SUITE_P(Cases, MergeTest, ::testing::ValuesIn(kMergeCases),
                         [](const ::testing::TestParamInfo<MergeCase>& info) {
                           std::string name = std::to_string(info.index) + "_";
                           for (const char* p = info.param.name; *p; ++p) {
                             // isalnum gets an unsigned char because passing a negative char value
                             // is undefined.
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           }
                           return name;
                         });

TEST(MergeTest, RejectsAWholeValueThatIsNotJson) {
  // A body parsed by parsePatch is valid throughout; a patch built in code may not be.
  std::string stored = R"({"company":{}})";
  Patch patch;
  // The value text stops after the colon, so it is not valid JSON; the output string must stay
  // empty afterwards.
  patch.obj.emplace("company", R"({"name":)");
  std::string merged;
  Status status = mergePatch(stored, patch, "S", &merged);
  EXPECT_EQ(status.message(), "bad object json: company");
  EXPECT_TRUE(merged.empty());
}

// Every body must fail with the one message "bad request", whether the fault is syntax, shape, a
// non-string id, a bad value in an otherwise ignored member, text after the object, or a byte that
// is not UTF-8. So the whole body is checked, not only the members a patch uses.
TEST(ParsePatchTest, RejectsBodiesThatAreNotAPatch) {
  const char* bodies[] = {
      "",
      R"({"set":{"quotes":[{"id":"a"})",          // cut
      R"([{"set":{}}])",                           // not an object
      R"({"set":[]})",                             // set not an object
      R"({"set":{"quotes":{"id":"a"}}})",          // a collection that is not a list
      R"({"del":{"quotes":"a"}})",
      R"({"del":{"quotes":[1]}})",                 // ids must be strings
      R"({"obj":[]})",
      R"({"set":null})",
      R"({"set":{"quotes":[{"id":"a","n":tru}]}})",  // bad value inside a record
      R"({"other":[1,,2],"set":{}})",              // bad value in an ignored member
      R"({} {})",
      "{\"set\":{\"quotes\":[{\"id\":\"\xff\"}]}}",  // not UTF-8
  };
  for (const char* text : bodies) {
    std::string body = text;
    Patch patch;
    EXPECT_EQ(parsePatch(body, &patch).message(), "bad request") << text;
  }
}

// Record and whole-value texts are kept as written, trimmed of surrounding spaces (1.10 stays
// 1.10, 1e2 stays 1e2), while ids are unescaped (q\"1 becomes q"1). The unknown member "x" is
// skipped.
TEST(ParsePatchTest, KeepsRecordTextsAndIds) {
  std::string body = R"( {"set":{"quotes":[ {"n":1.10,"id":"q\"1"} , 5 ]},"del":{"bank":["b1",""]},)"
                     R"("obj":{"prefs": 1e2 },"x":1} )";
  Patch patch;
  ASSERT_OK(parsePatch(body, &patch));
  ASSERT_EQ(patch.set.at("quotes").size(), 2u);
  EXPECT_EQ(patch.set.at("quotes")[0].text, R"({"n":1.10,"id":"q\"1"})");
  EXPECT_EQ(patch.set.at("quotes")[0].id, "q\"1");
  // A record that is not an object is accepted here with an empty id; "record without id" comes
  // only at merge time, as the table shows.
  EXPECT_EQ(patch.set.at("quotes")[1].text, "5");
  EXPECT_EQ(patch.set.at("quotes")[1].id, "");
  // Empty ids in del are kept as given; at merge they match no record.
  EXPECT_EQ(patch.del.at("bank"), (std::vector<std::string>{"b1", ""}));
  EXPECT_EQ(patch.obj.at("prefs"), "1e2");
}

}  // namespace
}  // namespace orbela::store
