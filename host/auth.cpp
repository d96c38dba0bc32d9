/*
 * Decides whether a request may pass the optional access token, and extracts the credentials a
 * request carries. The token is sought in a header, then the query, then a cookie.
 * refuseUnauthorized combines this with the health-check exemption and writes a JSON or HTML 401
 * depending on the path. presentedProof separately reads an ampersand-separated header into
 * account fields.
 */
#include "host/auth.h"

#include "host/http_util.h"

namespace orbela::host {

namespace {

constexpr const char* kHealthPath = "/api/health";
constexpr const char* kUnauthorizedJson = "{\"error\":\"unauthorized\"}";
constexpr const char* kTokenPage =
    "<!doctype html><meta charset=\"utf-8\"><title>ORBELA</title><body "
    "style=\"font-family:sans-serif;padding:32px\"><h2>Access token required</h2><p>Open the "
    "address printed by ORBELA-Server, including <code>?token=...</code>.</p></body>";

// Splits each Cookie header at semicolons and skips pairs without '='. Returns the first match
// across all headers, or an empty string.
std::string firstCookie(const httplib::Request& req, std::string_view name) {
  size_t count = req.get_header_value_count("Cookie");
  for (size_t i = 0; i < count; ++i) {
    std::string header = req.get_header_value("Cookie", i);
    size_t pos = 0;
    // pos moves one past each separator, so the last segment is read and the loop ends once pos
    // passes the end.
    while (pos <= header.size()) {
      size_t end = header.find(';', pos);
      if (end == std::string::npos) end = header.size();
      std::string_view pair(header.data() + pos, end - pos);
      size_t eq = pair.find('=');
      if (eq != std::string_view::npos && trim(pair.substr(0, eq)) == name) {
        return std::string(trim(pair.substr(eq + 1)));
      }
      pos = end + 1;
    }
  }
  return {};
}

}  // namespace

std::string presentedToken(const httplib::Request& req) {
  std::string header(trim(req.get_header_value("X-Orbela-Token")));
  if (!header.empty()) return header;
  std::string query(trim(req.get_param_value("token")));
  if (!query.empty()) return query;
  // The web client stores the cookie URL-encoded.
  return std::string(trim(urlDecode(firstCookie(req, "ob_token"))));
}

store::AccountProof presentedProof(const httplib::Request& req) {
  store::AccountProof proof;
  std::string header = req.get_header_value(kProofHeader);
  // Same splitting on '&'. A repeated key keeps its last value, and only the reset code is
  // trimmed.
  size_t pos = 0;
  while (pos <= header.size()) {
    size_t end = header.find('&', pos);
    if (end == std::string::npos) end = header.size();
    std::string_view pair(header.data() + pos, end - pos);
    size_t eq = pair.find('=');
    if (eq != std::string_view::npos) {
      std::string_view key = pair.substr(0, eq);
      std::string value = urlDecode(pair.substr(eq + 1));
      if (key == "user") proof.user = std::move(value);
      if (key == "password") proof.password = std::move(value);
      if (key == "reset") proof.resetCode = std::string(trim(value));
    }
    pos = end + 1;
  }
  return proof;
}

bool tokensEqual(std::string_view presented, std::string_view configured) {
  // Unequal lengths return at once. Otherwise every byte's XOR is OR-ed in, so the loop's length
  // does not depend on where bytes differ.
  if (presented.size() != configured.size()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < presented.size(); ++i) {
    diff |= static_cast<unsigned char>(presented[i]) ^ static_cast<unsigned char>(configured[i]);
  }
  return diff == 0;
}

bool tokenOK(const httplib::Request& req, const std::string& configured) {
  // With no configured token every request passes.
  return configured.empty() || tokensEqual(presentedToken(req), configured);
}

bool refuseUnauthorized(const httplib::Request& req, httplib::Response& res,
                        const std::string& configured) {
  // The health path always passes, with or without a token.
  if (configured.empty() || req.path == kHealthPath || tokenOK(req, configured)) return false;
  res.status = 401;
  // API and attachment paths get JSON; every other path gets an HTML page marked no-store.
  if (startsWith(req.path, "/api/") || startsWith(req.path, "/att/")) {
    res.set_content(kUnauthorizedJson, kJsonType);
  } else {
    res.set_header("Cache-Control", "no-store");
    res.set_content(kTokenPage, kHtmlType);
  }
  return true;
}

}  // namespace orbela::host
