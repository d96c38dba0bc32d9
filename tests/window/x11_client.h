// A few X11 calls for the window test, behind plain types.
#pragma once

#include <string>
#include <utility>

namespace orbela::testing::x11 {

void* open(const std::string& display);
void close(void* display);
// The top-level window whose title is `title`, or 0.
unsigned long findByTitle(void* display, const std::string& title);
std::pair<int, int> size(void* display, unsigned long window);
// The window's top-left corner on the screen.
std::pair<int, int> position(void* display, unsigned long window);
// The screen's size.
std::pair<int, int> screenSize(void* display);
// Sends WM_DELETE_WINDOW, as a window manager's close button does.
void requestClose(void* display, unsigned long window);

}  // namespace orbela::testing::x11
