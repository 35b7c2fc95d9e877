#include "math/vec2.h"

#include <cmath>

#include "core/number_text.h"

Vec2 operator+(const Vec2& a, const Vec2& b) { return {a.x + b.x, a.y + b.y}; }
Vec2 operator+(const Vec2& a, double s) { return {a.x + s, a.y + s}; }
Vec2 operator-(const Vec2& a, const Vec2& b) { return {a.x - b.x, a.y - b.y}; }
Vec2 operator*(const Vec2& a, const Vec2& b) { return {a.x * b.x, a.y * b.y}; }
Vec2 operator*(const Vec2& a, double s) { return {a.x * s, a.y * s}; }
Vec2 operator/(const Vec2& a, const Vec2& b) { return {a.x / b.x, a.y / b.y}; }
Vec2 operator/(const Vec2& a, double s) { return {a.x / s, a.y / s}; }
Vec2 operator/(const Vec2& a, std::int32_t n) { return a / static_cast<double>(n); }
bool operator==(const Vec2& a, const Vec2& b) { return a.x == b.x && a.y == b.y; }

double dot(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }
double cross(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }

double length(const Vec2& v) {
  const double len = std::sqrt(v.x * v.x + v.y * v.y);
  return len == 0.0 ? 1.0 : len;
}

void Vec2::normalize() { *this = *this / length(*this); }
Vec2 normalized(const Vec2& v) { return v / length(v); }

double distance(const Vec2& a, const Vec2& b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

double angleBetween(const Vec2& a, const Vec2& b) {
  // The cosine is deliberately not clamped: rounding beyond 1 gives NaN, as documented.
  const double c = dot(a, b) / (length(b) * length(a));
  return std::atan2(std::sqrt(1.0 - c * c), c);
}

Vec2 segmentNormal(const Vec2& a, const Vec2& b) {
  const Vec2 d = b - a;
  const double len = length(d);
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
