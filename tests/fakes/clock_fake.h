#pragma once

// A scripted clock: clockSeconds() answers `now`; sleepMilliseconds advances it when
// `sleepAdvances` is set (so a loop can run on its own time) and is recorded either way.
namespace fake_clock {

struct State {
  double now = 1000.0;
  bool sleepAdvances = false;
  int sleeps = 0;
  int lastSleepMs = 0;
};

State& state();
void reset();
void set(double seconds);
void advance(double seconds);

}  // namespace fake_clock
