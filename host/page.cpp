/*
 * Serves the web page embedded in the executable between two symbols. It injects a server flag
 * and, when one is configured, the access token as scripts before the page's first </head>.
 */
#include "host/page.h"

#include <cstdio>

extern "C" const char orbela_page_start[];
extern "C" const char orbela_page_end[];

namespace orbela::host {

std::string_view carriedPage() {
  // The page's length is the distance from the start symbol to the end symbol; no terminating NUL
  // is assumed.
  return std::string_view(orbela_page_start,
                          static_cast<size_t>(orbela_page_end - orbela_page_start));
}

std::string scriptStringLiteral(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f || c == '<') {
      // '<' too, so that "</script>" in a token cannot end the script early.
      char buf[8];
      // c is unsigned, so '<' is written as \x3c. Bytes from 0x80 up reach the last branch and
      // pass through, keeping UTF-8 intact; a"b becomes "a\"b".
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  out.push_back('"');
  return out;
}

std::string pageWithFlag(std::string_view page, const std::string& token) {
  constexpr std::string_view kHeadEnd = "</head>";
  size_t at = page.find(kHeadEnd);
  // A page without </head> gets neither script.
  if (at == std::string_view::npos) return std::string(page);
  std::string flags = "<script>window.__OB_SERVER=1;</script>";
  // The token script lands directly after the server flag.
  if (!token.empty()) {
    flags += "<script>window.__OB_TOKEN=" + scriptStringLiteral(token) + ";</script>";
  }
  std::string out;
  // The exact final size is reserved, so the three appends never reallocate.
  out.reserve(page.size() + flags.size());
  out.append(page.substr(0, at)).append(flags).append(page.substr(at));
  return out;
}

}  // namespace orbela::host
