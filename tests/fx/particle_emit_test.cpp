/*
 * Checks the three emitters against the shared random generator. Each test seeds the generator
 * through referenceDraws, runs an emitter on a fresh or prepared pool, then compares the next draw
 * with the reference list to learn how many draws the emitter used. Burst particles are rebuilt
 * field by field from their two draws each. The other tests cover negative counts, full pools, the
 * jet's single size draw, the lowest-free-slot rule, and the fields a reused slot inherits from
 * its last occupant.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "particle_fixture.h"

namespace {

using Emit = ParticleTest;

// The k-th burst particle adds k * kTurn / (count + 1) to its angle; positions are compared with
// exact equality, so this must be the very constant the emitter uses.
constexpr double kTurn = 6.2831852;

// Slot k of a fresh pool holds burst particle k, made from draws u[2k] (angle) and u[2k+1]
// (speed), and the burst uses no other draws.
TEST_F(Emit, BurstParticlesFollowTheirTwoDrawsEach) {
  const Vec2 origin(100.0, 200.0);
  const Texture2D tex = makeTexture(5, 64, 32);
  // A burst starts count + 1 particles, so these counts give 1, 2, 3 and 21 particles.
  for (const std::int32_t count : {0, 1, 2, 20}) {
    SCOPED_TRACE(count);
    const int started = count + 1;
    // One draw beyond the burst's 2 * started is kept, so the draw after the burst can be checked:
    // count 2 gives seven draws, and u[6] must come next.
    const std::vector<double> u = referenceDraws(7, 2 * started + 1);
    ParticleSystem ps;
    init(ps, 50);
    emitBurst(ps, origin, 3.0, count, tex, 12.5);

    // If the burst used one draw more or fewer, the generator would stand at another index and
    // this equality would fail.
    EXPECT_EQ(randomUniform(), u[2 * started]) << "two draws per started particle";
    for (int k = 0; k < started; ++k) {
      SCOPED_TRACE(k);
      const Particle& p = ps.particles[k];
      // Twice the first draw plus this particle's share of kTurn; for count 0 the share is 0, so a
      // = 2 * u[0].
      const double a = 2.0 * u[2 * k] + k * (kTurn / (count + 1));
      // Speed is 3 plus the second draw times 24, so a draw of 0.5 gives 15.
      const double s = 3.0 + u[2 * k + 1] * 3.0 * 8.0;
      EXPECT_EQ(p.alive, -1);
      EXPECT_EQ(p.kind, Burst);
      EXPECT_EQ(p.position.x, origin.x + 3.0 * std::sin(a));  // x takes the sine
      EXPECT_EQ(p.position.y, origin.y + 3.0 * std::cos(a));
      EXPECT_EQ(p.velocity.x, std::sin(a) * s);
      EXPECT_EQ(p.velocity.y, std::cos(a) * s);
      EXPECT_EQ(p.expiry, 12.5);
      EXPECT_EQ(p.texture.id, 5u);
      EXPECT_EQ(p.texture.width, 64);
      EXPECT_TRUE(sameColor(p.color, {255, 255, 0}));
      EXPECT_TRUE(sameColor(p.colorRate, {-510, -510, 0}));
      EXPECT_EQ(p.drag, -5.59);
      EXPECT_EQ(p.size, 0.0);  // a fresh slot: no size, no rotation
      EXPECT_EQ(p.rotation, 0.0);
    }
    // The slot just above the burst stays free, so the burst fills exactly slots 0 to count.
    EXPECT_EQ(ps.particles[started].alive, 0);
  }
}

TEST_F(Emit, NegativeCountStartsNothingAndDrawsNothing) {
  // Down to the smallest int32, no particle starts and u[0] is still the next draw, so not even an
  // angle is drawn.
  for (const std::int32_t count : {-1, -2, -2147483647 - 1}) {
    SCOPED_TRACE(count);
    const std::vector<double> u = referenceDraws(3, 1);
    ParticleSystem ps;
    init(ps, 10);
    emitBurst(ps, Vec2(1, 1), 3.0, count, makeTexture(1, 8, 8), 5.0);
    EXPECT_TRUE(liveSlots(ps).empty());
    EXPECT_EQ(randomUniform(), u[0]);
  }
}

// Every requested particle draws its angle; only those that find a slot draw a speed. A
// particle that finds no slot leaves the pool untouched.
TEST_F(Emit, BurstIntoAFullOrNearlyFullPool) {
  struct Case {
    int freeSlots;  // of 5, the highest ones
    int started;
    int draws;
  };
  // Five particles are asked for: no free slot means 5 angles and no speeds; 2 free slots mean 5 +
  // 2 = 7 draws; 5 free slots mean 10.
  const Case cases[] = {{0, 0, 5}, {2, 2, 7}, {5, 5, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.freeSlots);
    ParticleSystem ps;
    init(ps, 4);
    // Rings fill the lowest 5 - freeSlots slots, leaving the highest ones free.
    for (int k = 0; k < 5 - c.freeSlots; ++k) emitRing(ps, Vec2(k, k), 0.5);
    const ParticleSystem before = ps;

    const std::vector<double> u = referenceDraws(11, c.draws + 1);
    emitBurst(ps, Vec2(50, 60), 2.0, 4, makeTexture(2, 16, 16), 9.0);
    EXPECT_EQ(randomUniform(), u[c.draws]);

    const int firstFree = 5 - c.freeSlots;
    for (int k = 0; k < firstFree; ++k)
      EXPECT_TRUE(sameParticle(ps.particles[k], before.particles[k]));
    for (int k = 0; k < c.started; ++k) {
      // The started particles come first because the free slots are the top ones, so the k-th
      // started particle still owns draws 2k and 2k + 1. The divisor 5 is count + 1.
      const double a = 2.0 * u[2 * k] + k * (kTurn / 5);
      EXPECT_EQ(ps.particles[firstFree + k].position,
                Vec2(50, 60) + Vec2(3.0 * std::sin(a), 3.0 * std::cos(a)));
    }
  }
}

TEST_F(Emit, JetAndRingOnAFullPoolChangeNothingAndDrawNothing) {
  ParticleSystem ps;
  // Two slots, both filled by the rings below.
  init(ps, 1);
  emitRing(ps, Vec2(1, 2), 0.1);
  emitRing(ps, Vec2(3, 4), 0.2);
  const ParticleSystem before = ps;
  // If either emitter drew on the full pool, a later draw than u[0] would come next.
  const std::vector<double> u = referenceDraws(5, 1);
  emitJet(ps, Vec2(0, 0), Vec2(1, 1), 45.0, makeTexture(3, 8, 8), 3.0);
  emitRing(ps, Vec2(0, 0), 1.0);
  EXPECT_TRUE(samePool(ps, before));
  EXPECT_EQ(randomUniform(), u[0]);
}

TEST_F(Emit, JetSetsItsFieldsAndDrawsItsSizeOnce) {
  ParticleSystem ps;
  init(ps, 3);
  const std::vector<double> u = referenceDraws(21, 2);
  emitJet(ps, Vec2(7, 8), Vec2(-2, 3), 45.0, makeTexture(6, 64, 64), 4.25);
  // The jet's one draw, u[0], goes into its size, so u[1] is next.
  EXPECT_EQ(randomUniform(), u[1]);
  const Particle& p = ps.particles[0];
  EXPECT_EQ(p.alive, -1);
  EXPECT_EQ(p.kind, Jet);
  EXPECT_EQ(p.position, Vec2(7, 8));
  EXPECT_EQ(p.velocity, Vec2(-2, 3));
  EXPECT_EQ(p.rotation, 45.0);
  EXPECT_EQ(p.expiry, 4.25);
  EXPECT_EQ(p.texture.id, 6u);
  EXPECT_TRUE(sameColor(p.color, {128, 128, 255}));
  EXPECT_TRUE(sameColor(p.colorRate, {-100, -210, 300}));
  EXPECT_EQ(p.drag, 0.0);
  EXPECT_EQ(p.size, u[0] * 0.5);
  EXPECT_EQ(p.growth, 40.0);
}

// Each emitter sets only its own fields; the rest are what the slot's last occupant left.
TEST_F(Emit, ReusedSlotKeepsTheFieldsItsEmitterDoesNotSet) {
  ParticleSystem ps;
  init(ps, 0);  // one slot, reused by every particle below
  Particle& slot = ps.particles[0];
  // The clock at 100 s keeps the burst's 100.5 expiry in the future.
  fake_clock::set(100.0);

  emitBurst(ps, Vec2(0, 0), 3.0, 0, makeTexture(8, 32, 32), 100.5);
  const Vec2 burstVelocity = slot.velocity;
  fake_clock::set(101.0);
  update(ps, 0.0);  // past its expiry: free, fields kept
  ASSERT_EQ(slot.alive, 0);

  // A ring sets kind, position, colour, size, growth, maxSize and rotation (from its last
  // argument); velocity, colorRate, expiry and texture stay the burst's.
  emitRing(ps, Vec2(40, 50), 0.75);
  EXPECT_EQ(slot.kind, Ring);
  EXPECT_EQ(slot.position, Vec2(40, 50));
  EXPECT_TRUE(sameColor(slot.color, {255, 255, 0}));
  EXPECT_EQ(slot.size, 0.0);
  EXPECT_EQ(slot.growth, 200.0);
  EXPECT_EQ(slot.maxSize, 50.0);
  EXPECT_EQ(slot.rotation, 0.75);
  EXPECT_EQ(slot.velocity, burstVelocity);
  EXPECT_TRUE(sameColor(slot.colorRate, {-510, -510, 0}));
  EXPECT_EQ(slot.expiry, 100.5);
  EXPECT_EQ(slot.texture.id, 8u);
  update(ps, 1.0);  // size 200 > 50: free
  ASSERT_EQ(slot.alive, 0);

  // The jet leaves maxSize alone, so it is still the ring's 50.
  emitJet(ps, Vec2(1, 1), Vec2(2, 2), 30.0, makeTexture(9, 64, 64), 101.5);
  EXPECT_EQ(slot.maxSize, 50.0);
  const double jetSize = slot.size;
  // 102 is past the jet's 101.5 expiry.
  fake_clock::set(102.0);
  update(ps, 0.0);
  ASSERT_EQ(slot.alive, 0);

  // The burst sets none of size, rotation, growth or maxSize, so they keep the jet's and the
  // ring's leftovers; drag and texture are its own.
  emitBurst(ps, Vec2(0, 0), 3.0, 0, makeTexture(8, 32, 32), 104.0);
  EXPECT_EQ(slot.kind, Burst);
  EXPECT_EQ(slot.size, jetSize);
  EXPECT_EQ(slot.rotation, 30.0);
  EXPECT_EQ(slot.growth, 40.0);
  EXPECT_EQ(slot.maxSize, 50.0);
  EXPECT_EQ(slot.drag, -5.59);
  EXPECT_EQ(slot.texture.id, 8u);
}

// Six slots. At clock 10, slots 1 and 3 die because their expiry of 5 is past. A ring then takes
// slot 1, and a burst of two takes 3 and 4.
TEST_F(Emit, EmittersTakeTheLowestFreeSlot) {
  ParticleSystem ps;
  init(ps, 5);
  fake_clock::set(10.0);
  emitJet(ps, Vec2(0, 0), Vec2(0, 0), 0.0, makeTexture(1, 1, 1), 20.0);  // 0
  emitJet(ps, Vec2(0, 0), Vec2(0, 0), 0.0, makeTexture(1, 1, 1), 5.0);   // 1: dies below
  emitJet(ps, Vec2(0, 0), Vec2(0, 0), 0.0, makeTexture(1, 1, 1), 20.0);  // 2
  emitJet(ps, Vec2(0, 0), Vec2(0, 0), 0.0, makeTexture(1, 1, 1), 5.0);   // 3: dies below
  update(ps, 0.0);
  ASSERT_EQ(liveSlots(ps), (std::vector<int>{0, 2}));

  emitRing(ps, Vec2(0, 0), 0.0);
  EXPECT_EQ(liveSlots(ps), (std::vector<int>{0, 1, 2}));
  emitBurst(ps, Vec2(0, 0), 3.0, 1, makeTexture(1, 1, 1), 20.0);
  EXPECT_EQ(liveSlots(ps), (std::vector<int>{0, 1, 2, 3, 4}));
}

}  // namespace
