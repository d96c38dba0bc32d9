// The auto-start switch of the settings screen.
#pragma once

#include "host/router.h"

namespace orbela::host {

void serveAutoStart(Exchange& ex);

}  // namespace orbela::host
