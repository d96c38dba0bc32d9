#include "host/config.h"

#include <cstdlib>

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

std::string accessToken() { return env(kEnvToken); }

std::pair<std::string, std::string> tlsPaths() { return {env(kEnvTlsCert), env(kEnvTlsKey)}; }

bool tlsEnabled() {
  auto [cert, key] = tlsPaths();
  return !cert.empty() && !key.empty();
}

const char* serverScheme() { return tlsEnabled() ? "https" : "http"; }

int parsePort(const std::string& text) {
  std::string t = trim(text);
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
