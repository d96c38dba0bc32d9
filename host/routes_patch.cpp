#include "host/routes_patch.h"

#include "host/auth.h"
#include "host/http_util.h"
#include "host/reply.h"
#include "store/layout.h"
#include "store/patch.h"

namespace orbela::host {

void servePatch(Exchange& ex) {
  std::string body;
  // A broken upload is as bad as a malformed body; a cut one fails the parse.
  if (!ex.readBody(store::layout::kMaxDocumentBody, &body)) body.clear();
  store::Patch patch;
  if (Status parsed = store::parsePatch(body, &patch); !parsed) {
    replyError(ex, 400, parsed.message());
    return;
  }
  store::Store::PatchResult result;
  store::AccountProof proof = presentedProof(ex.req);
  const std::string since = ex.req.get_header_value(kSinceRevisionHeader);
  if (Status status = ex.store().patch(patch, &result, ex.req.get_header_value(kIfRevisionHeader),
                                       &proof, since);
      !status) {
    // "no data" is a 404, which sends the web client to a whole save; a failed
    // write is the host's own failure (500), a stale If-Revision a 409, a change
    // of account secrets without proof a 403.
    replyError(ex, status);
    return;
  }
  ex.res.set_header(kRevisionHeader, result.revision);
  ex.res.set_header(kReplacedRevisionHeader, result.replacedRevision);
  // Only a client that asked learns of the form; others get the document as always.
  if (!since.empty()) ex.res.set_header(kReplyFormHeader, result.delta ? "delta" : "whole");
  replyJson(ex, 200, result.delta ? std::move(result.delta) : std::move(result.merged));
}

}  // namespace orbela::host
