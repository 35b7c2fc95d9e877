/*
 * Builds a coordinate frame from a matrix's columns and turns its axes by three successive angles,
 * renormalizing one axis and rebuilding another by a cross product at each step.
 */
#include "math/frame.h"

#include <cmath>

Frame::Frame(const Mat4& m)
    : xAxis(m.m[0], m.m[1], m.m[2]),
      yAxis(m.m[4], m.m[5], m.m[6]),
      zAxis(m.m[8], m.m[9], m.m[10]),
      origin(m.m[12], m.m[13], m.m[14]) {}

void Frame::rotate(double a1, double a2, double a3) {
  Vec3& x = xAxis;
  Vec3& y = yAxis;
  Vec3& z = zAxis;

  double c = std::cos(a1);
  double s = std::sin(a1);
  z = normalized(z * c + y * s);
  y = -cross(z, x);

  c = std::cos(a2);
  s = std::sin(a2);
  z = normalized(z * c - x * s);
  x = cross(z, y);

  c = std::cos(a3);
  s = std::sin(a3);
  x = normalized(x * c + y * s);
  y = -cross(z, x);
}
