// The page's fonts under /fonts/, from the host's own origin.
#pragma once

#include "host/router.h"

namespace orbela::host {

void serveFont(Exchange& ex);

}  // namespace orbela::host
