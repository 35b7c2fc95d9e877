#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fx/particle.h"
#include "math/vec2.h"
#include "raylib.h"

// A fixed pool of particle slots.
struct ParticleSystem {
  std::vector<Particle> particles;
  // Every slot below this index is live, so the first-fit search may start here instead of at
  // slot 0. The emitters and `update` keep it exact; code that frees a slot by hand must lower
  // it (0 is always safe).
  std::size_t firstMaybeFree = 0;
  // No slot at or above this index is live (`alive` 0), so update and draw stop here instead of
  // visiting the whole pool every frame. The emitters and `update` keep it; code that makes a
  // slot live by hand must raise it (the pool's size is always safe, and what init sets).
  std::size_t liveEnd = 0;
};

// Discards the pool and makes n + 1 free slots (none for n < 0). If the memory cannot be had,
// the pool is left empty: emitters then drop every particle and update and draw visit nothing.
void init(ParticleSystem& ps, std::int32_t n);
void emitBurst(ParticleSystem& ps, const Vec2& origin, double speed, std::int32_t count,
               const Texture2D& texture, double expiry);
void emitJet(ParticleSystem& ps, const Vec2& origin, const Vec2& velocity, double rotation,
             const Texture2D& texture, double expiry);
void emitRing(ParticleSystem& ps, const Vec2& origin, double rotation);
void update(ParticleSystem& ps, double dt);
void draw(ParticleSystem& ps);
