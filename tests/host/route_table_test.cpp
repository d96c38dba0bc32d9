// The route table: which path reaches which route, what a table entry may not do to
// another, and the methods each route refuses before its handler runs.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "host/router.h"

namespace orbela::host {
namespace {

TEST(RouteTable, PathsFindTheirRouteAndEverythingElseThePage) {
  struct Case {
    const char* path;
    const char* route;  // null: the page route
  };
  const Case cases[] = {
      {"/api/health", "/api/health"},
      {"/api/att", "/api/att"},
      {"/api/att/list", "/api/att/list"},  // exact routes under an exact route
      {"/api/att/gc", "/api/att/gc"},
      {"/att/", "/att/"},
      {"/att/20260401-120000-a.jpg", "/att/"},  // the one prefix route
      {"/att/sub/../x", "/att/"},               // its handler checks the name
      {"/api/backup", "/api/backup"},
      {"/api/backup-list", "/api/backup-list"},
      {"/api/health/", nullptr},  // exact means exact
      {"/api/healthz", nullptr},
      {"/API/health", nullptr},
      {"/att", nullptr},
      {"/api/att/list/x", nullptr},
      {"/api/nothing", nullptr},
      {"/", nullptr},
      {"/index.html", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const Route* r = findRoute(c.path);
    if (!c.route) {
      EXPECT_EQ(r, nullptr) << c.path << " reached " << (r ? std::string(r->path) : "");
    } else {
      ASSERT_NE(r, nullptr) << c.path;
      EXPECT_EQ(r->path, c.route) << c.path;
    }
  }
}

TEST(RouteTable, EveryEntryIsReachableUnderItsOwnPathAndHasAHandler) {
  std::set<std::string_view> seen;
  for (const Route& r : routeTable()) {
    EXPECT_TRUE(seen.insert(r.path).second) << r.path << " listed twice";
    EXPECT_EQ(r.path.substr(0, 1), "/") << r.path;
    EXPECT_TRUE(static_cast<bool>(r.handler)) << r.path;
    // An earlier prefix entry would take this one's requests.
    EXPECT_EQ(findRoute(r.path), &r) << r.path;
  }
}

TEST(RouteTable, WrongMethodsAre405WithAnEmptyBodyBeforeTheHandler) {
  ServerState state;  // no store: a handler that ran would crash the test
  for (const Route& r : routeTable()) {
    for (const char* method : {"GET", "POST", "PUT", "DELETE"}) {
      const std::string m = method;
      const bool allowed = r.methods == Methods::kAny ||
                           (r.methods == Methods::kPostOnly && m == "POST") ||
                           (r.methods == Methods::kGetPost && (m == "GET" || m == "POST"));
      if (allowed) continue;
      httplib::Request req;
      req.method = m;
      req.path = std::string(r.path);
      httplib::Response res;
      res.body = "unset";
      Exchange ex{req, res, nullptr, state, false};
      dispatch(ex);
      EXPECT_EQ(res.status, 405) << m << " " << r.path;
      EXPECT_EQ(res.body, "") << m << " " << r.path;
    }
  }
  // Routes that change or remove data take POST only, so no plain link can trigger them.
  for (const char* path : {"/api/save", "/api/patch", "/api/att", "/api/att/gc", "/api/att/del",
                           "/api/backup-save", "/api/backup-restore", "/api/restore"}) {
    const Route* r = findRoute(path);
    ASSERT_NE(r, nullptr) << path;
    EXPECT_EQ(r->methods, Methods::kPostOnly) << path;
  }
}

}  // namespace
}  // namespace orbela::host
