#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "math/rounded_product.h"
#include "raylib.h"

// Two-component double vector. A zero length counts as 1, so the zero vector normalizes to itself.
struct Vec2 {
  double x = 0.0;
  double y = 0.0;

  Vec2() = default;
  Vec2(double x_, double y_) : x(x_), y(y_) {}

  void normalize();
};

// The operations a caller runs in loops are inline, so they fold into the caller's code; they
// round as math/rounded_product.h describes, whatever the caller's flags.
inline Vec2 operator+(const Vec2& a, const Vec2& b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator+(const Vec2& a, double s) { return {a.x + s, a.y + s}; }
inline Vec2 operator-(const Vec2& a, const Vec2& b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(const Vec2& a, const Vec2& b) {
  return {roundedProduct(a.x, b.x), roundedProduct(a.y, b.y)};
}
inline Vec2 operator*(const Vec2& a, double s) {
  return {roundedProduct(a.x, s), roundedProduct(a.y, s)};
}
inline Vec2 operator/(const Vec2& a, const Vec2& b) { return {a.x / b.x, a.y / b.y}; }
inline Vec2 operator/(const Vec2& a, double s) { return {a.x / s, a.y / s}; }
inline Vec2 operator/(const Vec2& a, std::int32_t n) { return a / static_cast<double>(n); }
inline bool operator==(const Vec2& a, const Vec2& b) { return a.x == b.x && a.y == b.y; }

inline double dot(const Vec2& a, const Vec2& b) {
  return roundedProduct(a.x, b.x) + roundedProduct(a.y, b.y);
}
inline double cross(const Vec2& a, const Vec2& b) {
  return roundedProduct(a.x, b.y) - roundedProduct(a.y, b.x);
}

inline double length(const Vec2& v) {
  const double len = std::sqrt(dot(v, v));
  return len == 0.0 ? 1.0 : len;
}

inline void Vec2::normalize() { *this = *this / length(*this); }
inline Vec2 normalized(const Vec2& v) { return v / length(v); }

inline double distance(const Vec2& a, const Vec2& b) {
  const Vec2 d = b - a;
  return std::sqrt(dot(d, d));
}

double angleBetween(const Vec2& a, const Vec2& b);
Vec2 segmentNormal(const Vec2& a, const Vec2& b);
std::string toString(const Vec2& v);

// Component-wise clamp of raylib's float vector; the lower bound wins when lo > hi.
Vector2 clampVector2(Vector2 v, Vector2 lo, Vector2 hi);
