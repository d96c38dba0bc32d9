// Built when GTK 3 or WebKitGTK 4.1 is missing: the executable is server-only.
#include <cstdio>

#include "host/platform.h"

namespace orbela::host::platform {

bool displayAvailable() { return false; }

void messageBox(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

std::unique_ptr<Window> createWindow(const WindowOptions&) { return nullptr; }

}  // namespace orbela::host::platform
