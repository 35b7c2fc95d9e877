/*
 * Out-of-line Vec2 helpers: the angle between two vectors, a segment's unit normal, a text form,
 * and a float clamp for raylib's vector.
 */
#include "math/vec2.h"

#include <cmath>

#include "core/number_text.h"

double angleBetween(const Vec2& a, const Vec2& b) {
  // The cosine is deliberately not clamped: rounding beyond 1 gives NaN, as documented.
  const double c = dot(a, b) / (length(b) * length(a));
  // atan2 of sine and cosine gives 0 to π; a zero operand has length 1, so c = 0 and the angle is
  // π/2.
  return std::atan2(std::sqrt(1.0 - c * c), c);
}

Vec2 segmentNormal(const Vec2& a, const Vec2& b) {
  const Vec2 d = b - a;
  const double len = length(d);
  // d turned a quarter turn clockwise: a = (0, 0), b = (2, 0) gives (0, -1).
  return {d.y / len, -d.x / len};
}

std::string toString(const Vec2& v) { return "x: " + numberText(v.x) + ", y: " + numberText(v.y); }

Vector2 clampVector2(Vector2 v, Vector2 lo, Vector2 hi) {
  auto clampOne = [](float value, float low, float high) {
    if (value > high) value = high;
    if (value < low) value = low;
    return value;
  };
  return {clampOne(v.x, lo.x, hi.x), clampOne(v.y, lo.y, hi.y)};
}
