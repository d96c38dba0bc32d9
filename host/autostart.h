// Starting with the user's session, and keeping the PC awake while running.
#pragma once

#include "store/status.h"
#include "store/store.h"

namespace orbela::host {

// False when the switch file says "0"; otherwise whether the entry exists.
bool autoStartEnabled(const store::Store& store);

// At start-up: rewrites the entry for this executable (so it follows a moved
// executable) unless the user switched auto-start off; failures are ignored.
void ensureAutoStart(const store::Store& store);

// Sets the entry first; only when that worked is the switch file written.
Status setAutoStartEnabled(const store::Store& store, bool on);

// At start-up: the PC stays awake for the life of the process.
void keepAwake();

}  // namespace orbela::host
