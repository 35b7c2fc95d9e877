#include "fx/particle_system.h"

#include <new>

void init(ParticleSystem& ps, std::int32_t n) {
  // Release the old pool before asking for the new one, so a rebuild never needs both at once.
  ps.particles = std::vector<Particle>();
  ps.firstMaybeFree = 0;
  ps.liveEnd = 0;
  if (n < 0) return;
  try {
    ps.particles.resize(static_cast<std::size_t>(n) + 1);
    ps.liveEnd = ps.particles.size();
  } catch (const std::bad_alloc&) {
    // Failures are not reported: the game runs on without sparks.
    ps.particles = std::vector<Particle>();
  }
}
