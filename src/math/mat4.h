#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "math/rounded_product.h"
#include "math/vec2.h"
#include "math/vec3.h"
#include "math/vec4.h"

// 4x4 double matrix stored column by column: m[4j + i] is row i, column j. Vectors are columns
// multiplied from the right, so m[12..14] is the translation and m[3], m[7], m[11], m[15] the
// bottom row. Angles in degrees are converted with the library's degree factor
// 0.017453292222222222 (3.1415926 / 180), not the exact pi / 180.
struct Mat4 {
  std::array<double, 16> m;

  // All sixteen elements s; Mat4(0.0) is the zero matrix. Explicit so that a scalar never turns
  // into a matrix operand.
  explicit Mat4(double s) : m{s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s} {}
  // Columns (a, 0), (b, 0), (c, 0), (d, 1).
  Mat4(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d)
      : m{a.x, a.y, a.z, 0.0, b.x, b.y, b.z, 0.0, c.x, c.y, c.z, 0.0, d.x, d.y, d.z, 1.0} {}

  void setIdentity() {
    m = {1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0};
  }
  // Column j must be 0 to 3. The Vec3 form leaves row 3 as it was.
  void setColumn(std::int32_t j, const Vec3& a);
  void setColumn(std::int32_t j, const Vec4& q);
  Vec4 column(std::int32_t j) const;

  // These post-multiply: the receiver M becomes M x T.
  void translate(const Vec2& v);
  void translate(const Vec3& v);
  void translate(double x, double y, double z);
  void translate(std::int32_t x, std::int32_t y, std::int32_t z);
  void scale(double s);
  void scale(double sx, double sy, double sz);
  // Degrees; M becomes M x Rx x Ry x Rz, each zero angle left out.
  void rotateEuler(double ax, double ay, double az);
  void rotateEuler(std::int32_t ax, std::int32_t ay, std::int32_t az);
  void rotateEuler(const Vec3& v);

  // Normalizes the caller's axis in place, then writes the 3x3 block and m15 = 1; the
  // translation and bottom-row elements m3, m7, m11 keep their values. A positive angle about
  // +z turns +x towards -y, the opposite sense to rotateEuler.
  void setAxisRotation(Vec3& axis, double angleDegrees);

  // Overwrites the receiver with the view matrix that takes eye to the origin and target onto
  // the negative z axis.
  void lookAtView(const Vec3& eye, const Vec3& target, const Vec3& up);
};

// Products sum r[4j + i] = M[i]N[4j] + M[4 + i]N[4j + 1] + ... strictly left to right; the
// product is formed apart from the operands, so M *= M gives M squared.
Mat4& operator*=(Mat4& a, const Mat4& b);
Mat4 operator*(const Mat4& a, const Mat4& b);

// Transforms take the point as (x, y, z, 1): a Vec4 operand's w is ignored, and the in-place
// Vec3 form drops the resulting w without dividing by it.
Vec2 operator*(const Vec2& p, const Mat4& m);
Vec4 operator*(const Vec3& p, const Mat4& m);
Vec4 operator*(const Vec4& p, const Mat4& m);
Vec3& operator*=(Vec3& p, const Mat4& m);
Vec4& operator*=(Vec4& p, const Mat4& m);

// Orientation placed at position, its z axis pointing from target back to position.
Mat4 lookAtModel(const Vec3& position, const Vec3& target);
// Inverse of a rotation-plus-translation matrix: transposed 3x3 block, rotated negated
// translation, bottom row (0, 0, 0, 1).
Mat4 rigidInverse(const Mat4& m);
Mat4 rotationPart(const Mat4& m);
// Projects onto plane (A, B, C, D) from light (a point when w = 1, a direction when w = 0).
Mat4 shadowMatrix(const Vec4& light, const Vec4& plane);
// a is the whole vertical angle in radians, used without halving.
Mat4 perspectiveInfinite(double a, double aspect, double zNear);
Mat4 perspective(double fovyDegrees, double aspect, double zNear, double zFar);
double cotangent(double a);

// Orthonormal right-handed basis whose third column is normalized(d): columns 0 and 1 are
// perpendicular unit vectors with cross(column 0, column 1) = column 2; zero translation.
// A zero d gives columns (1, 0, 0), (0, 1, 0), (0, 0, 0).
Mat4 basisFromDirection(const Vec3& d);

// Sixteen lines "(k ) value" for k < 10 and "(k) value" from 10 on, each ending in "\r\n".
std::string toString(const Mat4& m);

// ---- Inline definitions: the operations a caller runs in loops, folded into the caller's code
// and rounded as math/rounded_product.h describes, whatever the caller's flags.

// Element (i, j) of the product a x b.
inline double productElement(const std::array<double, 16>& a, const std::array<double, 16>& b,
                             int i, int j) {
  return roundedProduct(a[i], b[4 * j]) + roundedProduct(a[4 + i], b[4 * j + 1]) +
         roundedProduct(a[8 + i], b[4 * j + 2]) + roundedProduct(a[12 + i], b[4 * j + 3]);
}

inline Mat4& operator*=(Mat4& a, const Mat4& b) {
  // Written out rather than looped, so that a compiler at -O2 keeps it in registers too; the
  // product goes into a separate array first, since b may be a itself.
  const auto& x = a.m;
  const auto& y = b.m;
  const std::array<double, 16> r = {
      productElement(x, y, 0, 0), productElement(x, y, 1, 0), productElement(x, y, 2, 0),
      productElement(x, y, 3, 0), productElement(x, y, 0, 1), productElement(x, y, 1, 1),
      productElement(x, y, 2, 1), productElement(x, y, 3, 1), productElement(x, y, 0, 2),
      productElement(x, y, 1, 2), productElement(x, y, 2, 2), productElement(x, y, 3, 2),
      productElement(x, y, 0, 3), productElement(x, y, 1, 3), productElement(x, y, 2, 3),
      productElement(x, y, 3, 3)};
  a.m = r;
  return a;
}

