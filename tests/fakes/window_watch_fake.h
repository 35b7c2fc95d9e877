#pragma once

// A scripted stand-in for the window watch. Its calls go into the raylib fake's call list
// ("watchWindow", "windowGone", "stopWatchingWindow"), so tests see them in order with the
// window's own calls.
namespace fake_window_watch {

struct State {
  int goneFromCheck = 0;  // windowGone answers true from this call on (1 for the first); 0 never
  int checks = 0;
};

State& state();
void reset();

}  // namespace fake_window_watch
