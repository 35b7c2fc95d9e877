// The window watch's decision, fed the events a window manager and other programs bring to a
// window's structure: only the watched window's destruction ends the game.
#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) would break its headers.
#include "platform/x11/window_event.h"

namespace {

constexpr Window kWatched = 0x1a00007;
constexpr Window kOther = 0x1a00009;

// An event of `type` delivered on the watched window, about `window` (the watched one or,
// for a destruction, another).
XEvent structureEvent(int type, Window window) {
  XEvent e{};
  e.type = type;
  e.xany.window = kWatched;
  switch (type) {
    case DestroyNotify:
      e.xdestroywindow.window = window;
      break;
    case UnmapNotify:
      e.xunmap.window = window;
      break;
    case MapNotify:
      e.xmap.window = window;
      break;
    case ReparentNotify:
      e.xreparent.window = window;
      break;
    case ConfigureNotify:
      e.xconfigure.window = window;
      break;
    case GravityNotify:
      e.xgravity.window = window;
      break;
    case CirculateNotify:
      e.xcirculate.window = window;
      break;
    default:
      break;
  }
  return e;
}

TEST(WindowEvent, OnlyTheWatchedWindowsDestructionEndsTheGame) {
  struct Case {
    const char* what;
    XEvent event;
    bool ends;
  };
  const Case cases[] = {
      // Minimizing unmaps the window and restoring maps it again; a reparenting window
      // manager also moves it into its frame.
      {"minimized (unmapped)", structureEvent(UnmapNotify, kWatched), false},
      {"restored (mapped)", structureEvent(MapNotify, kWatched), false},
      {"put into a window manager's frame", structureEvent(ReparentNotify, kWatched), false},
      {"moved or resized", structureEvent(ConfigureNotify, kWatched), false},
      {"moved with its parent", structureEvent(GravityNotify, kWatched), false},
      {"raised", structureEvent(CirculateNotify, kWatched), false},
      {"another window destroyed", structureEvent(DestroyNotify, kOther), false},
      {"destroyed", structureEvent(DestroyNotify, kWatched), true},
  };
  for (const Case& c : cases) EXPECT_EQ(eventEndsWindow(c.event, kWatched), c.ends) << c.what;
}

}  // namespace