inline Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r = a;
  r *= b;
  return r;
}

inline Vec2 operator*(const Vec2& p, const Mat4& m) {
  const auto& e = m.m;
  return {roundedProduct(e[0], p.x) + roundedProduct(e[4], p.y) + e[12],
          roundedProduct(e[1], p.x) + roundedProduct(e[5], p.y) + e[13]};
}

inline Vec4 operator*(const Vec3& p, const Mat4& m) {
  const auto& e = m.m;
  return {
      roundedProduct(e[0], p.x) + roundedProduct(e[4], p.y) + roundedProduct(e[8], p.z) + e[12],
      roundedProduct(e[1], p.x) + roundedProduct(e[5], p.y) + roundedProduct(e[9], p.z) + e[13],
      roundedProduct(e[2], p.x) + roundedProduct(e[6], p.y) + roundedProduct(e[10], p.z) + e[14],
      roundedProduct(e[3], p.x) + roundedProduct(e[7], p.y) + roundedProduct(e[11], p.z) + e[15]};
}

inline Vec4 operator*(const Vec4& p, const Mat4& m) { return Vec3(p.x, p.y, p.z) * m; }

inline Vec3& operator*=(Vec3& p, const Mat4& m) {
  p = static_cast<Vec3>(p * m);
  return p;
}

inline Vec4& operator*=(Vec4& p, const Mat4& m) {
  p = p * m;
  return p;
}

inline Mat4 rigidInverse(const Mat4& m) {
  const auto& e = m.m;
  const double t0 =
      -(roundedProduct(e[0], e[12]) + roundedProduct(e[1], e[13]) + roundedProduct(e[2], e[14]));
  const double t1 =
      -(roundedProduct(e[4], e[12]) + roundedProduct(e[5], e[13]) + roundedProduct(e[6], e[14]));
  const double t2 =
      -(roundedProduct(e[8], e[12]) + roundedProduct(e[9], e[13]) + roundedProduct(e[10], e[14]));
  // The 3x3 block transposed, then the translation.
  return Mat4(Vec3(e[0], e[4], e[8]), Vec3(e[1], e[5], e[9]), Vec3(e[2], e[6], e[10]),
              Vec3(t0, t1, t2));
}

inline void Mat4::lookAtView(const Vec3& eye, const Vec3& target, const Vec3& up) {
  const Vec3 f = normalized(eye - target);
  const Vec3 sRaw = cross(f, up);
  const Vec3 uRaw = cross(sRaw, f);
  const Vec3 s = normalized(sRaw);
  const Vec3 u = normalized(uRaw);
  // The rows -s, u, f post-multiplied by the translation by -eye: the product translate()
  // forms, with the ones and zeros of both factors folded in. A 3x3 element sums its own value,
  // the others times 0 (signed zeros while they are finite) and a last 0 x 0, that is its own
  // value + 0.0: the same bits, -0 turned into +0 included. The translation sums are the
  // product's own. An infinity or NaN in s, u, f or eye reaches a translation element; then the
  // products with 0 carry it into the 3x3 block too, and the full product is taken.
  const double ex = -eye.x;
  const double ey = -eye.y;
  const double ez = -eye.z;
  const double t0 =
      roundedProduct(-s.x, ex) + roundedProduct(-s.y, ey) + roundedProduct(-s.z, ez) + 0.0;
  const double t1 =
      roundedProduct(u.x, ex) + roundedProduct(u.y, ey) + roundedProduct(u.z, ez) + 0.0;
  const double t2 =
      roundedProduct(f.x, ex) + roundedProduct(f.y, ey) + roundedProduct(f.z, ez) + 0.0;
  if (!std::isfinite(t0 + t1 + t2)) {
    m = {-s.x, u.x, f.x, 0.0, -s.y, u.y, f.y, 0.0, -s.z, u.z, f.z, 0.0, 0.0, 0.0, 0.0, 1.0};
    translate(-eye);
    return;
  }
  // One column a line.
  // clang-format off
  m = {-s.x + 0.0, u.x + 0.0, f.x + 0.0, 0.0,
       -s.y + 0.0, u.y + 0.0, f.y + 0.0, 0.0,
       -s.z + 0.0, u.z + 0.0, f.z + 0.0, 0.0,
       t0, t1, t2, 1.0};
  // clang-format on
}

inline Mat4 perspective(double fovyDegrees, double aspect, double zNear, double zFar) {
  // This builder alone uses the full-precision pi.
  constexpr double pi = 3.141592653589793;
  const double top = roundedProduct(zNear, std::tan(roundedProduct(pi, fovyDegrees) / 360.0));
  const double right = roundedProduct(aspect, top);
  const double left = -right;
  const double bottom = -top;
  Mat4 r(0.0);
  r.m[0] = roundedProduct(2.0, zNear) / (right - left);
  r.m[5] = roundedProduct(2.0, zNear) / (top - bottom);
  r.m[8] = (right + left) / (right - left);
  r.m[9] = (top + bottom) / (top - bottom);
  r.m[10] = (-zNear - zFar) / (zFar - zNear);
  r.m[11] = -1.0;
  r.m[14] = roundedProduct(-(2.0 * zNear), zFar) / (zFar - zNear);
  return r;
}
