#include "host/reply.h"

#include "host/compress.h"
#include "host/http_util.h"

namespace orbela::host {

void replyJson(Exchange& ex, int status, std::string body) {
  ex.res.status = status;
  ex.res.set_header("Cache-Control", "no-store");
  setBody(ex, std::move(body), kJsonType);
}

void replyJson(Exchange& ex, int status, std::shared_ptr<const std::string> body) {
  ex.res.status = status;
  ex.res.set_header("Cache-Control", "no-store");
  setBody(ex, std::move(body), kJsonType);
}

void replyError(Exchange& ex, int status, const std::string& message) {
  replyJson(ex, status, "{\"error\":" + jsonString(message) + "}");
}

void replyText(Exchange& ex, int status, std::string body) {
  ex.res.status = status;
  ex.res.set_content(std::move(body), kTextType);
}

void replyEmpty(Exchange& ex, int status) {
  ex.res.status = status;
  ex.res.body.clear();
}

}  // namespace orbela::host
