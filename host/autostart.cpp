/*
 * Auto-start depends on two things: a per-user platform entry, and a switch file in the store's
 * directory holding "1" or "0". Only an explicit "0" overrides the entry. setAutoStartEnabled
 * changes the platform entry before it records the choice, and ensureAutoStart rewrites the entry
 * unless auto-start is switched off.
 */
#include "host/autostart.h"

#include "host/http_util.h"
#include "host/platform.h"
#include "store/atomic_file.h"
#include "store/layout.h"
#include "store/shared_reader.h"

namespace orbela::host {

namespace {

constexpr const char* kSwitchedOn = "1";
constexpr const char* kSwitchedOff = "0";

std::filesystem::path switchFile(const store::Store& store) {
  return store.dir() / store::layout::kAutoStartFile;
}

// Only an explicit "0" counts; a missing or unreadable file does not.
bool switchedOff(const store::Store& store) {
  std::string text;
  if (!store::readShared(switchFile(store), &text)) return false;
  // Trimmed, so a file holding "0" followed by a line break still counts as off.
  return trim(text) == kSwitchedOff;
}

}  // namespace

bool autoStartEnabled(const store::Store& store) {
  return !switchedOff(store) && platform::autoStartStatus();
}

void ensureAutoStart(const store::Store& store) {
  if (switchedOff(store)) return;
  (void)platform::setAutoStart(true);
}

Status setAutoStartEnabled(const store::Store& store, bool on) {
  if (Status st = platform::setAutoStart(on); !st) return st;
  // A failure here shows in the write below.
  (void)store.ensure();
  return store::atomicWrite(switchFile(store), on ? kSwitchedOn : kSwitchedOff);
}

void keepAwake() { platform::inhibitSleep(); }

}  // namespace orbela::host
