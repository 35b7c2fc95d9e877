#include <cmath>

#include "core/random.h"
#include "fx/particle_system.h"

namespace {

// Deliberately seven decimals, a little short of 2 pi: the spread of a burst depends on it.
constexpr double kTurn = 6.2831852;

// First fit: the lowest slot whose `alive` is not -1, or null when there is none. Starting at
// the hint gives the same slot as a scan from 0, since every slot below it is live.
Particle* takeFreeSlot(ParticleSystem& ps) {
  std::vector<Particle>& slots = ps.particles;
  for (std::size_t i = ps.firstMaybeFree; i < slots.size(); ++i) {
    if (slots[i].alive != -1) {
      ps.firstMaybeFree = i + 1;
      if (ps.liveEnd < i + 1) ps.liveEnd = i + 1;
      return &slots[i];
    }
  }
  ps.firstMaybeFree = slots.size();
  return nullptr;
}

}  // namespace

void emitBurst(ParticleSystem& ps, const Vec2& origin, double speed, std::int32_t count,
               const Texture2D& texture, double expiry) {
  if (count < 0) return;
  const double spacing = kTurn / (static_cast<double>(count) + 1.0);
  // 64-bit counter: `count` may be the largest int32.
  for (std::int64_t i = 0; i <= count; ++i) {
    // The angle is drawn even for a particle that finds no slot: the shared generator must
    // advance the same way whether or not the pool is full.
    const double u1 = randomUniform();
    const double a = 2.0 * u1 + static_cast<double>(i) * spacing;
    Particle* p = takeFreeSlot(ps);
    if (p == nullptr) continue;
    const double sx = std::sin(a);
    const double cy = std::cos(a);
    // origin + (3 sin a, 3 cos a) and (sin a, cos a) * s, per component: a four-row clear
    // starts 1596 of these in one frame.
    p->alive = -1;
    p->position = Vec2(origin.x + 3.0 * sx, origin.y + 3.0 * cy);
    const double u2 = randomUniform();
    const double s = speed + u2 * speed * 8.0;
    p->velocity = Vec2(sx * s, cy * s);
    p->expiry = expiry;
    p->kind = Burst;
    p->texture = texture;
    p->color = IntColor{255, 255, 0};
    p->colorRate = IntColor{-510, -510, 0};
    p->drag = -5.59;
    // size, rotation, growth and maxSize stay as the slot had them.
  }
}

void emitJet(ParticleSystem& ps, const Vec2& origin, const Vec2& velocity, double rotation,
             const Texture2D& texture, double expiry) {
  Particle* p = takeFreeSlot(ps);
  if (p == nullptr) return;
  p->rotation = rotation;
  p->alive = -1;
  p->position = origin;
  p->velocity = velocity;
  p->expiry = expiry;
  p->texture = texture;
  p->kind = Jet;
  p->color = IntColor{128, 128, 255};
  p->colorRate = IntColor{-100, -210, 300};
  p->drag = 0.0;
  p->size = randomUniform() * 0.5;
  p->growth = 40.0;
}

void emitRing(ParticleSystem& ps, const Vec2& origin, double rotation) {
  Particle* p = takeFreeSlot(ps);
  if (p == nullptr) return;
  p->alive = -1;
  p->position = origin;
  p->color = IntColor{255, 255, 0};
  p->drag = 0.0;
  p->size = 0.0;
  p->growth = 200.0;
  p->maxSize = 50.0;
  p->rotation = rotation;
  p->kind = Ring;
  // velocity, colorRate, expiry and texture keep their old values: no Ring rule reads them.
}
