// The access check: an optional token guards every route but the health check.
#pragma once

#include <httplib.h>

#include <string>
#include <string_view>

#include "store/accounts.h"

namespace orbela::host {

// The token a request presents: the X-Orbela-Token header, else the `token`
// query parameter, else the first `ob_token` cookie (URL-decoded); trimmed.
std::string presentedToken(const httplib::Request& req);

// Equal lengths, then a byte comparison without an early exit.
bool tokensEqual(std::string_view presented, std::string_view configured);

// True when no token is configured or the request presents the right one.
bool tokenOK(const httplib::Request& req, const std::string& configured);

// The proof a request carries for changing account secrets (none: empty).
store::AccountProof presentedProof(const httplib::Request& req);

// Answers 401 and returns true when the request may not pass.
bool refuseUnauthorized(const httplib::Request& req, httplib::Response& res,
                        const std::string& configured);

}  // namespace orbela::host
