/*
 * Returns a window's size as "W x H", read with XGetGeometry over a display connection it opens
 * and closes itself. While it asks, an X error such as a vanished window is ignored, and the
 * outputs keep their placeholder values.
 */
#include "window_size_query.h"

#include <X11/Xlib.h>

#include <cstdint>

namespace {

// Returning 0 makes Xlib ignore the error instead of running its default handler, which ends the
// program.
int ignoreError(Display* /*display*/, XErrorEvent* /*error*/) { return 0; }

}  // namespace

std::string windowSizeNow(void* windowHandle) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return "unknown";
  // The window may be gone: its error must not end the program.
  const XErrorHandler previous = XSetErrorHandler(ignoreError);
  Window root = 1;
  int x = 7;
  int y = 7;
  unsigned int width = 0xdead;
  unsigned int height = 0xbeef;
  unsigned int border = 7;
  unsigned int depth = 7;
  XGetGeometry(display, static_cast<Window>(reinterpret_cast<std::uintptr_t>(windowHandle)), &root,
               &x, &y, &width, &height, &border, &depth);
  // XSync waits for the reply and any error, so both arrive while ignoreError is still installed.
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  return std::to_string(width) + " x " + std::to_string(height);
}
