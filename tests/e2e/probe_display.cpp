/*
 * Tests X display reachability by opening a connection, then closing it.
 */
#include "probe_display.h"

#include <X11/Xlib.h>

bool DisplayReachable() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XCloseDisplay(display);
  return true;
}
