// Auto-start on Linux: an XDG autostart entry that the desktop session starts
// at logon.
#include <cstdlib>
#include <fstream>
#include <string>

#include "host/config.h"
#include "host/platform.h"
#include "store/atomic_file.h"
#include "store/layout.h"

namespace orbela::host::platform {
namespace fs = std::filesystem;

namespace {

// $XDG_CONFIG_HOME/autostart/orbela.desktop, else under ~/.config; empty when
// neither can be found. A relative XDG_CONFIG_HOME is invalid and ignored.
fs::path autoStartFile() {
  fs::path base;
  const char* xdg = std::getenv(config::kEnvXdgConfigHome);
  if (xdg && *xdg && fs::path(xdg).is_absolute()) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    base = fs::path(home) / ".config";
  }
  return base / config::kXdgAutoStartDir / config::kDesktopEntryFile;
}

// The path as one quoted Exec argument. Inside quotes ", `, $ and \ take a
// backslash; the key file's own string escapes apply on top of that (so a
// backslash becomes four), and a literal % is written %% so that no field code
// is expanded.
std::string quotedExecArgument(const std::string& path) {
  std::string out = "\"";
  for (char c : path) {
    switch (c) {
      case '"':
      case '`':
      case '$':
        out += "\\\\";
        out += c;
        break;
      case '\\': out += "\\\\\\\\"; break;
      case '%': out += "%%"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

std::string desktopEntry(const fs::path& exe) {
  return std::string("[Desktop Entry]\n") + "Type=Application\n" +
         "Name=" + config::kAutoStartName + "\n" + "Exec=" + quotedExecArgument(exe.string()) +
         "\n" + "Terminal=false\n";
}

Status makeEntryFolder(const fs::path& dir) {
  std::error_code ec;
  bool made = fs::create_directories(dir, ec);
  if (ec) return Status::internal("mkdir " + dir.string() + ": " + ec.message());
  // create_directories leaves the mode to the umask; folders are always 0755.
  if (made) fs::permissions(dir, store::layout::kDirPerms, ec);
  return Status::ok();
}

Status writeEntry(const fs::path& file) {
  auto exe = executablePath();
  if (!exe) return Status::internal("cannot find the executable's path");
  if (Status st = makeEntryFolder(file.parent_path()); !st) return st;
  return store::atomicWrite(file, desktopEntry(*exe));
}

Status removeEntry(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);  // a missing entry is no error
  // Nor is a folder above it that is not a folder: the entry cannot exist.
  if (ec && ec != std::errc::not_a_directory) {
    return Status::internal("remove " + file.string() + ": " + ec.message());
  }
  return Status::ok();
}

}  // namespace

bool autoStartStatus() {
  fs::path file = autoStartFile();
  if (file.empty()) return false;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("Exec=", 0) == 0 && line.find_first_not_of(" \t", 5) != std::string::npos) {
      return true;
    }
  }
  return false;
}

Status setAutoStart(bool on) {
  fs::path file = autoStartFile();
  if (file.empty()) return Status::internal("no home folder for the auto-start entry");
  return on ? writeEntry(file) : removeEntry(file);
}

}  // namespace orbela::host::platform
