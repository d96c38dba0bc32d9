#include "host/request_guard.h"

#include <string>

#include "host/http_util.h"
#include "host/platform.h"

namespace orbela::host {

namespace {

// The health check is exempt from the Host check.
constexpr std::string_view kHealthPath = "/api/health";
// Treated as state-changing although it arrives as a GET.
constexpr std::string_view kOpenPath = "/api/open";

// ASCII letters only; other bytes pass unchanged.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The name part of a Host header: "[::1]:80" -> "[::1]", "a:80" -> "a".
std::string_view hostName(std::string_view host) {
  host = trim(host);
  // A bracketed IPv6 name is kept through ']'; without ']' the result is empty and the host is
  // refused.
  if (!host.empty() && host.front() == '[') {
    size_t close = host.find(']');
    return close == std::string_view::npos ? std::string_view() : host.substr(0, close + 1);
  }
  // The last colon starts the port; a port with a non-digit, as in an unbracketed "a::b", empties
  // the name.
  size_t colon = host.rfind(':');
  if (colon == std::string_view::npos) return host;
  std::string_view port = host.substr(colon + 1);
  for (char c : port) {
    if (c < '0' || c > '9') return {};
  }
  return host.substr(0, colon);
}

bool isIpv4Literal(std::string_view s) {
  int parts = 0, digits = 0;
  for (char c : s) {
    if (c == '.') {
      if (digits == 0) return false;
      ++parts;
      digits = 0;
    } else if (c >= '0' && c <= '9' && ++digits <= 3) {
    } else {
      return false;
    }
  }
  return parts == 3 && digits > 0;
}

// scheme://host[:port] of an Origin or the start of a Referer; empty when absent.
std::string originOf(std::string_view url) {
  size_t sep = url.find("://");
  if (sep == std::string_view::npos) return std::string(url);  // "null" and the like
  size_t end = url.find_first_of("/?#", sep + 3);
  return lower(url.substr(0, end));
}

// Any method other than GET, HEAD or OPTIONS counts as state-changing.
bool changesState(const httplib::Request& req) {
  // /api/open is reached by navigating the page, so it comes as a GET.
  return !(req.method == "GET" || req.method == "HEAD" || req.method == "OPTIONS") ||
         req.path == kOpenPath;
}

}  // namespace

bool hostIsOurs(std::string_view hostHeader) {
  std::string name = lower(hostName(hostHeader));
  if (name.empty()) return false;
  if (name == "localhost" || name == "[::1]") return true;
  if (isIpv4Literal(name)) {
    if (startsWith(name, "127.")) return true;
    // The interface list is read afresh for every check.
    for (const platform::InterfaceAddress& a : platform::interfaceAddresses()) {
      if (a.ipv4 == name) return true;
    }
    return false;
  }
  // An empty own name matches nothing.
  std::string own = lower(platform::hostName());
  return !own.empty() && (name == own || name == own + ".local");
}

bool sameOriginOrNone(const httplib::Request& req, std::string_view scheme) {
  std::string origin;
  if (req.has_header("Origin")) {
    // Origin wins over Referer when both are present.
    origin = originOf(trim(req.get_header_value("Origin")));
  } else if (req.has_header("Referer")) {
    origin = originOf(trim(req.get_header_value("Referer")));
  } else {
    // Browsers name the origin of every cross-site POST; other programs need none.
    std::string site = lower(trim(req.get_header_value("Sec-Fetch-Site")));
    return site.empty() || site == "same-origin" || site == "none";
  }
  std::string own = std::string(scheme) + "://" + lower(trim(req.get_header_value("Host")));
  return origin == own;
}

bool isJsonType(std::string_view contentType) {
  // Parameters after ';' are dropped: "application/JSON; charset=utf-8" passes.
  std::string_view t = trim(contentType.substr(0, contentType.find(';')));
  return equalsIgnoreCase(t, "application/json");
}

bool refuseForeign(const httplib::Request& req, httplib::Response& res, std::string_view scheme) {
  bool foreignHost = req.path != kHealthPath && !hostIsOurs(req.get_header_value("Host"));
  // Checked only when the host passes, so a foreign host always gets the host message.
  bool foreignOrigin = !foreignHost && changesState(req) && !sameOriginOrNone(req, scheme);
  if (!foreignHost && !foreignOrigin) return false;
  res.status = 403;
  res.set_header("Cache-Control", "no-store");
  res.set_header("Connection", "close");  // a body, if any, stays unread
  // API and attachment paths answer in JSON; the other paths answer in plain text.
  if (startsWith(req.path, "/api/") || startsWith(req.path, "/att/")) {
    res.set_content(foreignHost ? "{\"error\":\"unknown host name\"}"
                                : "{\"error\":\"cross-site request refused\"}",
                    kJsonType);
  } else {
    res.set_content(foreignHost ? "unknown host name" : "cross-site request refused", kTextType);
  }
  return true;
}

}  // namespace orbela::host
