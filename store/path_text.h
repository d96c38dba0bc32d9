// Paths to and from UTF-8 text. Names reach us as UTF-8 (requests, ZIP
// entries, messages), but on Windows a path is UTF-16 and libstdc++ reads a
// plain std::string there byte by byte: going through char8_t makes the
// conversion UTF-8 on every system, so a folder like C:\Users\山田 works.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orbela::store {

inline std::filesystem::path utf8Path(std::string_view text) {
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

inline std::string pathText(const std::filesystem::path& p) {
  std::u8string u = p.u8string();
  return std::string(u.begin(), u.end());
}

// `p` with `suffix` appended to its last element, never rebuilt from a narrow string.
inline std::filesystem::path withSuffix(std::filesystem::path p, std::string_view suffix) {
  p += utf8Path(suffix);
  return p;
}

}  // namespace orbela::store
