/*
 * Tests init. It makes n + 1 all-zero free slots, and none for a negative n. A second init
 * discards every live particle, so emitting starts again from slot 0. The failure test arms the
 * test binary's operator new to throw once, then checks that the pool stays empty yet every call
 * still works.
 */
#include <gtest/gtest.h>

#include "failing_new.h"
#include "particle_fixture.h"

namespace {

using PoolInit = ParticleTest;

TEST_F(PoolInit, MakesNPlusOneAllZeroFreeSlots) {
  struct Case {
    std::int32_t n;
    std::size_t slots;
  };
  // -1 and -7 both give an empty pool.
  const Case cases[] = {{5000, 5001}, {0, 1}, {-1, 0}, {-7, 0}};
  const Particle zero;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    ParticleSystem ps;
    init(ps, c.n);
    ASSERT_EQ(ps.particles.size(), c.slots);
    for (const Particle& p : ps.particles) ASSERT_TRUE(sameParticle(p, zero));
  }
}

TEST_F(PoolInit, SecondInitDiscardsLiveParticlesAndRefillsFromSlotZero) {
  ParticleSystem ps;
  init(ps, 3);
  seedRandom(1);
  emitBurst(ps, Vec2(10, 10), 3.0, 3, makeTexture(4, 8, 8), 2000.0);  // fills all 4 slots
  ASSERT_EQ(liveSlots(ps).size(), 4u);

  init(ps, 5);
  ASSERT_EQ(ps.particles.size(), 6u);
  for (const Particle& p : ps.particles) EXPECT_TRUE(sameParticle(p, Particle{}));
  // The ring lands in slot 0, so init also restarts the emitters' search.
  emitRing(ps, Vec2(1, 1), 0.0);
  EXPECT_EQ(liveSlots(ps), std::vector<int>{0});
}

// Without memory for the pool the system stays usable and empty: emitters drop their
// particles but still draw their angles, update and draw touch nothing.
TEST_F(PoolInit, FailedAllocationLeavesAnEmptyWorkingPool) {
  ParticleSystem ps;
  init(ps, 10);
  emitRing(ps, Vec2(5, 5), 0.0);

  // The threshold is exactly the size of the 5001-slot pool, so smaller allocations still succeed.
  failing_new::failNextAllocationOfAtLeast(5001 * sizeof(Particle));
  init(ps, 5000);
  ASSERT_FALSE(failing_new::armed()) << "the pool was never asked for";
  EXPECT_TRUE(ps.particles.empty());

  // A burst of count 2 should use only its three angle draws, leaving u[3] next.
  const std::vector<double> u = referenceDraws(9, 4);
  emitBurst(ps, Vec2(0, 0), 3.0, 2, makeTexture(1, 4, 4), 2000.0);
  emitJet(ps, Vec2(0, 0), Vec2(1, 1), 0.0, makeTexture(1, 4, 4), 2000.0);
  emitRing(ps, Vec2(0, 0), 0.0);
  EXPECT_EQ(randomUniform(), u[3]) << "the burst draws three angles, the jet nothing";
  update(ps, 0.1);
  draw(ps);
  EXPECT_TRUE(ps.particles.empty());
  EXPECT_TRUE(fake_raylib::state().calls.empty());

  init(ps, 2);  // memory back: a later init works again
  EXPECT_EQ(ps.particles.size(), 3u);
}

}  // namespace
