#include <gtest/gtest.h>

#include "particle_fixture.h"

namespace {

using Draw = ParticleTest;
using fake_raylib::Call;
using fake_raylib::callsNamed;

ParticleSystem poolWith(const std::vector<Particle>& particles) {
  ParticleSystem ps;
  init(ps, static_cast<std::int32_t>(particles.size()) - 1);
  for (std::size_t i = 0; i < particles.size(); ++i) ps.particles[i] = particles[i];
  return ps;
}

Particle burstAt(double x, double y, Vec2 velocity = Vec2(0, 0)) {
  Particle p = liveParticle(Burst);
  p.position = Vec2(x, y);
  p.velocity = velocity;
  p.color = {255, 255, 0};
  return p;
}

std::vector<double> lineArgs(double x0, double y0, double x1, double y1) {
  return {x0, y0, x1, y1};
}

// Highest slot first, free slots skipped. A Burst's quad lies over its own line, so with quads
// that show, line and quad alternate spark by spark; quads of size 0 cover no pixel and are left
// out, so that the streaks follow one another and raylib draws them in one call.
TEST_F(Draw, VisitsSlotsFromTheTopDown) {
  Particle freeSlot = burstAt(99, 99);
  freeSlot.alive = 0;
  for (const double size : {20.0, 0.0}) {
    SCOPED_TRACE(size);
    fake_raylib::reset();
    const Vec2 v(1, 0);
    std::vector<Particle> slots = {burstAt(10, 0, v), freeSlot, burstAt(20, 0, v),
                                   burstAt(30, 0, v)};
    for (Particle& p : slots) {
      p.size = size;
      p.texture = makeTexture(7, 64, 64);
    }
    ParticleSystem ps = poolWith(slots);
    draw(ps);
    const auto& calls = fake_raylib::state().calls;
    const std::size_t perSpark = size > 0.0 ? 2 : 1;
    ASSERT_EQ(calls.size(), 3 * perSpark);
    const double xs[] = {30, 20, 10};
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(calls[perSpark * k].name, "DrawLine");
      EXPECT_EQ(calls[perSpark * k].args[0], xs[k]);
      if (perSpark == 2) {
        EXPECT_EQ(calls[2 * k + 1].name, "DrawTexturePro");
        EXPECT_EQ(calls[2 * k + 1].args[7], xs[k]);
      }
    }
  }
}

// Each channel gives its value modulo 256: the line at alpha 128, the quad's tint at 64.
TEST_F(Draw, ChannelsWrapModulo256) {
  struct Case {
    IntColor channels;
    unsigned char r, g, b;
  };
  const Case cases[] = {
      {{-10, 300, -765}, 246, 44, 3},
      {{-1, 256, 255}, 255, 0, 255},
      {{1, 2, 3}, 1, 2, 3},
      {{-2147483647 - 1, 2147483647, 512}, 0, 255, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.channels.r << "," << c.channels.g << "," << c.channels.b);
    fake_raylib::reset();
    Particle p = burstAt(0, 0, Vec2(1, 0));
    p.color = c.channels;
    p.size = 20.0;
    p.texture = makeTexture(5, 8, 8);
    ParticleSystem ps = poolWith({p});
    draw(ps);
    const Color line = callsNamed("DrawLine").at(0).color;
    const Color tint = callsNamed("DrawTexturePro").at(0).color;
    EXPECT_EQ(line.r, c.r);
    EXPECT_EQ(line.g, c.g);
    EXPECT_EQ(line.b, c.b);
    EXPECT_EQ(line.a, 128);
    EXPECT_EQ(tint.r, c.r);
    EXPECT_EQ(tint.g, c.g);
    EXPECT_EQ(tint.b, c.b);
    EXPECT_EQ(tint.a, 64);
  }
}

// The streak runs from the position to position + 2 * velocity; both ends round halves to
// even. A line whose ends round to one pixel would light none and is not drawn: a resting
// spark's (the zero length counts as 1, so no division by zero), or a slow one's.
TEST_F(Draw, StreakLineEnds) {
  struct Case {
    Vec2 position;
    Vec2 velocity;
    std::vector<double> line;  // none: no line
  };
  const Case cases[] = {
      {{2.5, 3.5}, {0, 0}, {}},
      {{-2.5, -3.5}, {0, 0}, {}},
      {{0.2, 0}, {0.1, 0}, {}},                       // end 0.4
      {{0, 0}, {0, 0.25}, {}},                        // end 0.5, to even
      {{0.5, 0}, {0.25, 0}, lineArgs(0, 0, 1, 0)},    // one pixel apart
      {{0, 0}, {0.75, 0}, lineArgs(0, 0, 2, 0)},      // end 1.5
      {{0, 0}, {1.25, 0}, lineArgs(0, 0, 2, 0)},      // end 2.5
      {{10.5, 0}, {-1.5, 0}, lineArgs(10, 0, 8, 0)},  // end 7.5
      {{0, 0}, {3, 4}, lineArgs(0, 0, 6, 8)},
      {{100.4, 200.6}, {0, -10}, lineArgs(100, 201, 100, 181)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "position " << c.position.x << "," << c.position.y
                                    << " velocity " << c.velocity.x << "," << c.velocity.y);
    fake_raylib::reset();
    ParticleSystem ps = poolWith({burstAt(c.position.x, c.position.y, c.velocity)});
    draw(ps);
    const auto lines = callsNamed("DrawLine");
    if (c.line.empty())
      EXPECT_TRUE(lines.empty());
    else
      EXPECT_EQ(lines.at(0).args, c.line);
    EXPECT_EQ(ps.particles[0].velocity, c.velocity) << "drawing works on a copy";
  }
}

