/*
 * Implements the window watch over fake_window_watch's counters, recording each call in the raylib
 * fake's call list. windowGone counts checks and answers true once they reach goneFromCheck; for
 * example, 3 gives false, false, true, true.
 */
#include "window_watch_fake.h"

#include "platform/window_watch.h"
#include "raylib_fake.h"

namespace fake_window_watch {

State& state() {
  static State s;
  return s;
}

void reset() { state() = State{}; }

}  // namespace fake_window_watch

namespace {
void record(const char* name) { fake_raylib::state().calls.push_back({name, {}, {}, {}}); }
}  // namespace

void watchWindow(void* windowHandle) {
  // Only the window the fake raylib opened may be watched.
  record(windowHandle == fake_raylib::kWindowHandle ? "watchWindow"
                                                    : "watchWindow (not the window)");
}

bool windowGone() {
  record("windowGone");
  fake_window_watch::State& s = fake_window_watch::state();
  ++s.checks;
  return s.goneFromCheck > 0 && s.checks >= s.goneFromCheck;
}

void stopWatchingWindow() { record("stopWatchingWindow"); }
