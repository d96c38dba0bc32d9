#include "host/routes_data.h"

#include "host/reply.h"
#include "host/compress.h"
#include "host/http_util.h"
#include "store/layout.h"

namespace orbela::host {

void serveLoad(Exchange& ex) {
  std::string bytes = ex.store().load();
  if (bytes.empty()) {
    ex.res.set_header("Content-Type", kJsonType);
    ex.res.set_header("Cache-Control", "no-store");
    replyEmpty(ex, 204);
    return;
  }
  replyJson(ex, 200, std::move(bytes));
}

void serveSave(Exchange& ex) {
  std::string body;
  if (!ex.readBody(store::layout::kMaxDocumentBody, &body)) {
    replyText(ex, 400, "cannot read request body");
    return;
  }
  // A cut body fails the JSON check like any other malformed one.
  std::string revision;
  Status st = ex.store().save(body, &revision);
  if (!st) {
    replyText(ex, 400, st.message());
    return;
  }
  ex.res.set_header(kRevisionHeader, revision);
  replyEmpty(ex, 200);
}

}  // namespace orbela::host
