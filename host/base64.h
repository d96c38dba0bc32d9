// Standard base64 (RFC 4648 alphabet, with padding) as browsers write it.
#pragma once

#include <string>
#include <string_view>

namespace orbela::host {

// Line breaks are skipped; anything else outside the alphabet, a length that
// is not a multiple of four, or misplaced padding fails.
bool base64Decode(std::string_view text, std::string* out);

}  // namespace orbela::host
