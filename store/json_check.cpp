#include "store/json_check.h"

#include <simdjson.h>

namespace orbela::store {

bool isOneJsonValue(std::string_view bytes) {
  // The DOM parser validates every value, and rejects trailing content.
  thread_local simdjson::dom::parser parser;
  simdjson::padded_string padded(bytes);
  simdjson::dom::element root;
  return parser.parse(padded).get(root) == simdjson::SUCCESS;
}

}  // namespace orbela::store
