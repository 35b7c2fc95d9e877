#pragma once

#include <X11/Xlib.h>

#include <deque>

// A stand-in for the few Xlib calls of the X11 window watch: a connection that always opens,
// a window that exists or not, and the events the display server has sent so far, which
// XPending counts and XNextEvent hands out in order.
namespace fake_xlib {

struct State {
  bool windowExists = true;  // XGetWindowAttributes answers for it
  std::deque<XEvent> arrived;
  int opened = 0;
  int closed = 0;
};

State& state();
void reset();

}  // namespace fake_xlib
