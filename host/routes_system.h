// The host's own routes: the page, health, server facts, opening a folder.
#pragma once

#include "host/router.h"

namespace orbela::host {

void servePage(Exchange& ex);
void serveHealth(Exchange& ex);
void serveInfo(Exchange& ex);
void serveOpen(Exchange& ex);

}  // namespace orbela::host
