/*
 * Maps each Status code to an HTTP status and fills the Exchange's response. JSON bodies, whether
 * string or shared, go through setBody with kJsonType and a no-store header, error replies wrap
 * the message as {"error": ...}, text replies set the content directly, and empty replies clear
 * the body.
 */
#include "host/reply.h"

#include "host/compress.h"
#include "host/http_util.h"

namespace orbela::host {

int httpStatus(const Status& st) {
  switch (st.code()) {
    case Code::kOk: return 200;
    case Code::kBadInput: return 400;
    case Code::kNotFound: return 404;
    case Code::kConflict: return 409;
    case Code::kInternal: return 500;
    case Code::kForbidden: return 403;
  }
  // Reached only for a code value outside the listed enumerators, which then counts as a server
  // failure.
  return 500;
}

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
  // jsonString escapes the message, so quotes or backslashes in it still leave valid JSON.
  replyJson(ex, status, "{\"error\":" + jsonString(message) + "}");
}

void replyError(Exchange& ex, const Status& st) { replyError(ex, httpStatus(st), st.message()); }

void replyText(Exchange& ex, int status, std::string body) {
  ex.res.status = status;
  ex.res.set_content(std::move(body), kTextType);
}

void replyEmpty(Exchange& ex, int status) {
  ex.res.status = status;
  // Drops any body a handler set earlier, so only the status goes out.
  ex.res.body.clear();
}

}  // namespace orbela::host
