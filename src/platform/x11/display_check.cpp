/*
 * Reports whether an X display can be reached: DISPLAY must be set and non-empty, and a connection
 * to it must open; it is closed at once.
 */
#include "platform/display_check.h"

#include <X11/Xlib.h>

#include <cstdlib>

bool displayAvailable(std::string& reason) {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') {
    reason = "no DISPLAY is set";
    return false;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    reason = std::string("cannot open display \"") + name + "\"";
    return false;
  }
  XCloseDisplay(display);
  return true;
}
