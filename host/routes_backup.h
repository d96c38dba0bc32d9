// The backup routes: download, manual backups, listing and the two restores.
#pragma once

#include "host/router.h"

namespace orbela::host {

void serveBackupDownload(Exchange& ex);
void serveBackupSave(Exchange& ex);
void serveBackupList(Exchange& ex);
void serveBackupRestore(Exchange& ex);
void serveRestoreUpload(Exchange& ex);

}  // namespace orbela::host
