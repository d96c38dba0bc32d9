// The desktop and system services that differ between operating systems sit behind
// this interface: executable path, host name, network interfaces, opening a folder,
// the message box, the window, auto-start and keep-awake (platform_*.cpp).
// Outside it, OS headers appear only for a few POSIX calls with no standard-library
// form, kept where they are used: the store's durable writes (fsync of a file and its
// folder, exclusive creation, file identity: store/atomic_file.cpp, temp_file.cpp,
// file_identity.cpp), main's stop signals (host/main.cpp) and the listening sockets'
// address reuse (host/server.cpp). A port to another system changes those places too.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/status.h"

namespace orbela::host::platform {

std::optional<std::filesystem::path> executablePath();
std::string hostName();

// One address of one network interface, as the system lists them.
struct InterfaceAddress {
  bool up = false;
  bool loopback = false;
  bool hasMask = false;
  std::string ipv4;  // dotted text; empty for addresses that are not IPv4
};
std::vector<InterfaceAddress> interfaceAddresses();

// Opens a folder in the desktop's file manager, detached; failures ignored.
void openFolder(const std::filesystem::path& dir);

// A modal error box with one OK button; stderr when no display can be opened.
void messageBox(const std::string& caption, const std::string& text);

// True when a desktop session can be reached for a window.
bool displayAvailable();

struct WindowOptions {
  std::string title;
  int width = 0;
  int height = 0;
  std::filesystem::path storageDir;  // the web view's own storage
};

// A top-level window holding one web view.
class Window {
 public:
  virtual ~Window() = default;
  virtual void setTitle(const std::string& title) = 0;
  virtual void setSize(int width, int height) = 0;
  virtual void navigate(const std::string& url) = 0;
  // Blocks until the user closes the window.
  virtual void run() = 0;
  virtual void destroy() = 0;
};

// Null when the web view runtime is missing or the window cannot be made.
std::unique_ptr<Window> createWindow(const WindowOptions& options);

}  // namespace orbela::host::platform

namespace orbela::host::platform {

// True when the per-user auto-start entry exists and names a program.
bool autoStartStatus();
// Writes the entry for this executable (on) or removes it (off); an entry that
// is already missing is no error.
Status setAutoStart(bool on);

// Asks the system not to sleep while this process runs (the display may still
// turn off); failures are ignored.
void inhibitSleep();

// Stop requests of the server-only mode: Ctrl+C and SIGTERM, or the console's
// control events on Windows. Called before any thread starts, so that no
// other thread takes them.
void catchStopRequests();
// Blocks until a stop request came.
void waitForStopRequest();
// A client that goes away mid-reply must not end the process.
void ignoreBrokenPipes();
// Printed text is UTF-8; the Windows console is told so.
void prepareConsole();
// The window needs no console: one that was opened just for this program (a
// double-click on Windows) is let go. Nothing to do elsewhere.
void releaseConsole();

}  // namespace orbela::host::platform
