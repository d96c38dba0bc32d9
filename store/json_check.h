#pragma once

#include <string_view>

namespace orbela::store {

// True when `bytes` hold exactly one well-formed JSON value (any kind).
bool isOneJsonValue(std::string_view bytes);

}  // namespace orbela::store
