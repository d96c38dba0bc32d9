// Built when libdbus is missing: there is no way to reach the login manager,
// so the PC's own sleep settings apply.
#include "host/platform.h"

namespace orbela::host::platform {

void inhibitSleep() {}

}  // namespace orbela::host::platform
