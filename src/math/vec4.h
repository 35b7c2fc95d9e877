#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "math/rounded_product.h"
#include "math/vec3.h"

// Four-component double vector. Same zero-length rule as Vec2 and Vec3.
struct Vec4 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double w = 0.0;

  Vec4() = default;
  Vec4(double x_, double y_, double z_, double w_) : x(x_), y(y_), z(z_), w(w_) {}
  // w = 0. Explicit, like the narrowing conversion back, so Vec3 and Vec4 overloads never mix
  // silently; assignment from a Vec3 is offered separately.
  explicit Vec4(const Vec3& v) : x(v.x), y(v.y), z(v.z), w(0.0) {}
  Vec4& operator=(const Vec3& v) { return *this = Vec4(v); }

  // Drops w.
  explicit operator Vec3() const { return {x, y, z}; }

  void normalize();
};

// The operations a caller runs in loops are inline, so they fold into the caller's code; they
// round as math/rounded_product.h describes, whatever the caller's flags.
inline Vec4 operator+(const Vec4& a, const Vec4& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline Vec4 operator+(const Vec4& a, double s) { return {a.x + s, a.y + s, a.z + s, a.w + s}; }
inline Vec4 operator-(const Vec4& a, const Vec4& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline Vec4 operator-(const Vec4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
inline Vec4 operator*(const Vec4& a, const Vec4& b) {
  return {roundedProduct(a.x, b.x), roundedProduct(a.y, b.y), roundedProduct(a.z, b.z),
          roundedProduct(a.w, b.w)};
}
inline Vec4 operator*(const Vec4& a, double s) {
  return {roundedProduct(a.x, s), roundedProduct(a.y, s), roundedProduct(a.z, s),
          roundedProduct(a.w, s)};
}
inline Vec4 operator/(const Vec4& a, const Vec4& b) {
  return {a.x / b.x, a.y / b.y, a.z / b.z, a.w / b.w};
}
inline Vec4 operator/(const Vec4& a, double s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
inline Vec4 operator/(const Vec4& a, std::int32_t n) { return a / static_cast<double>(n); }

inline Vec4& operator*=(Vec4& v, double s) {
  v.x = roundedProduct(s, v.x);
  v.y = roundedProduct(s, v.y);
  v.z = roundedProduct(s, v.z);
  v.w = roundedProduct(s, v.w);
  return v;
}

inline double dot(const Vec4& a, const Vec4& b) {
  return roundedProduct(a.x, b.x) + roundedProduct(a.y, b.y) + roundedProduct(a.z, b.z) +
         roundedProduct(a.w, b.w);
}

// The 3D cross product of x, y, z; the result keeps a.w and ignores b.w.
inline Vec4 cross(const Vec4& a, const Vec4& b) {
  return {roundedProduct(a.y, b.z) - roundedProduct(a.z, b.y),
          roundedProduct(a.z, b.x) - roundedProduct(a.x, b.z),
          roundedProduct(a.x, b.y) - roundedProduct(a.y, b.x), a.w};
}

inline double length(const Vec4& v) {
  const double len = std::sqrt(dot(v, v));
  return len == 0.0 ? 1.0 : len;
}

inline void Vec4::normalize() { *this = *this / length(*this); }
inline Vec4 normalized(const Vec4& v) { return v / length(v); }

inline double distance(const Vec4& a, const Vec4& b) {
  const Vec4 d = b - a;
  return std::sqrt(dot(d, d));
}

std::string toString(const Vec4& v);
