// The web client page that the executable carries, with the flags injected.
#pragma once

#include <string>
#include <string_view>

namespace orbela::host {

// The page assembled at build time and embedded in the executable.
std::string_view carriedPage();

// The token as a double-quoted script string literal: quote, backslash, '<'
// and every non-printable byte escaped, everything else unchanged.
std::string scriptStringLiteral(std::string_view text);

// `page` with the server flag (and the token, when one is configured) placed
// before the first </head>; a page without </head> is returned unchanged.
std::string pageWithFlag(std::string_view page, const std::string& token);

}  // namespace orbela::host
