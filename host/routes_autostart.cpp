#include "host/routes_autostart.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "host/autostart.h"
#include "host/reply.h"
#include "store/layout.h"

namespace orbela::host {
using Json = nlohmann::ordered_json;

namespace {

// The wanted state from a body like {"on":true}; an absent (or null) `on` is
// off. Nothing when the body is not a JSON object or `on` is not a boolean.
std::optional<bool> wantedState(const std::string& body) {
  Json j = Json::parse(body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  auto on = j.find("on");
  if (on == j.end() || on->is_null()) return false;
  if (!on->is_boolean()) return std::nullopt;
  return on->get<bool>();
}

void replyState(Exchange& ex) {
  Json j = {{"ok", true}, {"supported", true}, {"enabled", autoStartEnabled(ex.store())}};
  replyJson(ex, 200, j.dump());
}

void switchAutoStart(Exchange& ex) {
  std::string body;
  bool cut = false;
  std::optional<bool> on;
  if (ex.readBody(store::layout::kMaxAutoStartBody, &body, &cut) && !cut) on = wantedState(body);
  if (!on) {
    replyError(ex, 400, "bad request");
    return;
  }
  if (Status st = setAutoStartEnabled(ex.store(), *on); !st) {
    replyError(ex, 500, st.message());
    return;
  }
  replyState(ex);
}

}  // namespace

void serveAutoStart(Exchange& ex) {
  if (ex.req.method == "POST") {
    switchAutoStart(ex);
  } else {
    replyState(ex);
  }
}

}  // namespace orbela::host
