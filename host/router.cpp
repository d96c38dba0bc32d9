#include "host/router.h"

#include <algorithm>
#include <cstdlib>

#include "host/http_util.h"
#include "host/reply.h"
#include "host/request_guard.h"
#include "host/routes_system.h"
#include "store/layout.h"

namespace orbela::host {

bool Exchange::readBody(size_t limit, std::string* out, bool* cut) {
  out->clear();
  if (cut) *cut = false;
  if (!reader) {
    // Methods without a content reader were refused a body before routing.
    return true;
  }
  // Sized once from the announced length (never past the limit), with room
  // for the JSON parser's read-ahead, so the body is not copied as it grows.
  const uint64_t announced =
      std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10);
  out->reserve(static_cast<size_t>(std::min<uint64_t>(announced, limit)) +
               store::layout::kReadPadding);
  bool over = false;
  bool ok = readRaw([&](const char* data, size_t len) {
    size_t room = limit - out->size();
    if (len > room) {
      out->append(data, room);
      over = true;
      return false;  // stop reading: the rest is never taken in
    }
    out->append(data, len);
    return true;
  });
  if (over) {
    if (cut) *cut = true;
    // The unread rest makes the connection unusable for another request.
    res.set_header("Connection", "close");
    return true;
  }
  return ok;
}

bool Exchange::readRaw(const httplib::ContentReceiver& receiver) {
  if (!reader) return true;
  bodyRead = true;
  // The library picks its own form parser by the Content-Type at read time;
  // hidden for the read, the bytes come to us unparsed.
  auto& headers = const_cast<httplib::Headers&>(req.headers);
  auto type = headers.find("Content-Type");
  if (type == headers.end()) return (*reader)(receiver);
  std::string value = type->second;
  headers.erase(type);
  bool ok = (*reader)(receiver);
  headers.emplace("Content-Type", std::move(value));
  return ok;
}

const Route* findRoute(std::string_view path) {
  for (const Route& r : routeTable()) {
    if (r.prefix ? path.substr(0, r.path.size()) == r.path : path == r.path) return &r;
  }
  return nullptr;
}

namespace {
bool methodAllowed(Methods m, const std::string& method) {
  switch (m) {
    case Methods::kAny: return true;
    case Methods::kPostOnly: return method == "POST";
    case Methods::kGetPost: return method == "GET" || method == "POST";
  }
  return false;
}

bool bodyTypeAllowed(Body body, const httplib::Request& req) {
  if (req.method != "POST") return true;
  std::string type = req.get_header_value("Content-Type");
  switch (body) {
    case Body::kAny: return true;
    case Body::kJson: return isJsonType(type);
    case Body::kJsonOrForm: return isJsonType(type) || startsWith(trim(type), "multipart/form-data");
  }
  return false;
}
}  // namespace

void dispatch(Exchange& ex) {
  const Route* route = findRoute(ex.req.path);
  if (!route) {
    servePage(ex);
  } else if (!methodAllowed(route->methods, ex.req.method)) {
    replyEmpty(ex, 405);
  } else if (!bodyTypeAllowed(route->body, ex.req)) {
    replyError(ex, 415, "unsupported content type");
  } else {
    route->handler(ex);
  }
  // A body left unread would be taken for the next request on this
  // connection: end the connection instead.
  if (ex.reader && !ex.bodyRead) ex.res.set_header("Connection", "close");
}

}  // namespace orbela::host
