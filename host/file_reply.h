// Serving a file from disk: streamed in pieces, with byte ranges (206, 416)
// and conditional requests on its modification time (304, 412).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "host/router.h"

namespace orbela::host {

// "Sun, 06 Nov 1994 08:49:37 GMT".
std::string httpDate(int64_t unixSeconds);
// The three date forms HTTP allows; false for anything else.
bool parseHttpDate(std::string_view text, int64_t* unixSeconds);

// Replies with the file's content; the caller has set any extra headers.
void serveFile(Exchange& ex, const std::filesystem::path& path, const std::string& contentType);

}  // namespace orbela::host
