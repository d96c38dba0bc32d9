#pragma once

#include "host/router.h"

namespace orbela::host {

// POST /api/patch: merges a patch and answers with the merged document.
void servePatch(Exchange& ex);

}  // namespace orbela::host
