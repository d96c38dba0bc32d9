/*
 * Checks that fitWindow shrinks a wanted 1400x950 window to the work area minus its frame, and
 * centres it there.
 */
#include "host/screen_fit.h"

#include <gtest/gtest.h>

namespace orbela::host {
namespace {

TEST(ScreenFit, WindowNeverLargerThanTheWorkAreaAndCentred) {
  struct Case {
    const char* name;
    WindowRect work;
    int frameW, frameH;
    WindowRect want;  // x, y and the inner size
  };
  // Traced: 1920x1080 gives x=(1920-1400)/2=260 and y=(1080-950)/2=65. With a 10x37 frame in a
  // 1366x736 area at y 32, the inner size becomes 1356x699, which fills the area, so the window
  // sits at 0,32.
  const Case cases[] = {
      {"large screen: the full size, centred", {0, 0, 1920, 1080}, 0, 0, {260, 65, 1400, 950}},
      {"1280x800 screen: the whole screen", {0, 0, 1280, 800}, 0, 0, {0, 0, 1280, 800}},
      {"panel on top, frame around", {0, 32, 1366, 736}, 10, 37, {0, 32, 1356, 699}},
      {"width fits, height does not", {0, 0, 1600, 900}, 0, 0, {100, 0, 1400, 900}},
      {"second screen's work area to the right", {1920, 0, 1920, 1200}, 0, 0, {2180, 125, 1400, 950}},
      {"work area unknown: the wanted size", {0, 0, 0, 0}, 0, 0, {0, 0, 1400, 950}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowRect r = fitWindow(1400, 950, c.work, c.frameW, c.frameH);
    EXPECT_EQ(r.x, c.want.x);
    EXPECT_EQ(r.y, c.want.y);
    EXPECT_EQ(r.width, c.want.width);
    EXPECT_EQ(r.height, c.want.height);
  }
}

}  // namespace
}  // namespace orbela::host
