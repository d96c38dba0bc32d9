// Xlib kept apart: its macros collide with the test and HTTP headers.
#include "tests/window/x11_client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

namespace orbela::testing::x11 {
namespace {

Window findWindow(Display* d, Window w, const std::string& title) {
  char* name = nullptr;
  XTextProperty prop;
  Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
  if (XGetTextProperty(d, w, &prop, netName) && prop.value) {
    std::string n(reinterpret_cast<char*>(prop.value), prop.nitems);
    XFree(prop.value);
    if (n == title) return w;
  } else if (XFetchName(d, w, &name) && name) {
    std::string n(name);
    XFree(name);
    if (n == title) return w;
  }
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) found = findWindow(d, children[i], title);
  if (children) XFree(children);
  return found;
}

// Asks the window to close the way a window manager's close button does.
void requestCloseImpl(Display* d, Window w) {
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = w;
  ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &ev);
  XFlush(d);
}

}  // namespace

// Xlib's own handler ends the process on an error (a window gone between two
// calls), which would leave the virtual X server and the program running.
static int ignoreXError(Display*, XErrorEvent*) { return 0; }

void* open(const std::string& display) {
  XSetErrorHandler(ignoreXError);
  return XOpenDisplay(display.c_str());
}
void close(void* d) { XCloseDisplay(static_cast<Display*>(d)); }

unsigned long findByTitle(void* d, const std::string& title) {
  auto* dpy = static_cast<Display*>(d);
  return findWindow(dpy, DefaultRootWindow(dpy), title);
}

std::pair<int, int> size(void* d, unsigned long w) {
  XWindowAttributes attrs;
  XGetWindowAttributes(static_cast<Display*>(d), w, &attrs);
  return {attrs.width, attrs.height};
}

std::pair<int, int> position(void* d, unsigned long w) {
  auto* dpy = static_cast<Display*>(d);
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
  return {x, y};
}

std::pair<int, int> screenSize(void* d) {
  auto* dpy = static_cast<Display*>(d);
  return {DisplayWidth(dpy, DefaultScreen(dpy)), DisplayHeight(dpy, DefaultScreen(dpy))};
}

void requestClose(void* d, unsigned long w) { requestCloseImpl(static_cast<Display*>(d), w); }

}  // namespace orbela::testing::x11
