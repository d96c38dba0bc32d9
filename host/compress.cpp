/*
 * Decides for each reply whether to gzip it. packedFor compresses only LAN replies of at least
 * kGzipMinBytes whose X-Orbela-Accept-Encoding header accepts gzip. Both setBody overloads send
 * the plain body when packedFor returns nothing. gzip runs one deflate call into a buffer sized by
 * deflateBound, and it returns an empty string on failure.
 */
#include "host/compress.h"

#include <zlib.h>

#include <cstdlib>

#include "host/http_util.h"

namespace orbela::host {

bool acceptsGzip(std::string_view header) {
  size_t pos = 0;
  // Walks the comma-separated items. The "<=" lets the last item, which ends at the size, be
  // checked, and pos then moves past the size. An empty header yields one empty item and returns
  // false.
  while (pos <= header.size()) {
    size_t end = header.find(',', pos);
    if (end == std::string_view::npos) end = header.size();
    std::string_view item = trim(header.substr(pos, end - pos));
    std::string_view coding = trim(item.substr(0, item.find(';')));
    if (equalsIgnoreCase(coding, "gzip")) {
      // "gzip;q=0" refuses it.
      size_t q = item.find("q=");
      return q == std::string_view::npos || std::strtod(std::string(item.substr(q + 2)).c_str(), nullptr) > 0;
    }
    pos = end + 1;
  }
  return false;
}

std::string gzip(std::string_view bytes, int level) {
  z_stream zs{};
  // 16 + window bits asks zlib for the gzip wrapper.
  if (deflateInit2(&zs, level, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  std::string out;
  out.resize(deflateBound(&zs, bytes.size()));
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  zs.avail_in = static_cast<uInt>(bytes.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&zs, Z_FINISH);
  // deflateBound leaves room for the whole stream, so the single Z_FINISH call is expected to
  // reach Z_STREAM_END. Any other result returns empty, and the caller then sends the body plain.
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return rc == Z_STREAM_END ? out : std::string();
}

namespace {

// The gzipped body when this reply should be compressed; empty otherwise.
std::string packedFor(const Exchange& ex, std::string_view body) {
  if (!ex.fromLan || body.size() < kGzipMinBytes ||
      !acceptsGzip(ex.req.get_header_value("X-Orbela-Accept-Encoding"))) {
    return {};
  }
  return gzip(body, kGzipLevel);
}

void setPacked(Exchange& ex, std::string packed, const char* contentType) {
  ex.res.set_header("Content-Encoding", "gzip");
  ex.res.set_header("Vary", "Accept-Encoding");
  ex.res.set_content(std::move(packed), contentType);
}

}  // namespace

void setBody(Exchange& ex, std::string body, const char* contentType) {
  if (std::string packed = packedFor(ex, body); !packed.empty()) {
    setPacked(ex, std::move(packed), contentType);
    return;
  }
  ex.res.set_content(std::move(body), contentType);
}

void setBody(Exchange& ex, std::shared_ptr<const std::string> body, const char* contentType) {
  if (std::string packed = packedFor(ex, *body); !packed.empty()) {
    setPacked(ex, std::move(packed), contentType);
    return;
  }
  // Sent straight from the shared text: a document-sized copy per reply costs
  // a noticeable part of a save.
  const size_t size = body->size();
  ex.res.set_content_provider(
      size, contentType, [body = std::move(body)](size_t offset, size_t length, httplib::DataSink& sink) {
        return sink.write(body->data() + offset, length);
      });
}

}  // namespace orbela::host
