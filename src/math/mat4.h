#pragma once

#include <array>
#include <cstdint>
#include <string>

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
  explicit Mat4(double s);
  // Columns (a, 0), (b, 0), (c, 0), (d, 1).
  Mat4(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d);

  void setIdentity();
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
