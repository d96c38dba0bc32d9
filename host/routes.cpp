// Every route of the server. Paths are exact unless `prefix` is set; any path
// not listed goes to the page route.
#include "host/routes_autostart.h"
#include "host/routes_data.h"
#include "host/routes_system.h"

namespace orbela::host {

const std::vector<Route>& routeTable() {
  static const std::vector<Route> table = {
      {"/api/health", false, Methods::kAny, serveHealth},
      {"/api/load", false, Methods::kAny, serveLoad},
      {"/api/save", false, Methods::kPostOnly, serveSave},
      {"/api/info", false, Methods::kAny, serveInfo},
      {"/api/autostart", false, Methods::kGetPost, serveAutoStart},
      {"/api/open", false, Methods::kAny, serveOpen},
  };
  return table;
}

}  // namespace orbela::host
