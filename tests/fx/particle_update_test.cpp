/*
 * Tests update on hand-built pools: each kind's motion, growth, colour step and death rule, with
 * expiry read from the fake clock. Bursts move by velocity * 50 * dt using the old velocity, then
 * scale it by 1 + dt * drag. Jets move in pixels per second and grow. Rings only grow and die past
 * maxSize. Free slots and unknown kinds are left untouched, and a dying particle still takes its
 * last step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "particle_fixture.h"

namespace {

using Update = ParticleTest;

// init takes the highest slot index, so size - 1 gives exactly one slot per particle, and each
// particle overwrites its zeroed slot.
ParticleSystem poolWith(const std::vector<Particle>& particles) {
  ParticleSystem ps;
  init(ps, static_cast<std::int32_t>(particles.size()) - 1);
  for (std::size_t i = 0; i < particles.size(); ++i) ps.particles[i] = particles[i];
  return ps;
}

TEST_F(Update, BurstMovesInFiftiethsOfASecondWithTheOldVelocityThenSlows) {
  Particle p = liveParticle(Burst);
  p.position = Vec2(100, 50);
  p.velocity = Vec2(4, -2);
  p.drag = -5.59;
  p.color = {255, 255, 0};
  p.colorRate = {-510, -510, 0};
  ParticleSystem ps = poolWith({p});
  // One frame at 60 Hz moves the spark by velocity * 50/60, then shrinks the velocity by dt * 5.59
  // of itself.
  const double dt = 1.0 / 60.0;
  update(ps, dt);
  const Particle& q = ps.particles[0];
  EXPECT_EQ(q.position, Vec2(100, 50) + Vec2(4, -2) * (50.0 * dt));
  EXPECT_EQ(q.velocity, Vec2(4, -2) + Vec2(4, -2) * (dt * -5.59));
  EXPECT_TRUE(sameColor(q.color, {246, 246, 0}));  // 246.5 goes to the even 246
  EXPECT_EQ(q.alive, -1);
}

TEST_F(Update, JetMovesInPixelsPerSecondAndGrows) {
  Particle p = liveParticle(Jet);
  p.position = Vec2(10, 20);
  p.velocity = Vec2(8, -4);
  p.drag = -0.5;
  p.size = 0.25;
  p.growth = 40.0;
  ParticleSystem ps = poolWith({p});
  // Position (10, 20) + (8, -4) * 0.25 = (12, 19); velocity times 1 - 0.125 = (7, -3.5); size 0.25
  // + 40 * 0.25 = 10.25.
  update(ps, 0.25);
  const Particle& q = ps.particles[0];
  EXPECT_EQ(q.position, Vec2(12, 19));
  EXPECT_EQ(q.velocity, Vec2(7, -3.5));
  EXPECT_EQ(q.size, 10.25);
}

TEST_F(Update, RingOnlyGrows) {
  Particle p = liveParticle(Ring);
  p.position = Vec2(5, 6);
  p.velocity = Vec2(100, 100);
  p.color = {255, 255, 0};
  p.colorRate = {-510, -510, 0};
  p.growth = 200.0;
  p.maxSize = 50.0;
  p.size = 1.0;
  p.expiry = 0.0;  // long past: a Ring has no expiry
  ParticleSystem ps = poolWith({p});
  // 1 + 200 * 0.125 = 26, still under 50; velocity and colorRate are ignored.
  update(ps, 0.125);
  const Particle& q = ps.particles[0];
  EXPECT_EQ(q.size, 26.0);
  EXPECT_EQ(q.position, Vec2(5, 6));
  EXPECT_TRUE(sameColor(q.color, {255, 255, 0}));
  EXPECT_EQ(q.alive, -1);
}

// The drag factor 1 + dt * -5.59 crosses zero at dt = 1/5.59: a long frame throws the spark
// backwards.
TEST_F(Update, BurstVelocityFlipsSignWhenTheFrameIsLongerThanOneOverDrag) {
  struct Case {
    double dt;
    int sign;
  };
  // At dt = 1/5.59 the factor is expected to come out exactly zero.
  const Case cases[] = {{0.1, 1}, {1.0 / 5.59, 0}, {0.2, -1}, {1.0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dt);
    Particle p = liveParticle(Burst);
    p.velocity = Vec2(6, -3);
    p.drag = -5.59;
    ParticleSystem ps = poolWith({p});
    update(ps, c.dt);
    const Vec2 v = ps.particles[0].velocity;
    if (c.sign == 0) {
      EXPECT_EQ(v, Vec2(0, 0));
    } else {
      EXPECT_EQ(v.x > 0, c.sign > 0);
      // Starting y is -3, so keeping the sign means staying negative.
      EXPECT_EQ(v.y<0, c.sign> 0);
    }
  }
}

// Death tests are strict: a particle whose expiry (or a Ring whose maxSize) is exactly reached
// lives on for that update. A dead particle keeps the state of its last step.
TEST_F(Update, DeathIsStrictlyAfterExpiryOrMaxSize) {
  const double now = 500.0;
  // The largest double below now: an expiry just in the past.
  const double justAfter = std::nextafter(now, 0.0);
  struct Case {
    std::int32_t kind;
    double expiry;
    double size;  // before a step of dt 0.0625 with growth 200: +12.5
    bool survives;
  };
  // A Ring's expiry of 0.0 is long past yet harmless, since it dies on size: 37.5 + 12.5 = 50
  // equals maxSize and survives, while one ulp more passes 50.
  const Case cases[] = {
      {Burst, now, 0, true},   {Burst, justAfter, 0, false},
      {Jet, now, 0, true},     {Jet, justAfter, 0, false},
      {Ring, 0.0, 37.5, true}, {Ring, 0.0, std::nextafter(37.5, 99.0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "kind " << c.kind << " expiry " << c.expiry << " size " << c.size);
    fake_clock::set(now);
    Particle p = liveParticle(c.kind);
    p.expiry = c.expiry;
    p.size = c.size;
    p.growth = 200.0;
    p.maxSize = 50.0;
    p.velocity = Vec2(1, 0);
    p.color = {10, 20, 30};
    p.colorRate = {16, 0, 0};
    ParticleSystem ps = poolWith({p});
    update(ps, 0.0625);
    const Particle& q = ps.particles[0];
    EXPECT_EQ(q.alive, c.survives ? -1 : 0);
    if (c.kind != Ring) {
      // Even a dying particle moved and took its colour step: 10 + 0.0625 * 16 = 11.
      EXPECT_GT(q.position.x, 0.0) << "stepped before the test";
      EXPECT_EQ(q.color.r, 11);
    }
  }
}

// c + dt * rate, rounded to the nearest integer with halves to even; no clamping.
TEST_F(Update, ColourStepRoundsHalvesToEvenAndIsNotClamped) {
  struct Case {
    std::int32_t start;
    std::int32_t rate;
    double dt;
    std::int32_t expected;
  };
  // 0.5 goes to 0 and 1.5 to 2; 12.5 goes to 12 and 13.5 to 14; 255 + 300/600 = 255.5 goes to 256,
  // while 255 + 300/700 stays 255; -4.5 goes to -4.
  const Case cases[] = {
      {0, 1, 0.5, 0},
      {0, 3, 0.5, 2},
      {0, -1, 0.5, 0},
      {0, -3, 0.5, -2},
      {10, 5, 0.5, 12},
      {10, 7, 0.5, 14},
      {255, -510, 0.5, 0},
      {255, -510, 1.0, -255},
      {255, -510, 2.0, -765},
      {255, 300, 1.0 / 600.0, 256},  // a Jet's blue passes 255 in its first frame
      {255, 300, 1.0 / 700.0, 255},
      {0, 7, 0.1, 1},
      {-5, 2, 0.25, -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " + " << c.dt << " * " << c.rate);
    // Each case runs on r, g and b in turn, with the other channels at start 0 and rate 0, so all
    // three follow one rule.
    for (int channel = 0; channel < 3; ++channel) {
      Particle p = liveParticle(Jet);
      IntColor start{0, 0, 0}, rate{0, 0, 0}, expected{0, 0, 0};
      // Rows map a channel to its start, rate and expected fields, so one case fills whichever
      // channel is under test.
      int* fields[3][3] = {{&start.r, &rate.r, &expected.r},
                           {&start.g, &rate.g, &expected.g},
                           {&start.b, &rate.b, &expected.b}};
      *fields[channel][0] = c.start;
      *fields[channel][1] = c.rate;
      *fields[channel][2] = c.expected;
      p.color = start;
      p.colorRate = rate;
      ParticleSystem ps = poolWith({p});
      update(ps, c.dt);
      EXPECT_TRUE(sameColor(ps.particles[0].color, expected)) << "channel " << channel;
    }
  }
}

// The game's first frame hands update the whole clock reading as dt. Channels then leave the
// int32 range; they keep the true value's low bits, which is all that drawing reads.
TEST_F(Update, HugeStepKeepsTheChannelsLowBits) {
  Particle p = liveParticle(Burst);
  p.color = {255, 255, 0};
  p.colorRate = {-510, 777, 0};
  p.drag = -5.59;
  ParticleSystem ps = poolWith({p});
  // Red is 255 - 510 * 10000000.25 = -5099999872.5 and green is 255 + 777 * 10000000.25 =
  // 7770000449.25, both outside int32.
  update(ps, 1.0e7 + 0.25);
  // Keeps the low 32 bits, read as a two's-complement int32.
  const auto wrapped = [](std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  };
  EXPECT_EQ(ps.particles[0].color.r, wrapped(-5099999872));  // from -5099999872.5, to even
  EXPECT_EQ(ps.particles[0].color.g, wrapped(7770000449));   // from 7770000449.25
}

TEST_F(Update, FreeSlotsAndUnknownKindsAreLeftAlone) {
  // A free slot and kind 1 with an expiry long past: update moves, colours and kills neither.
  Particle freeSlot = liveParticle(Burst);
  freeSlot.alive = 0;
  freeSlot.velocity = Vec2(5, 5);
  freeSlot.colorRate = {-510, 0, 0};
  Particle unknown = liveParticle(1);
  unknown.velocity = Vec2(5, 5);
  unknown.expiry = 0.0;
  unknown.colorRate = {-510, 0, 0};
  ParticleSystem ps = poolWith({freeSlot, unknown});
  const ParticleSystem before = ps;
  update(ps, 0.5);
  EXPECT_TRUE(samePool(ps, before));
}

TEST_F(Update, ReadsTheClockForExpiry) {
  ParticleSystem ps;
  init(ps, 30);
  fake_clock::set(1000.0);
  // 21 sparks expiring at 1002; 119 frames of 1/60 s bring the clock to about 1001.98.
  emitBurst(ps, Vec2(0, 0), 3.0, 20, makeTexture(1, 8, 8), 1002.0);
  for (int frame = 0; frame < 119; ++frame) {
    fake_clock::advance(1.0 / 60.0);
    update(ps, 1.0 / 60.0);
  }
  EXPECT_EQ(liveSlots(ps).size(), 21u);
  // At exactly 1002 all survive under the strict test; one ulp later all die.
  fake_clock::set(1002.0);
  update(ps, 1.0 / 60.0);
  EXPECT_EQ(liveSlots(ps).size(), 21u);
  fake_clock::set(std::nextafter(1002.0, 2000.0));
  update(ps, 1.0 / 60.0);
  EXPECT_TRUE(liveSlots(ps).empty());
}

}  // namespace
