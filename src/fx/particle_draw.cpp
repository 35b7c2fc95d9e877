#include <algorithm>

#include "fx/particle_system.h"
#include "fx/rounding.h"

namespace {

std::int32_t pixel(double v) { return roundHalfEvenSaturated(v); }

// Channels are wrapped, not clamped: a spark whose red has fallen to -10 shows 246.
Color toColor(const IntColor& c, unsigned char alpha) {
  return Color{static_cast<unsigned char>(c.r & 0xFF), static_cast<unsigned char>(c.g & 0xFF),
               static_cast<unsigned char>(c.b & 0xFF), alpha};
}

// A line along the motion, twice the velocity long, so the streak shrinks as the spark slows.
void drawStreak(const Particle& p) {
  // d = velocity normalised, L = twice its length. Vec2's normalize divides by the same
  // length, so taking it once here gives the same d for one square root less per spark. A
  // resting spark has length 1 by Vec2's rule: L = 2, d = (0, 0), no division by zero.
  const double len = length(p.velocity);
  const double dx = p.velocity.x / len;
  const double dy = p.velocity.y / len;
  const double streak = 2.0 * len;
  const double ex = streak * dx + p.position.x;
  const double ey = streak * dy + p.position.y;
  const std::int32_t x0 = pixel(p.position.x), y0 = pixel(p.position.y);
  const std::int32_t x1 = pixel(ex), y1 = pixel(ey);
  // GL lights the pixels whose diamond a line leaves, and a line of no length leaves none. Half
  // of a four-row clear's streaks come to rest and end where they start: left out, they cost
  // the driver nothing.
  if (x0 == x1 && y0 == y1) return;
  DrawLine(x0, y0, x1, y1, toColor(p.color, 128));
}

// The whole texture scaled by k, centred to the pixel on the particle and turned about it.
void drawQuad(const Particle& p, double k) {
  const int w = p.texture.width;
  const int h = p.texture.height;
  const double sw = static_cast<double>(w) * k;
  const double sh = static_cast<double>(h) * k;
  // A quad of no width or no height covers no pixel. Drawing it anyway would switch raylib to
  // the texture and end its batch, so every spark (their size is 0 in the game) would cost two
  // GL draw calls instead of the streaks sharing one.
  if (static_cast<float>(sw) == 0.0f || static_cast<float>(sh) == 0.0f) return;
  const Rectangle source{0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)};
  const Rectangle dest{static_cast<float>(p.position.x), static_cast<float>(p.position.y),
                       static_cast<float>(sw), static_cast<float>(sh)};
  // Integer division rounds toward zero.
  const Vector2 origin{static_cast<float>(pixel(sw) / 2), static_cast<float>(pixel(sh) / 2)};
  DrawTexturePro(p.texture, source, dest, origin, static_cast<float>(p.rotation),
                 toColor(p.color, 64));
}

}  // namespace

void draw(ParticleSystem& ps) {
  // Highest index first, so particles at low indices lie on top.
  for (std::size_t i = std::min(ps.liveEnd, ps.particles.size()); i-- > 0;) {
    Particle& p = ps.particles[i];
    if (p.alive == 0) continue;
    switch (p.kind) {
      case Burst:
        drawStreak(p);
        drawQuad(p, p.size / 20.0);
        break;
      case Jet:
        drawQuad(p, p.size / 5.0);
        break;
      case Ring:
        // Rings show nothing. Their outline steps its radius by size / 4, so a zero size is
        // still made 1 here, and the first update grows from 1.
        if (p.size == 0.0) p.size = 1.0;
        break;
      default:
        break;
    }
  }
}
