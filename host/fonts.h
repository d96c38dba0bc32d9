// The page's own fonts, packed at build time (tools/build-fonts.mjs) and carried
// inside the executable beside the page.
#pragma once

#include <string_view>
#include <vector>

namespace orbela::host {

struct FontFile {
  std::string_view name;
  std::string_view bytes;
};

// Reads a pack; false when it is not one (a damaged pack carries no fonts).
// `out` receives the files in pack order; their views point into `pack`.
bool readFontPack(std::string_view pack, std::vector<FontFile>* out);

// The carried file of that name (the stylesheet "fonts.css" or a woff2 file),
// or null.
const FontFile* carriedFont(std::string_view name);

}  // namespace orbela::host
