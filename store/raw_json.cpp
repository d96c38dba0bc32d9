/*
 * Readers that return exact slices of JSON text rather than copies, built on simdjson On-Demand,
 * plus a writer for JSON string literals. readRawMembers and readRawRecords run a parse over a
 * whole text and hand each value to readRawValue or readRawRecord, which take the value's span and
 * consume it. Every returned view points into the buffer given to the parser, so it is valid only
 * while that buffer stays unchanged. Both whole-text readers also refuse anything after the first
 * value.
 */
#include "store/raw_json.h"

#include <cstdio>

namespace orbela::store {

namespace od = simdjson::ondemand;
using simdjson::error_code;
using simdjson::SUCCESS;

namespace {

// simdjson's raw spans can run on over the whitespace after a value; only the four JSON blank
// characters are dropped, so "[1] \n" becomes "[1]".
std::string_view trimTrailingBlanks(std::string_view text) {
  while (!text.empty()) {
    const char last = text.back();
    if (last != ' ' && last != '\t' && last != '\n' && last != '\r') break;
    text.remove_suffix(1);
  }
  return text;
}

// The capacity claims SIMDJSON_PADDING bytes past the text without checking them; the readers rely
// on the caller having made them readable.
simdjson::padded_string_view paddedView(std::string_view text) {
  return simdjson::padded_string_view(text.data(), text.size(),
                                      text.size() + simdjson::SIMDJSON_PADDING);
}

// A parser that never parsed has no buffers yet and crashes on empty text,
// so empty text is refused before it reaches the parser.
simdjson::error_code iterate(od::parser& parser, std::string_view text, od::document* doc) {
  if (text.empty()) return simdjson::EMPTY;
  return parser.iterate(paddedView(text)).get(*doc);
}

// A record's `id` when it is a non-empty string; the object is left at its start.
error_code readId(od::object& object, std::string* id) {
  id->clear();
  od::value value;
  // The search may scan the whole object, which is why the object is reset before the function
  // returns.
  error_code error = object.find_field_unordered("id").get(value);
  if (error == SUCCESS) {
    std::string_view text;
    // A non-string or badly escaped id is simply not usable.
    if (value.get_string().get(text) == SUCCESS) id->assign(text);
  } else if (error != simdjson::NO_SUCH_FIELD) {
    // A missing id leaves it empty; any other error, such as malformed JSON, fails the record.
    return error;
  }
  bool unused;
  // The reset puts the object back at its start so that readRawRecord can take raw_json of the
  // whole record; without it the span would begin after `id`.
  return object.reset().get(unused);
}

// On-Demand stops after the first value; anything after it is an error.
error_code checkAtEnd(od::document& doc) {
  const char* rest;
  const error_code error = doc.current_location().get(rest);
  // OUT_OF_BOUNDS means the iterator has passed the last byte; any other result, success included,
  // means a token remains.
  return error == simdjson::OUT_OF_BOUNDS ? SUCCESS : simdjson::TRAILING_CONTENT;
}

}  // namespace

void padForParsing(std::string& text) {
  const size_t wanted = text.size() + simdjson::SIMDJSON_PADDING;
  // A reallocation here moves the text, so views taken into it before this call no longer point
  // into it.
  if (text.capacity() < wanted) text.reserve(wanted);
}

error_code readRawValue(od::value value, std::string_view* text) {
  od::json_type type;
  // Peeking at the type does not consume the value, so it can still be read as an object, array or
  // scalar below.
  if (error_code error = value.type().get(type)) return error;
  std::string_view raw;
  error_code error = SUCCESS;
  if (type == od::json_type::object) {
    od::object object;
    error = value.get_object().get(object);
    if (!error) error = object.raw_json().get(raw);
  } else if (type == od::json_type::array) {
    od::array array;
    error = value.get_array().get(array);
    if (!error) error = array.raw_json().get(raw);
  } else {
    // For a scalar the token is the whole value, e.g. a string with its quotes and escapes exactly
    // as written.
    raw = value.raw_json_token();
  }
  if (error) return error;
  *text = trimTrailingBlanks(raw);
  return SUCCESS;
}

error_code readRawRecord(od::value value, RawRecord* record) {
  od::json_type type;
  if (error_code error = value.type().get(type)) return error;
  // Non-object elements keep their text with an empty id, so they are written back but never
  // matched by a set or delete.
  if (type != od::json_type::object) {
    record->id.clear();
    return readRawValue(value, &record->text);
  }
  od::object object;
  if (error_code error = value.get_object().get(object)) return error;
  if (error_code error = readId(object, &record->id)) return error;
  std::string_view raw;
  if (error_code error = object.raw_json().get(raw)) return error;
  record->text = trimTrailingBlanks(raw);
  return SUCCESS;
}

error_code readRawMembers(od::parser& parser, std::string_view text, RawMembers* members) {
  od::document doc;
  if (error_code error = iterate(parser, text, &doc)) return error;
  od::object object;
  if (error_code error = doc.get_object().get(object)) return error;
  for (auto field : object) {
    std::string_view name;
    if (error_code error = field.unescaped_key().get(name)) return error;
    od::value value;
    if (error_code error = field.value().get(value)) return error;
    std::string_view raw;
    if (error_code error = readRawValue(value, &raw)) return error;
    // A repeated name overwrites the earlier view, so the last occurrence wins.
    members->insert_or_assign(std::string(name), raw);
  }
  return checkAtEnd(doc);
}

error_code readRawRecords(od::parser& parser, std::string_view text,
                          std::vector<RawRecord>* records) {
  od::document doc;
  if (error_code error = iterate(parser, text, &doc)) return error;
  od::array array;
  if (error_code error = doc.get_array().get(array)) return error;
  for (auto element : array) {
    od::value value;
    if (error_code error = element.get(value)) return error;
    RawRecord record;
    if (error_code error = readRawRecord(value, &record)) return error;
    // Records are appended to what the vector already holds; it is not cleared first.
    records->push_back(std::move(record));
  }
  return checkAtEnd(doc);
}

void appendJsonString(std::string* out, std::string_view text) {
  out->push_back('"');
  for (const char c : text) {
    switch (c) {
      case '"': out->append("\\\""); break;
      case '\\': out->append("\\\\"); break;
      case '\b': out->append("\\b"); break;
      case '\f': out->append("\\f"); break;
      case '\n': out->append("\\n"); break;
      case '\r': out->append("\\r"); break;
      case '\t': out->append("\\t"); break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          out->append(escaped);
        } else {
          out->push_back(c);
        }
    }
  }
  out->push_back('"');
}

}  // namespace orbela::store
