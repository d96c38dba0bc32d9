// Refuses requests that another web site makes through a browser: cross-site
// state changes (Origin/Referer), host names that are not this machine's (DNS
// rebinding), and JSON routes posted with a form or text content type.
#pragma once

#include <httplib.h>

#include <string_view>

namespace orbela::host {

// True for a Host header (with or without a port) that names this machine: an
// IPv4 address of one of its interfaces or of the loopback range, "localhost",
// or its own host name (also with ".local").
bool hostIsOurs(std::string_view hostHeader);

// True when the request may change something: it carries no Origin (and no
// Referer), or the one it carries is `scheme`://Host of this request.
bool sameOriginOrNone(const httplib::Request& req, std::string_view scheme);

// True for "application/json" with or without parameters.
bool isJsonType(std::string_view contentType);

// Answers 403 and returns true for a request with a foreign Host header (every
// path but the health check) or a foreign origin on a state-changing request.
bool refuseForeign(const httplib::Request& req, httplib::Response& res, std::string_view scheme);

}  // namespace orbela::host
