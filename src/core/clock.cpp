/*
 * Reads the monotonic clock as fractional seconds and sleeps for whole milliseconds.
 */
#include "core/clock.h"

#include <ctime>

double clockSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void sleepMilliseconds(int ms) {
  if (ms <= 0) return;
  // For example, 1500 ms becomes 1 second and 500000000 nanoseconds.
  timespec ts{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0) {
    // Interrupted by a signal: sleep the rest.
  }
}
