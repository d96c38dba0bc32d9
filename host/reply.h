// The one place that turns results into HTTP replies.
#pragma once

#include <memory>
#include <string>

#include "host/router.h"

namespace orbela::host {

// JSON reply with the API headers (UTF-8 JSON, no-store).
void replyJson(Exchange& ex, int status, std::string body);
void replyJson(Exchange& ex, int status, std::shared_ptr<const std::string> body);
// {"error": message} with the route's status for that failure: routes differ in
// which failures are the client's (a failed write of a patch answers 400), so each
// route names its status rather than deriving it from the failure's code.
void replyError(Exchange& ex, int status, const std::string& message);
// Plain-text failure (the routes that answer in plain text).
void replyText(Exchange& ex, int status, std::string body);
// Status with an empty body.
void replyEmpty(Exchange& ex, int status);

}  // namespace orbela::host
