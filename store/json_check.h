#pragma once

#include <cstddef>
#include <string_view>

namespace orbela::store {

// Deepest nesting of arrays and objects a stored document or request may
// have: far beyond any real document, low enough to keep a reader's stack safe.
inline constexpr size_t kMaxJsonDepth = 1024;

// True when `bytes` hold exactly one well-formed JSON value (any kind) in
// UTF-8, nested at most kMaxJsonDepth deep. Every text JSON.stringify writes
// passes, integers of any length and escapes of lone surrogates included.
bool isOneJsonValue(std::string_view bytes);

}  // namespace orbela::store
