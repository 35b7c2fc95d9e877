#pragma once

#include <cmath>
#include <string>

#include "math/rounded_product.h"
#include "math/vec2.h"

// Three-component double vector, with the same zero-length rule as Vec2: a length of 0 counts as
// 1, so the zero vector normalizes to itself.
struct Vec3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  Vec3() = default;
  Vec3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

  // Drops z. Explicit so that a Vec3 never slips into a Vec2 overload unnoticed.
  explicit operator Vec2() const { return {x, y}; }

  void normalize();
};

// The operations a caller runs in loops are inline, so they fold into the caller's code; they
// round as math/rounded_product.h describes, whatever the caller's flags.
inline Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator+(const Vec3& a, double s) { return {a.x + s, a.y + s, a.z + s}; }
inline Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(const Vec3& a, double s) { return {a.x - s, a.y - s, a.z - s}; }
inline Vec3 operator-(const Vec3& a) { return {-a.x, -a.y, -a.z}; }
inline Vec3 operator*(const Vec3& a, const Vec3& b) {
  return {roundedProduct(a.x, b.x), roundedProduct(a.y, b.y), roundedProduct(a.z, b.z)};
}
inline Vec3 operator*(const Vec3& a, double s) {
  return {roundedProduct(a.x, s), roundedProduct(a.y, s), roundedProduct(a.z, s)};
}
inline Vec3 operator/(const Vec3& a, const Vec3& b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }
inline Vec3 operator/(const Vec3& a, double s) { return {a.x / s, a.y / s, a.z / s}; }

inline Vec3& operator*=(Vec3& v, double s) {
  v.x = roundedProduct(s, v.x);
  v.y = roundedProduct(s, v.y);
  v.z = roundedProduct(s, v.z);
  return v;
}

inline Vec3& operator+=(Vec3& v, const Vec3& b) {
  v.x = b.x + v.x;
  v.y = b.y + v.y;
  v.z = b.z + v.z;
  return v;
}

inline bool operator==(const Vec3& a, const Vec3& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

inline double dot(const Vec3& a, const Vec3& b) {
  return roundedProduct(a.x, b.x) + roundedProduct(a.y, b.y) + roundedProduct(a.z, b.z);
}

inline Vec3 cross(const Vec3& a, const Vec3& b) {
  return {roundedProduct(a.y, b.z) - roundedProduct(a.z, b.y),
          roundedProduct(a.z, b.x) - roundedProduct(a.x, b.z),
          roundedProduct(a.x, b.y) - roundedProduct(a.y, b.x)};
}

inline double length(const Vec3& v) {
  const double len = std::sqrt(dot(v, v));
  return len == 0.0 ? 1.0 : len;
}

inline void Vec3::normalize() { *this = *this / length(*this); }
inline Vec3 normalized(const Vec3& v) { return v / length(v); }

inline double distance(const Vec3& a, const Vec3& b) {
  const Vec3 d = b - a;
  return std::sqrt(dot(d, d));
}

// Unclamped cosine, as for Vec2: rounding beyond ±1 gives NaN; a zero operand gives π/2.
double angleBetween(const Vec3& a, const Vec3& b);
std::string toString(const Vec3& v);
