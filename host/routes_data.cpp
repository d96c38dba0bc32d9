#include "host/routes_data.h"

#include "host/auth.h"
#include "host/reply.h"
#include "host/compress.h"
#include "host/http_util.h"
#include "store/backup.h"
#include "store/json_check.h"
#include "store/layout.h"

namespace orbela::host {

void serveLoad(Exchange& ex) {
  std::string revision;
  std::string bytes = ex.store().load(&revision);
  if (!revision.empty()) ex.res.set_header(kRevisionHeader, revision);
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
  // A cut body fails the JSON check like any other malformed one. A whole save
  // replaces all of the company's data, so only a data document may do it.
  if (!store::isOrbelaDocument(body)) {
    bool json = body.size() >= store::layout::kMinDocumentBytes && store::isOneJsonValue(body);
    replyText(ex, 400, json ? "not a orbela document" : "invalid json");
    return;
  }
  std::string revision;
  store::AccountProof proof = presentedProof(ex.req);
  Status st = ex.store().save(body, &revision, ex.req.get_header_value(kIfRevisionHeader), &proof);
  if (!st) {
    // A failure of the host's own (the disk) is a 500, which a client may try
    // again; what the body itself caused stays a 400, missing proof a 403.
    replyText(ex, st.code() == Code::kBadInput ? 400 : httpStatus(st), st.message());
    return;
  }
  ex.res.set_header(kRevisionHeader, revision);
  replyEmpty(ex, 200);
}

}  // namespace orbela::host
