#pragma once

#include <cstdint>
#include <vector>

#include "fx/particle.h"
#include "math/vec2.h"
#include "raylib.h"

// A fixed pool of particle slots.
struct ParticleSystem {
  std::vector<Particle> particles;
};

void init(ParticleSystem& ps, std::int32_t n);
void emitBurst(ParticleSystem& ps, const Vec2& origin, double speed, std::int32_t count,
               const Texture2D& texture, double expiry);
void emitJet(ParticleSystem& ps, const Vec2& origin, const Vec2& velocity, double rotation,
             const Texture2D& texture, double expiry);
void emitRing(ParticleSystem& ps, const Vec2& origin, double rotation);
void update(ParticleSystem& ps, double dt);
void draw(ParticleSystem& ps);
