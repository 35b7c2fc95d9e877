/*
 * Backs the clock functions with one static scripted state: tests set or advance now, and each
 * sleep is counted.
 */
#include "clock_fake.h"

#include "core/clock.h"

namespace fake_clock {

State& state() {
  static State s;
  return s;
}
void reset() { state() = State{}; }
void set(double seconds) { state().now = seconds; }
void advance(double seconds) { state().now += seconds; }

}  // namespace fake_clock

double clockSeconds() { return fake_clock::state().now; }

void sleepMilliseconds(int ms) {
  auto& s = fake_clock::state();
  ++s.sleeps;
  s.lastSleepMs = ms;
  // A sleep moves the clock only when asked to, for example 16 ms adds 0.016 s.
  if (s.sleepAdvances) s.now += ms * 0.001;
}
