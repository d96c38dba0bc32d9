// Where the desktop window goes: its wanted inner size, never larger than the
// screen's work area (the screen less panels and docks), centred on it.
#pragma once

namespace orbela::host {

struct WindowRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const WindowRect&) const = default;
};

// The inner area for a wanted inner size on `workArea`, where the window manager
// adds `frameWidth` x `frameHeight` of decoration around it; x and y place the
// decorated window's top-left corner so that it is centred on the work area. An
// empty work area (not known) leaves the wanted size, centred on nothing.
WindowRect fitWindow(int wantWidth, int wantHeight, const WindowRect& workArea, int frameWidth,
                     int frameHeight);

}  // namespace orbela::host
