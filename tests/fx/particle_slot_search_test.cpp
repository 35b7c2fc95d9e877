#include <gtest/gtest.h>

#include <random>

#include "particle_fixture.h"

namespace {

using SlotSearch = ParticleTest;

// The slots a plain first-fit scan from slot 0 would take for `wanted` particles.
std::vector<int> firstFitSlots(const std::vector<std::int8_t>& alive, int wanted) {
  std::vector<int> slots;
  for (std::size_t i = 0; i < alive.size() && static_cast<int>(slots.size()) < wanted; ++i)
    if (alive[i] != -1) slots.push_back(static_cast<int>(i));
  return slots;
}

std::vector<std::int8_t> aliveFlags(const ParticleSystem& ps) {
  std::vector<std::int8_t> out;
  for (const Particle& p : ps.particles) out.push_back(p.alive);
  return out;
}

// What drawing the pool calls, by name and numbers.
std::vector<std::pair<std::string, std::vector<double>>> drawCalls(ParticleSystem& ps) {
  fake_raylib::reset();
  draw(ps);
  std::vector<std::pair<std::string, std::vector<double>>> out;
  for (const auto& c : fake_raylib::state().calls) out.emplace_back(c.name, c.args);
  return out;
}

// A long random mix of emits and deaths on a small pool that often fills. After every emit the
// slots that became live must be exactly those a scan from slot 0 picks; and a twin pool whose
// search hint and live bound are dropped before each call (so it scans the whole pool) must
// stay identical in every field and draw the same. No slot at or above the bound is live.
TEST_F(SlotSearch, HintedSearchPicksTheSameSlotsAsAScanFromZero) {
  std::mt19937 script(2024);  // drives the test's choices, not the particles
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(script); };
  auto real = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(script);
  };

  ParticleSystem hinted;
  ParticleSystem scanned;
  init(hinted, 47);
  init(scanned, 47);
  double now = 1000.0;
  int emits = 0, fullPoolEmits = 0;

  for (int step = 0; step < 3000; ++step) {
    const int op = pick(0, 9);
    const auto seed = static_cast<std::uint32_t>(step);
    const std::vector<std::int8_t> before = aliveFlags(hinted);
    int wanted = 0;

    auto run = [&](ParticleSystem& ps) {
      seedRandom(seed);
      fake_clock::set(now);
      if (op <= 3) {
        const int count = pick(-1, 14);
        wanted = count + 1;
        emitBurst(ps, Vec2(real(0, 640), real(0, 480)), 3.0, count, makeTexture(1, 8, 8),
                  now + real(0.0, 1.5));
      } else if (op <= 5) {
        wanted = 1;
        emitJet(ps, Vec2(1, 2), Vec2(real(-9, 9), real(-9, 9)), 0.0, makeTexture(2, 8, 8),
                now + real(0.0, 1.5));
      } else if (op == 6) {
        wanted = 1;
        emitRing(ps, Vec2(3, 4), real(0, 6));
      } else {
        update(ps, real(0.0, 0.1));
      }
    };
    // Both pools get the same script values: replay the script for the twin.
    const std::mt19937 scriptAtStep = script;
    run(hinted);
    script = scriptAtStep;
    scanned.firstMaybeFree = 0;
    scanned.liveEnd = scanned.particles.size();
    run(scanned);
    if (op >= 7) now += real(0.0, 0.2);

    ASSERT_TRUE(samePool(hinted, scanned)) << "step " << step;
    for (std::size_t i = hinted.liveEnd; i < hinted.particles.size(); ++i)
      ASSERT_EQ(hinted.particles[i].alive, 0) << "step " << step << ", slot " << i;
    scanned.liveEnd = scanned.particles.size();
    ASSERT_EQ(drawCalls(hinted), drawCalls(scanned)) << "step " << step;
    if (op <= 6) {
      ++emits;
      if (firstFitSlots(before, 1).empty()) ++fullPoolEmits;
      std::vector<int> taken;
      const std::vector<std::int8_t> after = aliveFlags(hinted);
      for (std::size_t i = 0; i < after.size(); ++i)
        if (before[i] != -1 && after[i] == -1) taken.push_back(static_cast<int>(i));
      ASSERT_EQ(taken, firstFitSlots(before, wanted)) << "step " << step;
    }
  }
  // The script must really have exercised full pools and scattered deaths.
  EXPECT_GT(fullPoolEmits, 50);
  EXPECT_GT(emits - fullPoolEmits, 500);
}

// Emitters call a slot free unless `alive` is -1, while update and draw skip only 0: a slot
// holding some other value (possible only by hand) is stepped and drawn, yet taken first.
TEST_F(SlotSearch, OnlyMinusOneHoldsASlotAndOnlyZeroIsSkipped) {
  ParticleSystem ps;
  init(ps, 1);
  Particle& odd = ps.particles[0];
  odd = liveParticle(Burst);
  odd.alive = 1;
  odd.velocity = Vec2(1, 0);
  update(ps, 0.02);
  EXPECT_EQ(odd.position, Vec2(1, 0));
  draw(ps);
  EXPECT_EQ(fake_raylib::callsNamed("DrawLine").size(), 1u);

  emitRing(ps, Vec2(9, 9), 0.0);
  EXPECT_EQ(odd.kind, Ring);
  EXPECT_EQ(odd.alive, -1);
}

}  // namespace
