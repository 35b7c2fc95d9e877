#pragma once

#include "math/mat4.h"
#include "math/vec3.h"

// A coordinate frame: three axes and an origin.
struct Frame {
  Vec3 xAxis{1.0, 0.0, 0.0};
  Vec3 yAxis{0.0, 1.0, 0.0};
  Vec3 zAxis{0.0, 0.0, 1.0};
  Vec3 origin{};

  Frame() = default;
  Frame(const Vec3& x, const Vec3& y, const Vec3& z, const Vec3& o)
      : xAxis(x), yAxis(y), zAxis(z), origin(o) {}
  // Rows 0 to 2 of the matrix's four columns; the inverse of Mat4(xAxis, yAxis, zAxis, origin).
  explicit Frame(const Mat4& m);

  // Turns the axes by three angles in radians; the origin stays. Every step rebuilds the second
  // axis as -cross(zAxis, xAxis), so even a turn by (0, 0, 0) flips the default yAxis to
  // (0, -1, 0).
  void rotate(double a1, double a2, double a3);
};
