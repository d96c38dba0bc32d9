#include "store/json_check.h"

#include <simdjson.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace orbela::store {

namespace {

// A padded copy buffer kept between checks: a fresh buffer of tens of
// megabytes per check would cost about as much in page faults as the check.
class PaddedBuffer {
 public:
  const char* copyOf(std::string_view bytes) {
    size_t need = bytes.size() + simdjson::SIMDJSON_PADDING;
    if (need > capacity_ || capacity_ > 4 * need + kKeepAlways) {
      data_ = std::make_unique<char[]>(need);
      capacity_ = need;
    }
    std::memcpy(data_.get(), bytes.data(), bytes.size());
    std::memset(data_.get() + bytes.size(), 0, simdjson::SIMDJSON_PADDING);
    return data_.get();
  }

 private:
  // Small buffers are never given back; large ones when far too large.
  static constexpr size_t kKeepAlways = 1 << 20;
  std::unique_ptr<char[]> data_;
  size_t capacity_ = 0;
};

}  // namespace

bool isOneJsonValue(std::string_view bytes) {
  // One parser and buffer for the process: documents are checked under the
  // store lock anyway, and per-thread copies would each hold a document's size.
  static std::mutex mutex;
  static simdjson::dom::parser parser;
  static PaddedBuffer buffer;
  std::lock_guard guard(mutex);
  const char* padded = buffer.copyOf(bytes);
  // The DOM parser validates every value, and rejects trailing content.
  simdjson::dom::element root;
  return parser.parse(padded, bytes.size(), false).get(root) == simdjson::SUCCESS;
}

}  // namespace orbela::store
