#pragma once

#include <cstdint>
#include <string>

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

Vec4 operator+(const Vec4& a, const Vec4& b);
Vec4 operator+(const Vec4& a, double s);
Vec4 operator-(const Vec4& a, const Vec4& b);
Vec4 operator-(const Vec4& a);
Vec4 operator*(const Vec4& a, const Vec4& b);
Vec4 operator*(const Vec4& a, double s);
Vec4 operator/(const Vec4& a, const Vec4& b);
Vec4 operator/(const Vec4& a, double s);
Vec4 operator/(const Vec4& a, std::int32_t n);
Vec4& operator*=(Vec4& v, double s);

double dot(const Vec4& a, const Vec4& b);
// The 3D cross product of x, y, z; the result keeps a.w and ignores b.w.
Vec4 cross(const Vec4& a, const Vec4& b);
double length(const Vec4& v);
Vec4 normalized(const Vec4& v);
double distance(const Vec4& a, const Vec4& b);
std::string toString(const Vec4& v);
