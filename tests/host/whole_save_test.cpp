// A whole save replaces all of the company's data: only a data document may.
#include <gtest/gtest.h>

#include "tests/host/running_server.h"

namespace orbela::testing {
namespace {

// The document saved first is the baseline: after each refused body, /api/load must still return
// exactly these bytes, so a refusal that wrote anything at all would show up here.
TEST(WholeSave, OnlyAnObjectWithCompanyAndItemsReplacesTheDocument) {
  RunningServer server;
  ASSERT_TRUE(server.started()) << server.output();
  auto c = server.client();
  const std::string doc = "{\"company\":{\"name\":\"orig\"},\"items\":[]}";
  ASSERT_EQ(c->Post("/api/save", doc, "application/json")->status, 200);
  struct Case {
    const char* body;
    const char* reply;
  };
  // Bodies that parse but lack "company" or "items" get "not a orbela document". An empty object
  // and a cut-off object both get "invalid json", so "{}" is reported like unparsable text.
  const Case refused[] = {
      {"[1,2,3,4,5,6,7,8,9,10]", "not a orbela document"},
      {"\"0123456789\"", "not a orbela document"},
      {"1234567890", "not a orbela document"},
      {"{\"a\":12345}", "not a orbela document"},
      {"{\"company\":{\"name\":\"x\"}}", "not a orbela document"},
      {"{\"items\":[],\"users\":[]}", "not a orbela document"},
      {"{}", "invalid json"},
      {"{\"company\":{},\"items\":[]", "invalid json"},
  };
  for (const Case& k : refused) {
    auto r = c->Post("/api/save", k.body, "application/json");
    ASSERT_TRUE(r) << k.body;
    EXPECT_EQ(r->status, 400) << k.body;
    EXPECT_EQ(r->body, k.reply) << k.body;
    EXPECT_EQ(c->Get("/api/load")->body, doc) << k.body;
  }
  // Any values for the two members, as a restore accepts them.
  const std::string odd = "{\"company\":null,\"items\":{},\"extra\":[1]}";
  // Only the presence of both members is checked, not their types, and the extra member is kept:
  // the load returns the saved bytes unchanged.
  EXPECT_EQ(c->Post("/api/save", odd, "application/json")->status, 200);
  EXPECT_EQ(c->Get("/api/load")->body, odd);
}

}  // namespace
}  // namespace orbela::testing
