/*
 * Reads the font pack linked into the executable between two symbols. The pack holds a magic line,
 * a count line, that many "name size" lines and an empty line, then the files' bytes back to back
 * in index order. readFontPack returns views into the pack. carriedFont parses the pack once and
 * looks names up one by one.
 */
#include "host/fonts.h"

#include <charconv>

extern "C" const char orbela_fonts_start[];
extern "C" const char orbela_fonts_end[];

namespace orbela::host {

namespace {

constexpr std::string_view kMagic = "ORBELA-FONTS\n";

// The next line of `text` from `*at`, without its newline; false at the end.
bool nextLine(std::string_view text, size_t* at, std::string_view* line) {
  size_t end = text.find('\n', *at);
  if (end == std::string_view::npos) return false;
  *line = text.substr(*at, end - *at);
  *at = end + 1;
  return true;
}

bool parseSize(std::string_view s, size_t* out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

}  // namespace

bool readFontPack(std::string_view pack, std::vector<FontFile>* out) {
  out->clear();
  if (pack.substr(0, kMagic.size()) != kMagic) return false;
  size_t at = kMagic.size();
  std::string_view line;
  size_t count = 0;
  if (!nextLine(pack, &at, &line) || !parseSize(line, &count)) return false;
  std::vector<std::pair<std::string_view, size_t>> index;
  for (size_t i = 0; i < count; ++i) {
    if (!nextLine(pack, &at, &line)) return false;
    // Splits at the last space, so a name may itself contain spaces. A line that starts with its
    // only space has an empty name and fails.
    size_t space = line.rfind(' ');
    size_t size = 0;
    if (space == std::string_view::npos || space == 0 || !parseSize(line.substr(space + 1), &size)) {
      return false;
    }
    index.emplace_back(line.substr(0, space), size);
  }
  if (!nextLine(pack, &at, &line) || !line.empty()) return false;
  for (auto [name, size] : index) {
    // Written as a subtraction from the remaining length so that a huge size cannot wrap. A pack
    // that is too short also clears the files already taken.
    if (size > pack.size() - at) {
      out->clear();
      return false;
    }
    out->push_back({name, pack.substr(at, size)});
    at += size;
  }
  return true;
}

const FontFile* carriedFont(std::string_view name) {
  // Parsed on the first call only. A damaged pack leaves the list empty, and every lookup then
  // returns null.
  static const std::vector<FontFile> files = [] {
    std::vector<FontFile> v;
    std::string_view pack(orbela_fonts_start,
                          static_cast<size_t>(orbela_fonts_end - orbela_fonts_start));
    (void)readFontPack(pack, &v);
    return v;
  }();
  for (const FontFile& f : files) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

}  // namespace orbela::host
