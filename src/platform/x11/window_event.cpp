/*
 * Decides from one X event whether the watched window was destroyed.
 */
#include "platform/x11/window_event.h"

bool eventEndsWindow(const XEvent& event, Window window) {
  return event.type == DestroyNotify && event.xdestroywindow.window == window;
}
