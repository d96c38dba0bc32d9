// Starting with the user's session, and keeping the PC awake while running.
#pragma once

#include "store/store.h"

namespace orbela::host {

// False when the switch file says "0"; otherwise whether the entry exists.
bool autoStartEnabled(const store::Store& store);

}  // namespace orbela::host
