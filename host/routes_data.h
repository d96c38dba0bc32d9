// Reading and replacing the whole data document.
#pragma once

#include "host/router.h"

namespace orbela::host {

void serveLoad(Exchange& ex);
void serveSave(Exchange& ex);

}  // namespace orbela::host
