// The one place that turns results into HTTP replies.
#pragma once

#include <memory>
#include <string>

#include "host/router.h"

namespace orbela::host {

int httpStatus(const Status& st);

// JSON reply with the API headers (UTF-8 JSON, no-store).
void replyJson(Exchange& ex, int status, std::string body);
void replyJson(Exchange& ex, int status, std::shared_ptr<const std::string> body);
// {"error": message} with the status the failure maps to.
void replyError(Exchange& ex, const Status& st);
void replyError(Exchange& ex, int status, const std::string& message);
// Plain-text failure (the routes that answer in plain text).
void replyText(Exchange& ex, int status, std::string body);
// Status with an empty body.
void replyEmpty(Exchange& ex, int status);

}  // namespace orbela::host
