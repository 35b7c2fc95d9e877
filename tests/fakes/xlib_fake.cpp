#include "xlib_fake.h"

namespace fake_xlib {

State& state() {
  static State s;
  return s;
}
void reset() { state() = State{}; }

}  // namespace fake_xlib

using fake_xlib::state;

namespace {
// Any address serves as the connection: the watch only hands it back.
char connection;
}  // namespace

Display* XOpenDisplay(const char* /*name*/) {
  ++state().opened;
  return reinterpret_cast<Display*>(&connection);
}
int XCloseDisplay(Display* /*display*/) {
  ++state().closed;
  return 0;
}
int XSync(Display* /*display*/, Bool /*discard*/) { return 1; }
XErrorHandler XSetErrorHandler(XErrorHandler /*handler*/) { return nullptr; }
int XSelectInput(Display* /*display*/, Window /*window*/, long /*mask*/) { return 1; }
Status XGetWindowAttributes(Display* /*display*/, Window /*window*/,
                            XWindowAttributes* attributes) {
  *attributes = XWindowAttributes{};
  return state().windowExists ? 1 : 0;
}
int XPending(Display* /*display*/) { return static_cast<int>(state().arrived.size()); }
int XNextEvent(Display* /*display*/, XEvent* event) {
  // Xlib would block here for the next event; the watch asks only after XPending said so.
  *event = state().arrived.front();
  state().arrived.pop_front();
  return 0;
}
