#include "host/routes_fonts.h"

#include <cstdio>
#include <functional>
#include <string>

#include "host/compress.h"
#include "host/fonts.h"
#include "host/http_util.h"

namespace orbela::host {

namespace {

constexpr std::string_view kPrefix = "/fonts/";
constexpr const char* kCssType = "text/css; charset=utf-8";
constexpr const char* kWoff2Type = "font/woff2";
// Font files are named by a hash of their bytes: a device may keep them for good.
constexpr const char* kFontCache = "public, max-age=31536000, immutable";

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The stylesheet keeps its name across builds, so devices ask again each time
// and get a 304 while it is unchanged.
std::string cssTag(std::string_view css) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "\"%zx-%zx\"", std::hash<std::string_view>{}(css), css.size());
  return buf;
}

}  // namespace

void serveFont(Exchange& ex) {
  std::string_view name = std::string_view(ex.req.path).substr(kPrefix.size());
  const FontFile* f = name.find('/') == std::string_view::npos ? carriedFont(name) : nullptr;
  if (!f) {
    ex.res.status = 404;
    ex.res.set_content("404 page not found", kTextType);
    return;
  }
  ex.res.status = 200;
  if (endsWith(name, ".css")) {
    std::string tag = cssTag(f->bytes);
    ex.res.set_header("Cache-Control", "no-cache");
    ex.res.set_header("ETag", tag);
    if (ex.req.get_header_value("If-None-Match") == tag) {
      ex.res.status = 304;
      return;
    }
    setBody(ex, std::string(f->bytes), kCssType);
    return;
  }
  ex.res.set_header("Cache-Control", kFontCache);
  std::string_view bytes = f->bytes;  // carried for the life of the process
  ex.res.set_content_provider(
      bytes.size(), endsWith(name, ".woff2") ? kWoff2Type : "application/octet-stream",
      [bytes](size_t offset, size_t length, httplib::DataSink& sink) {
        return sink.write(bytes.data() + offset, length);
      });
}

}  // namespace orbela::host
