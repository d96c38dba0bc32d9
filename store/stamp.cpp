/*
 * Formats an instant as UTC text with <chrono> calendar types: floor to milliseconds, split off
 * the day for the date, and read the rest as the time of day.
 */
#include "store/stamp.h"

#include <cstdio>

namespace orbela::store {

std::string formatStamp(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  // floor, not truncation, so instants before 1970 keep a valid clock time.
  const auto ms = floor<milliseconds>(when);
  const auto day = floor<days>(ms);
  const year_month_day date{day};
  // Flooring keeps this remainder within one day; for 1 ms before 1970 the date is 1969-12-31 and
  // the time 23:59:59.999.
  const hh_mm_ss time{ms - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ",
                static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()),
                static_cast<int>(time.subseconds().count()));
  return text;
}

}  // namespace orbela::store
