#include "store/json_check.h"

#include <simdjson.h>

#include <cstdint>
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

// A plain reading of the JSON grammar, for the texts simdjson refuses although
// they are JSON: integers beyond 64 bits and escapes of lone surrogates (both
// written by JSON.stringify, and both read by JSON.parse). Slower than simdjson,
// so it only sees what simdjson refused.
class GrammarCheck {
 public:
  GrammarCheck(std::string_view text, size_t maxDepth)
      : p_(reinterpret_cast<const unsigned char*>(text.data())), end_(p_ + text.size()),
        maxDepth_(maxDepth) {}

  bool wholeText() {
    blanks();
    if (!value(0)) return false;
    blanks();
    return p_ == end_;
  }

 private:
  void blanks() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
  }
  bool take(char c) {
    if (p_ < end_ && *p_ == static_cast<unsigned char>(c)) {
      ++p_;
      return true;
    }
    return false;
  }
  bool word(std::string_view w) {
    if (static_cast<size_t>(end_ - p_) < w.size() || std::memcmp(p_, w.data(), w.size()) != 0) {
      return false;
    }
    p_ += w.size();
    return true;
  }
  bool digits() {
    const unsigned char* start = p_;
    while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    return p_ > start;
  }

  bool value(size_t depth) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{': return object(depth + 1);
      case '[': return array(depth + 1);
      case '"': return string();
      case 't': return word("true");
      case 'f': return word("false");
      case 'n': return word("null");
      default: return number();
    }
  }

  bool object(size_t depth) {
    if (depth > maxDepth_) return false;
    ++p_;
    blanks();
    if (take('}')) return true;
    for (;;) {
      blanks();
      if (p_ == end_ || *p_ != '"' || !string()) return false;
      blanks();
      if (!take(':')) return false;
      blanks();
      if (!value(depth)) return false;
      blanks();
      if (take('}')) return true;
      if (!take(',')) return false;
    }
  }

  bool array(size_t depth) {
    if (depth > maxDepth_) return false;
    ++p_;
    blanks();
    if (take(']')) return true;
    for (;;) {
      blanks();
      if (!value(depth)) return false;
      blanks();
      if (take(']')) return true;
      if (!take(',')) return false;
    }
  }

  bool number() {
    take('-');
    if (take('0')) {
      // no leading zeros
    } else if (p_ == end_ || *p_ < '1' || *p_ > '9' || !digits()) {
      return false;
    }
    if (take('.') && !digits()) return false;
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (!take('+')) take('-');
      if (!digits()) return false;
    }
    return true;
  }

  static bool isHex(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  }

  bool string() {
    ++p_;  // the opening quote
    while (p_ < end_) {
      const unsigned char c = *p_;
      if (c == '"') {
        ++p_;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        if (++p_ == end_) return false;
        const unsigned char e = *p_++;
        if (e == 'u') {
          // Any four hex digits: a lone surrogate is a valid escape.
          if (end_ - p_ < 4 || !isHex(p_[0]) || !isHex(p_[1]) || !isHex(p_[2]) || !isHex(p_[3])) {
            return false;
          }
          p_ += 4;
        } else if (!std::strchr("\"\\/bfnrt", e) || e == 0) {
          return false;
        }
        continue;
      }
      if (c < 0x80) {
        ++p_;
        continue;
      }
      if (!utf8Sequence()) return false;
    }
    return false;
  }

  // One multi-byte UTF-8 character: no overlong forms, no encoded surrogates,
  // nothing beyond U+10FFFF.
  bool utf8Sequence() {
    const unsigned char c = *p_;
    size_t n;
    uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
      n = 1, cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2, cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3, cp = c & 0x07;
    } else {
      return false;
    }
    if (static_cast<size_t>(end_ - p_) <= n) return false;
    for (size_t i = 1; i <= n; ++i) {
      if ((p_[i] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p_[i] & 0x3F);
    }
    if ((n == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (n == 3 && (cp < 0x10000 || cp > 0x10FFFF))) {
      return false;
    }
    p_ += n + 1;
    return true;
  }

  const unsigned char* p_;
  const unsigned char* end_;
  size_t maxDepth_;
};

}  // namespace

bool isOneJsonValue(std::string_view bytes) {
  static_assert(kMaxJsonDepth == simdjson::DEFAULT_MAX_DEPTH,
                "simdjson's own limit is the one the plain reading applies");
  {
    // One parser and buffer for the process: documents are checked under the
    // store lock anyway, and per-thread copies would each hold a document's size.
    static std::mutex mutex;
    static simdjson::dom::parser parser;
    static PaddedBuffer buffer;
    std::lock_guard guard(mutex);
    const char* padded = buffer.copyOf(bytes);
    // The DOM parser validates every value, and rejects trailing content.
    simdjson::dom::element root;
    if (parser.parse(padded, bytes.size(), false).get(root) == simdjson::SUCCESS) return true;
  }
  return GrammarCheck(bytes, kMaxJsonDepth).wholeText();
}

}  // namespace orbela::store
