#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "clock_fake.h"
#include "core/random.h"
#include "fx/particle_system.h"
#include "raylib_fake.h"

// Fresh fakes for every test: the clock at 1000 s, no recorded raylib calls.
class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_clock::reset();
    fake_raylib::reset();
  }
};

// The first n draws of the shared generator after seeding it with `seed`. The generator is
// seeded again afterwards, so the code under test sees the same sequence.
inline std::vector<double> referenceDraws(std::uint32_t seed, int n) {
  seedRandom(seed);
  std::vector<double> u;
  for (int i = 0; i < n; ++i) u.push_back(randomUniform());
  seedRandom(seed);
  return u;
}

inline Texture2D makeTexture(unsigned id, int w, int h) {
  return Texture2D{id, w, h, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
}

// A live particle set up by hand, for update and draw cases.
inline Particle liveParticle(std::int32_t kind) {
  Particle p;
  p.alive = -1;
  p.kind = kind;
  p.expiry = 1.0e9;
  return p;
}

inline std::vector<int> liveSlots(const ParticleSystem& ps) {
  std::vector<int> out;
  for (std::size_t i = 0; i < ps.particles.size(); ++i)
    if (ps.particles[i].alive == -1) out.push_back(static_cast<int>(i));
  return out;
}

inline bool sameColor(const IntColor& a, const IntColor& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

inline bool sameParticle(const Particle& a, const Particle& b) {
  return a.position == b.position && a.velocity == b.velocity && a.alive == b.alive &&
         a.rotation == b.rotation && a.kind == b.kind && a.size == b.size && a.growth == b.growth &&
         a.maxSize == b.maxSize && a.expiry == b.expiry && a.drag == b.drag &&
         sameColor(a.color, b.color) && sameColor(a.colorRate, b.colorRate) &&
         a.texture.id == b.texture.id && a.texture.width == b.texture.width &&
         a.texture.height == b.texture.height && a.texture.mipmaps == b.texture.mipmaps &&
         a.texture.format == b.texture.format;
}

inline bool samePool(const ParticleSystem& a, const ParticleSystem& b) {
  if (a.particles.size() != b.particles.size()) return false;
  for (std::size_t i = 0; i < a.particles.size(); ++i)
    if (!sameParticle(a.particles[i], b.particles[i])) return false;
  return true;
}
