// Every route of the server. Paths are exact unless `prefix` is set; any path
// not listed goes to the page route.
#include "host/routes_attachments.h"
#include "host/routes_autostart.h"
#include "host/routes_backup.h"
#include "host/routes_data.h"
#include "host/routes_fonts.h"
#include "host/routes_patch.h"
#include "host/routes_system.h"

namespace orbela::host {

// Builds the table once, on first use; a function-local static is initialised exactly once even
// under concurrent calls, and the returned reference stays valid for the rest of the program.
const std::vector<Route>& routeTable() {
  // Each entry gives the path, the prefix flag, the allowed methods, the handler and, where
  // present, the body form the handler reads. kJsonOrForm marks the one upload that takes either a
  // JSON body or a multipart form, and autostart is the one route limited to GET and POST.
  static const std::vector<Route> table = {
      {"/api/health", false, Methods::kAny, serveHealth},
      {"/api/load", false, Methods::kAny, serveLoad},
      {"/api/save", false, Methods::kPostOnly, serveSave, Body::kJson},
      {"/api/info", false, Methods::kAny, serveInfo},
      {"/api/att", false, Methods::kPostOnly, serveAttUpload, Body::kJsonOrForm},
      {"/api/att/list", false, Methods::kAny, serveAttList},
      {"/api/att/gc", false, Methods::kPostOnly, serveAttGc, Body::kJson},
      {"/api/att/del", false, Methods::kPostOnly, serveAttDelete, Body::kJson},
      {"/att/", true, Methods::kAny, serveAttFile},
      {"/api/patch", false, Methods::kPostOnly, servePatch, Body::kJson},
      {"/api/backup", false, Methods::kAny, serveBackupDownload},
      {"/api/backup-save", false, Methods::kPostOnly, serveBackupSave},
      {"/api/backup-list", false, Methods::kAny, serveBackupList},
      {"/api/backup-restore", false, Methods::kPostOnly, serveBackupRestore, Body::kJson},
      {"/api/restore", false, Methods::kPostOnly, serveRestoreUpload},
      {"/api/autostart", false, Methods::kGetPost, serveAutoStart, Body::kJson},
      {"/api/open", false, Methods::kAny, serveOpen},
      {"/fonts/", true, Methods::kAny, serveFont},
  };
  return table;
}

}  // namespace orbela::host
