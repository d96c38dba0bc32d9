// Small text helpers shared by the routes.
#pragma once

#include <string>
#include <string_view>

namespace orbela::host {

inline constexpr const char* kJsonType = "application/json; charset=utf-8";
inline constexpr const char* kHtmlType = "text/html; charset=utf-8";
inline constexpr const char* kTextType = "text/plain; charset=utf-8";

std::string_view trim(std::string_view s);
bool startsWith(std::string_view s, std::string_view prefix);
bool equalsIgnoreCase(std::string_view a, std::string_view b);
// %XX decoding; '+' stays as it is (cookie values are not form-encoded).
std::string urlDecode(std::string_view s);
std::string urlEncode(std::string_view s);
// A JSON string literal (quotes included) for any UTF-8 text.
std::string jsonString(std::string_view s);

}  // namespace orbela::host
