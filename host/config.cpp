/*
 * Reads the host's settings on demand. Environment values are trimmed. The token comes from
 * ORBELA_TOKEN, else from the token file in the directory given to setDataDir. TLS counts as on
 * only when both the certificate and key paths are set. Nothing is cached, so each call sees the
 * current environment and file.
 */
#include "host/config.h"

#include <cstdlib>

#include "store/layout.h"
#include "store/path_text.h"
#include "store/shared_reader.h"

namespace orbela::host::config {

namespace {
std::string trim(std::string s) {
  const char* ws = " \t\r\n\f\v";
  size_t b = s.find_first_not_of(ws);
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}
}  // namespace

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? trim(v) : std::string();
}

namespace {
std::filesystem::path gDataDir;

std::filesystem::path tokenFile() {
  // Until setDataDir runs, the path is empty, and tokenFromFile then gives no token.
  return gDataDir.empty() ? std::filesystem::path() : gDataDir / store::layout::kTokenFile;
}

std::string tokenFromFile() {
  std::filesystem::path file = tokenFile();
  if (file.empty()) return {};
  std::string text;
  if (!store::readShared(file, &text)) return {};
  return trim(text);
}
}  // namespace

void setDataDir(const std::filesystem::path& dir) { gDataDir = dir; }

// Read on every use, like the environment: a token file written while the
// program runs guards the next request.
std::string accessToken() {
  std::string token = env(kEnvToken);
  return token.empty() ? tokenFromFile() : token;
}

std::string accessTokenSource() {
  if (!env(kEnvToken).empty()) return kEnvToken;
  return tokenFromFile().empty() ? std::string() : store::pathText(tokenFile());
}

std::pair<std::string, std::string> tlsPaths() { return {env(kEnvTlsCert), env(kEnvTlsKey)}; }

bool tlsEnabled() {
  auto [cert, key] = tlsPaths();
  return !cert.empty() && !key.empty();
}

const char* serverScheme() { return tlsEnabled() ? "https" : "http"; }

int parsePort(const std::string& text) {
  std::string t = trim(text);
  // A limit of six characters keeps value far below int overflow. "08080" parses as 8080, while
  // "1023" and "70000" fall outside the range and give 0.
  if (t.empty() || t.size() > 6) return 0;
  int value = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return (value >= kMinUserPort && value <= kMaxPort) ? value : 0;
}

int envLanPort() { return parsePort(env(kEnvPort)); }

}  // namespace orbela::host::config
