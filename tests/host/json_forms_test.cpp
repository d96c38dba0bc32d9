// Every text JSON.stringify can write is stored: through a whole save, inside
// a patch (as a record and as a whole value) and through a restore. Texts that
// are not JSON are still refused.
#include <gtest/gtest.h>

#include <string>

#include "store/json_check.h"
#include "tests/host/running_server.h"
#include "tests/store/zip_fixture.h"

namespace orbela::testing {
namespace {

constexpr const char* kType = "application/json";

// Values JSON.parse reads and JSON.stringify writes, each as it travels.
struct Form {
  const char* label;
  std::string value;
};
// Each value goes verbatim into the documents below. It must come back byte for byte, so integers
// past 64 bits, lone surrogates and 300-deep nesting cannot be turned into numbers or replaced
// characters along the way.
const Form kForms[] = {
    {"20-digit amount", "12345678901234567890"},
    {"beyond 64 bits", "100000000000000000000"},
    {"negative beyond 64 bits", "-99999999999999999999999"},
    {"long integer", std::string(400, '7')},
    {"beyond 64 bits in a list", "[184467440737095516160,-1]"},
    {"huge float", "1e+308"},
    {"high surrogate alone", "\"\\ud800\""},
    {"low surrogate alone", "\"a\\udfffb\""},
    {"surrogates reversed", "\"\\udc00\\ud800\""},
    {"surrogate pair", "\"\\ud83d\\ude00\""},
    {"surrogate in a key", "{\"\\ud800\":1}"},
    {"escaped controls", "\"\\u0000\\u001f\\b\\f\\n\\r\\t\\\"\\\\/\""},
    {"deep nesting", std::string(300, '[') + std::string(300, ']')},
};

// The value goes in twice: as a member of the company object and as the price of item it_1 inside
// the items array. Both places are then checked.
std::string document(const std::string& value) {
  return "{\"company\":{\"name\":\"ORBELA\",\"note\":" + value +
         "},\"items\":[{\"id\":\"it_1\",\"price\":" + value + "}]}";
}

TEST(JsonForms, StoredThroughSavePatchAndRestore) {
  RunningServer server;
  ASSERT_TRUE(server.started()) << server.output();
  auto client = server.client();
  for (const Form& form : kForms) {
    SCOPED_TRACE(form.label);
    const std::string doc = document(form.value);
    auto saved = client->Post("/api/save", doc, kType);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->status, 200) << saved->body;
    // Load must return exactly the saved bytes, not a re-serialized form.
    EXPECT_EQ(client->Get("/api/load")->body, doc);

    // The stored document holds the value, and a patch brings it again as a
    // record and as a whole value.
    const std::string record = "{\"id\":\"q1\",\"total\":" + form.value + "}";
    // The patch adds a quotes record holding the value and replaces prefs with the value as a
    // whole. The reply is the written document, so all three finds below search the stored text.
    const std::string patch = "{\"set\":{\"quotes\":[" + record + "]},\"obj\":{\"prefs\":" +
                              form.value + "}}";
    auto patched = client->Post("/api/patch", patch, kType);
    ASSERT_TRUE(patched);
    ASSERT_EQ(patched->status, 200) << patched->body;
    EXPECT_NE(patched->body.find("\"quotes\":[" + record + "]"), std::string::npos);
    EXPECT_NE(patched->body.find("\"prefs\":" + form.value), std::string::npos);
    // The price saved earlier must survive the patch untouched.
    EXPECT_NE(patched->body.find("\"price\":" + form.value), std::string::npos);

    // Restoring a zip whose orbela-data.json is the saved doc undoes the patch, so load must equal
    // doc again.
    auto restored = client->Post(
        "/api/restore",
        httplib::MultipartFormDataItems{
            {"file", craftZip({{"orbela-data.json", doc}}), "backup.zip", "application/zip"}});
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->status, 200) << restored->body;
    EXPECT_EQ(client->Get("/api/load")->body, doc);
  }
}

TEST(JsonForms, WhatIsNotJsonIsStillRefused) {
  // Malformed numbers, escapes, punctuation, quoting, several values and raw byte strings. The
  // 2000-deep nesting is refused while the 300-deep form above is stored, which puts a depth limit
  // between those two.
  const std::string refused[] = {
      "01",           "1.",           "-",          "1e",          "+1",         "\"\\ud80\"",
      "\"\\x41\"",    "\"a\tb\"",     "[1,]",       "{\"a\":1,}",  "{'a':1}",    "[1] 2",
      "\"\xC0\xAF\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xE3\x81\"", "NaN",
      "tru",          std::string(2000, '[') + std::string(2000, ']'),
  };
  for (const std::string& text : refused) {
    EXPECT_FALSE(store::isOneJsonValue(text)) << text;
    // Each text is also put first in an array before a valid 23-digit integer, so a refusal must
    // still hold when the bad text is nested inside a larger value.
    EXPECT_FALSE(store::isOneJsonValue("[" + text + ",12345678901234567890123]")) << text;
  }
  // Blanks around the value, a multibyte string, a negative exponent, literals and an empty object
  // are all accepted.
  EXPECT_TRUE(store::isOneJsonValue(" [\"\xE3\x81\x82\",-0.5e-3,true,null,{}] "));
}

TEST(JsonForms, RefusedTextsChangeNothingOnTheHost) {
  RunningServer server;
  ASSERT_TRUE(server.started()) << server.output();
  auto client = server.client();
  const std::string doc = document("1");
  ASSERT_EQ(client->Post("/api/save", doc, kType)->status, 200);
  // The trailing blank alone would be fine; the trailing comma makes the save fail with a
  // plain-text reply, while the patch route answers its leading-zero number with a JSON error.
  auto save = client->Post("/api/save", document("[1,]") + " ", kType);
  EXPECT_EQ(save->status, 400);
  EXPECT_EQ(save->body, "invalid json");
  auto patch = client->Post("/api/patch", "{\"obj\":{\"prefs\":012345678901234567890}}", kType);
  EXPECT_EQ(patch->status, 400);
  EXPECT_EQ(patch->body, "{\"error\":\"bad request\"}");
  // Neither refusal may touch the stored document.
  EXPECT_EQ(client->Get("/api/load")->body, doc);
}

}  // namespace
}  // namespace orbela::testing
