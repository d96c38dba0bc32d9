// Exact texts of JSON members and records, read with simdjson On-Demand.
// Callers validate first where it matters: On-Demand does not check the
// values it skips, it only finds where they start and end.
#pragma once

#include <simdjson.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orbela::store {

// Members of an object by unescaped name, each value as its exact text; a
// repeated name keeps its last value, as JSON.parse does. Ordered by name.
using RawMembers = std::map<std::string, std::string_view, std::less<>>;

// One element of a list: its exact text, and its `id` when that is a
// non-empty string (empty otherwise, so it is never matched).
struct RawRecord {
  std::string_view text;
  std::string id;
};

// Makes room after the text for simdjson's reads past the end; a no-op
// when the capacity is already there.
void padForParsing(std::string& text);

// Both readers need SIMDJSON_PADDING readable bytes after `text`, which
// holds for any slice of a padded buffer.
simdjson::error_code readRawMembers(simdjson::ondemand::parser& parser, std::string_view text,
                                    RawMembers* members);
simdjson::error_code readRawRecords(simdjson::ondemand::parser& parser, std::string_view text,
                                    std::vector<RawRecord>* records);

// The element the value stands on, consumed.
simdjson::error_code readRawRecord(simdjson::ondemand::value value, RawRecord* record);

// Exact text of any value, consumed, without the blanks that follow it.
simdjson::error_code readRawValue(simdjson::ondemand::value value, std::string_view* text);

// Appends `text` as a JSON string literal.
void appendJsonString(std::string* out, std::string_view text);

}  // namespace orbela::store
