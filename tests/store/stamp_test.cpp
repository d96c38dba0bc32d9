/*
 * Checks that formatStamp writes a millisecond time point as UTC text with three fraction digits,
 * across a leap day and just before 1970.
 */
#include "store/stamp.h"

#include <gtest/gtest.h>

namespace orbela::store {
namespace {

TEST(StampTest, FormatsUtcWithMilliseconds) {
  using namespace std::chrono;
  struct Case {
    sys_time<milliseconds> when;
    const char* text;
  };
  const Case cases[] = {
      {sys_days{2025y / 3 / 7} + 9h + 15min + 2s + 481ms, "2025-03-07T09:15:02.481Z"},
      {sys_days{2024y / 2 / 29} + 23h + 59min + 59s + 999ms, "2024-02-29T23:59:59.999Z"},
      {sys_days{1970y / 1 / 1} - 1ms, "1969-12-31T23:59:59.999Z"},
  };
  // One millisecond before 1970 is a negative count, yet the date still falls on the day before:
  // 1969-12-31T23:59:59.999Z.
  for (const Case& c : cases) EXPECT_EQ(formatStamp(c.when), c.text);
  // Sub-millisecond parts are cut, never rounded up into the next second.
  EXPECT_EQ(formatStamp(sys_days{2025y / 1 / 1} + 999999us), "2025-01-01T00:00:00.999Z");
}

}  // namespace
}  // namespace orbela::store
