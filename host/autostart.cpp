#include "host/autostart.h"

#include <fstream>
#include <sstream>

#include "host/http_util.h"
#include "host/platform.h"
#include "store/layout.h"

namespace orbela::host {

namespace {
bool switchedOff(const store::Store& store) {
  std::ifstream in(store.dir() / store::layout::kAutoStartFile);
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  return trim(text.str()) == "0";
}
}  // namespace

bool autoStartEnabled(const store::Store& store) {
  return !switchedOff(store) && platform::autoStartStatus();
}

}  // namespace orbela::host
