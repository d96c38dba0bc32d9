// The host's settings and fixed texts: four environment variables, the two
// small files of the data directory, and the words shown at start-up.
#pragma once

#include <filesystem>
#include <string>
#include <utility>

namespace orbela::host::config {

inline constexpr const char* kVersion = "1.46";

inline constexpr const char* kEnvToken = "ORBELA_TOKEN";
inline constexpr const char* kEnvTlsCert = "ORBELA_TLS_CERT";
inline constexpr const char* kEnvTlsKey = "ORBELA_TLS_KEY";
inline constexpr const char* kEnvPort = "ORBELA_PORT";

inline constexpr int kDefaultLanPort = 8080;
inline constexpr int kLastLanPort = 8099;
inline constexpr int kMinUserPort = 1024;
inline constexpr int kMaxPort = 65535;

inline constexpr const char* kCaption = "ORBELA 業務管理システム";
inline constexpr const char* kWindowTitle = "ORBELA株式会社 業務管理システム";
inline constexpr int kWindowWidth = 1400;
inline constexpr int kWindowHeight = 950;
inline constexpr const char* kStartFailurePrefix = "起動できませんでした: ";
// On Linux the window needs WebKitGTK instead of the WebView2 runtime.
inline constexpr const char* kMissingRuntimeLine1 =
    "WebKitGTK 4.1 (libwebkit2gtk-4.1) が見つかりません。";
inline constexpr const char* kMissingRuntimeLine2 =
    "パッケージ「libwebkit2gtk-4.1-0」をインストールしてください。";
inline constexpr const char* kMissingRuntimeUrl = "https://webkitgtk.org/";

// The per-user auto-start entry (the Run value on Windows, an XDG autostart
// entry on Linux) and the keep-awake request.
inline constexpr const char* kAutoStartName = "ORBELA";
inline constexpr const char* kEnvXdgConfigHome = "XDG_CONFIG_HOME";
inline constexpr const char* kXdgAutoStartDir = "autostart";
inline constexpr const char* kDesktopEntryFile = "orbela.desktop";
// On Windows, the program that /api/open runs with the folder as its one
// argument instead of the shell's folder view: Wine's shell cannot be told
// another, and its tests name a recorder here. (On Linux xdg-open already
// follows the desktop's own choice.)
inline constexpr const char* kEnvOpener = "ORBELA_OPENER";
inline constexpr const char* kKeepAwakeWhy = "Serving the office's devices on the local network";
// Start-up waits at most this long for the login manager to answer.
inline constexpr int kKeepAwakeTimeoutMs = 3000;

// Value of an environment variable with surrounding white space removed;
// empty when unset.
std::string env(const char* name);

// The data directory, set once at start-up before the server runs; the token
// file is read from it.
void setDataDir(const std::filesystem::path& dir);

// ORBELA_TOKEN, else the trimmed content of the token file, else empty.
std::string accessToken();
// Where the configured token comes from, for the start-up lines: "ORBELA_TOKEN",
// the token file's path, or empty when there is none.
std::string accessTokenSource();
// Printed and reported when no token guards the LAN listener.
inline constexpr const char* kOpenAccessWarning =
    "No access token: every device on the network has full access to all data. "
    "Set ORBELA_TOKEN or write a token into data/token.txt, then restart.";
std::pair<std::string, std::string> tlsPaths();
bool tlsEnabled();
const char* serverScheme();
// The port from ORBELA_PORT when it is a whole number in 1024..65535, else 0.
int envLanPort();
// Same rule for any text (the content of lan-port.txt).
int parsePort(const std::string& text);

}  // namespace orbela::host::config
