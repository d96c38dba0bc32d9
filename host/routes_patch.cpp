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
  if (Status status = ex.store().patch(patch, &result, &proof); !status) {
    // Only "no data" is a 404, which sends the web client to a whole save;
    // a change of account secrets without proof is a 403; every other
    // failure, a failed write included, is a 400.
    int code = status.code() == Code::kNotFound ? 404 : status.code() == Code::kForbidden ? 403 : 400;
    replyError(ex, code, status.message());
    return;
  }
  ex.res.set_header(kRevisionHeader, result.revision);
  ex.res.set_header(kReplacedRevisionHeader, result.replacedRevision);
  replyJson(ex, 200, std::move(result.merged));
}

}  // namespace orbela::host
