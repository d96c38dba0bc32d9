/*
 * Tests, table by table, how the host finds the access token a request presents and compares it
 * with the expected one, how a served page gets its server flag and an escaped token script, and
 * which Range headers are accepted. The request helper builds an httplib::Request from headers and
 * an optional token query parameter. Each test passes such requests or plain strings to the
 * functions and checks the exact result.
 */
#include "host/auth.h"

#include <gtest/gtest.h>

#include "host/page.h"
#include "host/server.h"

namespace orbela::host {
namespace {

// Headers are added one by one, so a repeated name such as Cookie gives two separate entries, and
// an empty query adds no token parameter at all rather than an empty one.
httplib::Request request(std::vector<std::pair<std::string, std::string>> headers,
                         std::string query = "") {
  httplib::Request req;
  for (auto& [k, v] : headers) req.headers.emplace(k, v);
  if (!query.empty()) req.params.emplace("token", query);
  return req;
}

TEST(AccessToken, SourcesInOrderOfPrecedence) {
  struct Case {
    const char* name;
    httplib::Request req;
    std::string want;
  };
  // The order is a non-blank X-Orbela-Token header, then the query, then the first ob_token
  // cookie, with each value trimmed. A cookie name must match whole, so "xob_token=no" gives an
  // empty token.
  const Case cases[] = {
      {"header wins", request({{"X-Orbela-Token", " h "}, {"Cookie", "ob_token=c"}}, "q"), "h"},
      {"query before cookie", request({{"Cookie", "ob_token=c"}}, " q "), "q"},
      {"blank header falls through", request({{"X-Orbela-Token", "  "}}, "q"), "q"},
      {"cookie among others", request({{"Cookie", "a=1; ob_token= c1 ; ob_token=c2"}}), "c1"},
      {"cookie is URL-decoded", request({{"Cookie", "ob_token=a%22b%5Cc%20d"}}), "a\"b\\c d"},
      {"second cookie header", request({{"Cookie", "x=1"}, {"Cookie", "ob_token=z"}}), "z"},
      {"similar cookie name", request({{"Cookie", "xob_token=no"}}), ""},
      {"nothing", request({}), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(presentedToken(c.req), c.want) << c.name;
}

TEST(AccessToken, ComparisonNeedsEqualBytes) {
  EXPECT_TRUE(tokensEqual("secret", "secret"));
  EXPECT_FALSE(tokensEqual("secret", "Secret"));
  EXPECT_FALSE(tokensEqual("secret", "secret2"));
  EXPECT_FALSE(tokensEqual("", "x"));
  // A wrong header is final even when the query carries the right token.
  EXPECT_FALSE(tokenOK(request({{"X-Orbela-Token", "wrong"}}, "right"), "right"));
  EXPECT_TRUE(tokenOK(request({}, "right"), "right"));
  // With nothing presented and an empty expected token, the check passes.
  EXPECT_TRUE(tokenOK(request({}), ""));
}

TEST(PageFlags, InjectedBeforeTheFirstHeadEnd) {
  // The page has two head-end tags, and only the first one gets the script.
  const std::string page = "<html><head><title>t</title></head><body></head></body></html>";
  EXPECT_EQ(pageWithFlag(page, ""),
            "<html><head><title>t</title><script>window.__OB_SERVER=1;</script></head>"
            "<body></head></body></html>");
  // The quote, the backslash, byte 0x01 and the "<" of "</script>" come out as \", \\, \x01 and
  // \x3c, so the token cannot close the script tag early.
  EXPECT_EQ(pageWithFlag(page, "a\"b\\c\x01</script>"),
            "<html><head><title>t</title><script>window.__OB_SERVER=1;</script>"
            "<script>window.__OB_TOKEN=\"a\\\"b\\\\c\\x01\\x3c/script>\";</script></head>"
            "<body></head></body></html>");
  // With no head end to insert before, the page comes back unchanged.
  EXPECT_EQ(pageWithFlag("<p>no head</p>", "tok"), "<p>no head</p>");
}

TEST(PageFlags, TokenLiteralEscapes) {
  // Tab, newline and carriage return take short escapes, DEL becomes \x7f, and multi-byte UTF-8
  // passes through as it is.
  const std::pair<std::string, std::string> cases[] = {
      {"plain-Token_1", "\"plain-Token_1\""},
      {"tab\tnl\ncr\r", "\"tab\\tnl\\ncr\\r\""},
      {"del\x7f", "\"del\\x7f\""},
      {"日本", "\"日本\""},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(scriptStringLiteral(in), want) << in;
}

TEST(RangeGuard, RefusesManyOrOverlappingRanges) {
  // An empty header is accepted, and so are three disjoint ranges. Overlapping ranges (for example
  // 0-99 with 50-150, or a suffix -10 with 0-), seventeen one-byte ranges, a reversed 9-1 and
  // non-numeric bounds are all refused.
  const std::pair<const char*, bool> cases[] = {
      {"", true},
      {"bytes=0-99", true},
      {"bytes=0-", true},
      {"bytes=-500", true},
      {"bytes=0-9,20-29,40-", true},
      {"bytes=0-,0-", false},
      {"bytes=0-99,50-150", false},
      {"bytes=-10,0-", false},
      {"bytes=0-0,1-1,2-2,3-3,4-4,5-5,6-6,7-7,8-8,9-9,10-10,11-11,12-12,13-13,14-14,15-15,16-16",
       false},
      {"bytes=9-1", false},
      {"bytes=x-y", false},
  };
  for (auto [header, ok] : cases) EXPECT_EQ(rangeHeaderAcceptable(header), ok) << header;
}

}  // namespace
}  // namespace orbela::host
