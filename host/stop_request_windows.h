// A stop request on Windows that needs no console: another program of the same
// session (an installer closing the program before an update, the tests) sets
// the event of this name with the process id appended. Console control events
// reach only programs that share a console, which such a program may not.
#pragma once

namespace orbela::host::platform {
inline constexpr const wchar_t* kStopEventPrefix = L"Local\\ORBELA-stop-";
}  // namespace orbela::host::platform
