/*
 * Checks that the clock reads positive seconds and that a 5 ms sleep advances it by at least
 * 0.005.
 */
#include "core/clock.h"

#include <gtest/gtest.h>

TEST(Clock, IsMonotonicAndSleepWaitsAtLeastTheTime) {
  const double before = clockSeconds();
  EXPECT_GT(before, 0.0);
  sleepMilliseconds(5);
  const double after = clockSeconds();
  EXPECT_GE(after - before, 0.005);
}
