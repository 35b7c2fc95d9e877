#include <algorithm>

#include "core/clock.h"
#include "fx/particle_system.h"
#include "fx/rounding.h"

namespace {

// position + velocity * scale and velocity + velocity * factor, written per component: the
// same operations in the same order as Vec2's operators, so the same results, without an
// out-of-line call per operator in a loop that runs for every live particle every frame.
void advance(Vec2& position, const Vec2& velocity, double scale) {
  position.x = position.x + velocity.x * scale;
  position.y = position.y + velocity.y * scale;
}

void applyDrag(Vec2& velocity, double factor) {
  velocity.x = velocity.x + velocity.x * factor;
  velocity.y = velocity.y + velocity.y * factor;
}

std::int32_t stepChannel(std::int32_t c, std::int32_t rate, double dt) {
  return roundHalfEvenWrapped(static_cast<double>(c) + dt * static_cast<double>(rate));
}

void stepColor(Particle& p, double dt) {
  p.color.r = stepChannel(p.color.r, p.colorRate.r, dt);
  p.color.g = stepChannel(p.color.g, p.colorRate.g, dt);
  p.color.b = stepChannel(p.color.b, p.colorRate.b, dt);
}

// Only `alive` changes; the slot is free for the next emitter at once.
void retire(ParticleSystem& ps, std::size_t i) {
  ps.particles[i].alive = 0;
  if (i < ps.firstMaybeFree) ps.firstMaybeFree = i;
}

}  // namespace

void update(ParticleSystem& ps, double dt) {
  const double now = clockSeconds();
  const std::size_t end = std::min(ps.liveEnd, ps.particles.size());
  std::size_t liveEnd = 0;
  for (std::size_t i = 0; i < end; ++i) {
    Particle& p = ps.particles[i];
    if (p.alive == 0) continue;
    switch (p.kind) {
      case Burst:
        // Burst velocities are in pixels per fiftieth of a second.
        advance(p.position, p.velocity, 50.0 * dt);
        applyDrag(p.velocity, dt * p.drag);
        stepColor(p, dt);
        if (now > p.expiry) retire(ps, i);
        break;
      case Jet:
        advance(p.position, p.velocity, dt);
        applyDrag(p.velocity, dt * p.drag);
        p.size = p.size + dt * p.growth;
        stepColor(p, dt);
        if (now > p.expiry) retire(ps, i);
        break;
      case Ring:
        p.size = p.size + dt * p.growth;
        if (p.size > p.maxSize) retire(ps, i);
        break;
      default:
        break;
    }
    if (p.alive != 0) liveEnd = i + 1;
  }
  ps.liveEnd = liveEnd;
}
