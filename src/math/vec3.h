#pragma once

#include <string>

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

Vec3 operator+(const Vec3& a, const Vec3& b);
Vec3 operator+(const Vec3& a, double s);
Vec3 operator-(const Vec3& a, const Vec3& b);
Vec3 operator-(const Vec3& a, double s);
Vec3 operator-(const Vec3& a);
Vec3 operator*(const Vec3& a, const Vec3& b);
Vec3 operator*(const Vec3& a, double s);
Vec3 operator/(const Vec3& a, const Vec3& b);
Vec3 operator/(const Vec3& a, double s);
Vec3& operator*=(Vec3& v, double s);
Vec3& operator+=(Vec3& v, const Vec3& b);
bool operator==(const Vec3& a, const Vec3& b);

double dot(const Vec3& a, const Vec3& b);
Vec3 cross(const Vec3& a, const Vec3& b);
double length(const Vec3& v);
Vec3 normalized(const Vec3& v);
double distance(const Vec3& a, const Vec3& b);
// Unclamped cosine, as for Vec2: rounding beyond ±1 gives NaN; a zero operand gives π/2.
double angleBetween(const Vec3& a, const Vec3& b);
std::string toString(const Vec3& v);
