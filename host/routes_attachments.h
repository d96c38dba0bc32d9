// The attachment routes: upload, listing, collection, deletion and serving.
#pragma once

#include <string>
#include <string_view>

#include "host/router.h"

namespace orbela::host {

void serveAttUpload(Exchange& ex);
void serveAttList(Exchange& ex);
void serveAttGc(Exchange& ex);
void serveAttDelete(Exchange& ex);
void serveAttFile(Exchange& ex);

// Content type of a served attachment, from its lower-cased extension.
std::string attContentType(std::string_view name);

}  // namespace orbela::host
