/*
 * Clamps a wanted inner window size to the work area less the window frame, never below the
 * smaller of 200 and the wanted size, then centres the framed window without moving it left of or
 * above the work area.
 */
#include "host/screen_fit.h"

#include <algorithm>

namespace orbela::host {

namespace {
// A window smaller than this could not show the page's frame at all.
constexpr int kMinInner = 200;
}  // namespace

WindowRect fitWindow(int wantWidth, int wantHeight, const WindowRect& workArea, int frameWidth,
                     int frameHeight) {
  WindowRect r{0, 0, wantWidth, wantHeight};
  if (workArea.width <= 0 || workArea.height <= 0) return r;
  frameWidth = std::max(frameWidth, 0);
  frameHeight = std::max(frameHeight, 0);
  r.width = std::max(std::min(wantWidth, workArea.width - frameWidth), std::min(kMinInner, wantWidth));
  r.height = std::max(std::min(wantHeight, workArea.height - frameHeight), std::min(kMinInner, wantHeight));
  // Example: a work area of 1920x1040, a wanted size of 1200x800 and a frame of 16x39 keep the
  // 1200x800 size and give x=(1920-1200-16)/2=352 and y=(1040-800-39)/2=100.
  r.x = workArea.x + std::max(0, (workArea.width - r.width - frameWidth) / 2);
  r.y = workArea.y + std::max(0, (workArea.height - r.height - frameHeight) / 2);
  return r;
}

}  // namespace orbela::host
