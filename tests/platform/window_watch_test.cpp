// The X11 window watch over a fake Xlib: each frame it reads every event that has arrived, so
// a destruction queued behind a burst of others is seen on the next frame.
#include <gtest/gtest.h>

#include <cstdint>

// After gtest: Xlib's macros (None, Bool) would break its headers.
#include "platform/window_watch.h"
#include "xlib_fake.h"

namespace {

constexpr Window kWatched = 0x1a00007;

XEvent eventOn(int type) {
  XEvent e{};
  e.type = type;
  e.xany.window = kWatched;
  if (type == DestroyNotify) e.xdestroywindow.window = kWatched;
  return e;
}

TEST(WindowWatch, OneFrameReadsEverythingThatArrived) {
  struct Case {
    const char* what;
    bool existedAtStart;
    int resizes;  // ConfigureNotify events before the destruction, if any
    bool destroyed;
    bool gone;  // after one frame
  };
  const Case cases[] = {
      {"resized many times, then destroyed", true, 200, true, true},
      {"resized many times", true, 200, false, false},
      {"destroyed before the watch began", false, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake_xlib::reset();
    fake_xlib::state().windowExists = c.existedAtStart;
    watchWindow(reinterpret_cast<void*>(static_cast<std::uintptr_t>(kWatched)));
    for (int i = 0; i < c.resizes; ++i)
      fake_xlib::state().arrived.push_back(eventOn(ConfigureNotify));
    if (c.destroyed) fake_xlib::state().arrived.push_back(eventOn(DestroyNotify));
    EXPECT_EQ(windowGone(), c.gone);
    EXPECT_TRUE(fake_xlib::state().arrived.empty());
    stopWatchingWindow();
    EXPECT_EQ(fake_xlib::state().closed, fake_xlib::state().opened);
  }
}

}  // namespace
