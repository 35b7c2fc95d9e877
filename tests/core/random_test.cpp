/*
 * Checks the seeded generator: fixed draws for one seed, replay after reseeding, draws within [0,
 * 1), and how a clock reading becomes a seed.
 */
#include "core/random.h"

#include <gtest/gtest.h>

// EXPECT_DOUBLE_EQ allows a few units in the last place, so these values pin the sequence the
// generator gives for this seed.
TEST(Random, KnownAnswerForSeed12345) {
  seedRandom(12345);
  EXPECT_DOUBLE_EQ(randomUniform(), 0.049932151567190886);
  EXPECT_DOUBLE_EQ(randomUniform(), 0.39109153882600367);
  EXPECT_DOUBLE_EQ(randomUniform(), 0.41127274860627949);
}

TEST(Random, ReseedingRestartsTheSequenceAndDrawsStayInUnitInterval) {
  seedRandom(7);
  double first[50];
  for (double& d : first) {
    d = randomUniform();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
  }
  seedRandom(7);
  for (double d : first) EXPECT_EQ(randomUniform(), d);
}

TEST(Random, SeedFromClockTruncatesAndKeepsLow32Bits) {
  struct Case {
    double seconds;
    std::uint32_t seed;
  };
  const Case cases[] = {
      {0.0, 0u},
      {12345.999, 12345u},
      {4294967296.0 + 5.5, 5u},  // only the low 32 bits
      {4294967295.75, 4294967295u},
  };
  for (const Case& c : cases) EXPECT_EQ(seedFromClockReading(c.seconds), c.seed) << c.seconds;
}