// Whole texture, destination at the position scaled by k and not rounded, origin the rounded
// scaled size halved toward zero. A quad of no width or height (size 0, as every spark of the
// game has, or a texture never loaded) covers no pixel and is not drawn at all.
TEST_F(Draw, TexturedQuad) {
  struct Case {
    const char* what;
    std::int32_t kind;
    double size;
    int w, h;
    bool drawn;
    float destW, destH, originX, originY;
  };
  const Case cases[] = {
      {"jet 0.25 on 64x64", Jet, 0.25, 64, 64, true, 3.2f, 3.2f, 1, 1},
      {"burst at full scale", Burst, 20.0, 64, 32, true, 64, 32, 32, 16},
      {"halves to even", Jet, 2.5, 5, 7, true, 2.5f, 3.5f, 1, 2},
      {"negative halves toward zero", Jet, -15.0, 1, 1, true, -3, -3, -1, -1},
      {"burst of size 0", Burst, 0.0, 64, 64, false, 0, 0, 0, 0},
      {"jet of size 0", Jet, 0.0, 64, 64, false, 0, 0, 0, 0},
      {"unloaded texture", Jet, 3.0, 0, 0, false, 0, 0, 0, 0},
      {"texture of no height", Jet, 3.0, 64, 0, false, 0, 0, 0, 0},
      {"scaled below a float", Jet, 1e-300, 64, 64, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake_raylib::reset();
    Particle p = liveParticle(c.kind);
    p.position = Vec2(12.25, -7.5);
    p.size = c.size;
    p.rotation = 33.3;
    p.color = {1, 2, 3};
    p.velocity = Vec2(1, 0);
    p.texture = makeTexture(42, c.w, c.h);
    ParticleSystem ps = poolWith({p});
    draw(ps);
    const auto quads = callsNamed("DrawTexturePro");
    EXPECT_EQ(callsNamed("DrawLine").size(), c.kind == Burst ? 1u : 0u);
    ASSERT_EQ(quads.size(), c.drawn ? 1u : 0u);
    if (!c.drawn) continue;
    const std::vector<double> expected = {
        42,    double(c.w), double(c.h), 0,       0,         double(c.w), double(c.h),
        12.25, -7.5,        c.destW,     c.destH, c.originX, c.originY,   double(33.3f)};
    EXPECT_EQ(quads[0].args, expected);
  }
}

// Rings draw nothing; a zero size becomes 1 so that the first update grows from 1.
TEST_F(Draw, RingsAndUnknownKindsDrawNothing) {
  Particle fresh = liveParticle(Ring);
  fresh.growth = 200.0;
  fresh.maxSize = 50.0;
  Particle grown = fresh;
  grown.size = 0.5;
  Particle unknown = liveParticle(1);
  unknown.size = 0.0;
  ParticleSystem ps = poolWith({fresh, grown, unknown});
  draw(ps);
  EXPECT_TRUE(fake_raylib::state().calls.empty());
  EXPECT_EQ(ps.particles[0].size, 1.0);
  EXPECT_EQ(ps.particles[1].size, 0.5);
  EXPECT_EQ(ps.particles[2].size, 0.0);
  update(ps, 0.125);
  EXPECT_EQ(ps.particles[0].size, 26.0);
}

// The game's path: emitted sparks are drawn once at their start, before any update.
TEST_F(Draw, FreshBurstDrawsYellowStreaksFromItsStartPositions) {
  ParticleSystem ps;
  init(ps, 5000);
  seedRandom(77);
  emitBurst(ps, Vec2(320, 240), 3.0, 20, makeTexture(3, 64, 64), 1002.0);
  draw(ps);
  const auto lines = callsNamed("DrawLine");
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(fake_raylib::state().calls.size(), 21u) << "nothing but the streaks";
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const Particle& p = ps.particles[20 - k];
    const Call& line = lines[k];
    EXPECT_NEAR(line.args[0], p.position.x, 0.5);
    EXPECT_NEAR(line.args[2], p.position.x + 2 * p.velocity.x, 0.5 + 1e-9);
    EXPECT_NEAR(line.args[3], p.position.y + 2 * p.velocity.y, 0.5 + 1e-9);
    EXPECT_EQ(line.color.r, 255);
    EXPECT_EQ(line.color.g, 255);
    EXPECT_EQ(line.color.b, 0);
    EXPECT_EQ(line.color.a, 128);
  }
}

}  // namespace
