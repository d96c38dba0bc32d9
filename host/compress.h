// Reply compression, decided here rather than by the HTTP library: loopback
// replies go out as they are, LAN replies are gzipped for clients that accept it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "host/router.h"

namespace orbela::host {

// Chosen by measurement on generated documents: level 1 gives most of the size
// gain at a fraction of the default level's time.
inline constexpr int kGzipLevel = 1;
// Small replies are not worth a compression header.
inline constexpr size_t kGzipMinBytes = 1024;

bool acceptsGzip(std::string_view acceptEncoding);
std::string gzip(std::string_view bytes, int level);

// Sets the reply body and content type, compressing it when worthwhile.
void setBody(Exchange& ex, std::string body, const char* contentType);
// The same for a text shared with others, which is sent without a copy.
void setBody(Exchange& ex, std::shared_ptr<const std::string> body, const char* contentType);

}  // namespace orbela::host
