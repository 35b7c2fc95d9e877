#include "math/mat4.h"

#include <cassert>
#include <cmath>

#include "core/number_text.h"

namespace {

// 3.1415926 / 180: the library's degrees use this truncated pi on purpose.
constexpr double degreeFactor = 0.017453292222222222;

Mat4 identity() {
  Mat4 r(0.0);
  r.setIdentity();
  return r;
}

}  // namespace

void Mat4::setColumn(std::int32_t j, const Vec3& a) {
  assert(j >= 0 && j < 4);
  m[4 * j] = a.x;
  m[4 * j + 1] = a.y;
  m[4 * j + 2] = a.z;
}

void Mat4::setColumn(std::int32_t j, const Vec4& q) {
  assert(j >= 0 && j < 4);
  m[4 * j] = q.x;
  m[4 * j + 1] = q.y;
  m[4 * j + 2] = q.z;
  m[4 * j + 3] = q.w;
}

Vec4 Mat4::column(std::int32_t j) const {
  assert(j >= 0 && j < 4);
  return {m[4 * j], m[4 * j + 1], m[4 * j + 2], m[4 * j + 3]};
}

void Mat4::translate(const Vec2& v) { translate(v.x, v.y, 0.0); }
void Mat4::translate(const Vec3& v) { translate(v.x, v.y, v.z); }

void Mat4::translate(double x, double y, double z) {
  Mat4 t = identity();
  t.m[12] = x;
  t.m[13] = y;
  t.m[14] = z;
  *this *= t;
}

void Mat4::translate(std::int32_t x, std::int32_t y, std::int32_t z) {
  translate(static_cast<double>(x), static_cast<double>(y), static_cast<double>(z));
}

void Mat4::scale(double s) { scale(s, s, s); }

void Mat4::scale(double sx, double sy, double sz) {
  Mat4 t = identity();
  t.m[0] = sx;
  t.m[5] = sy;
  t.m[10] = sz;
  *this *= t;
}

namespace {

// Post-multiplies by the identity turned in the plane of axes i and j:
// element (i, i) = c, (j, i) = s, (i, j) = -s, (j, j) = c, stored at 4*col + row.
void rotateInPlane(Mat4& m, double degrees, int i, int j) {
  if (degrees == 0.0) return;
  const double theta = degrees * degreeFactor;
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  Mat4 r = identity();
  r.m[4 * i + i] = c;
  r.m[4 * i + j] = s;
  r.m[4 * j + i] = -s;
  r.m[4 * j + j] = c;
  m *= r;
}

}  // namespace

void Mat4::rotateEuler(double ax, double ay, double az) {
  rotateInPlane(*this, ax, 1, 2);
  rotateInPlane(*this, ay, 2, 0);
  rotateInPlane(*this, az, 0, 1);
}

void Mat4::rotateEuler(std::int32_t ax, std::int32_t ay, std::int32_t az) {
  rotateEuler(static_cast<double>(ax), static_cast<double>(ay), static_cast<double>(az));
}

void Mat4::rotateEuler(const Vec3& v) { rotateEuler(v.x, v.y, v.z); }

void Mat4::setAxisRotation(Vec3& axis, double angleDegrees) {
  axis.normalize();
  const double theta = angleDegrees * degreeFactor;
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  const double t = 1.0 - c;
  const double x = axis.x;
  const double y = axis.y;
  const double z = axis.z;
  m[0] = c + t * (x * x);
  m[5] = c + t * (y * y);
  m[10] = c + t * (z * z);
  m[4] = t * x * y + s * z;
  m[1] = t * x * y - s * z;
  m[8] = t * x * z - s * y;
  m[2] = t * x * z + s * y;
  m[9] = t * y * z + s * x;
  m[6] = t * y * z - s * x;
  m[15] = 1.0;
}

Mat4 lookAtModel(const Vec3& position, const Vec3& target) {
  const Vec3 z = normalized(position - target);
  // Looking straight up or down, (0, 1, 0) is parallel to z and cannot fix the roll.
  const Vec3 up = std::fabs(z.y) > 0.9999 ? Vec3(0.0, 0.0, 1.0) : Vec3(0.0, 1.0, 0.0);
  const Vec3 x = normalized(-cross(z, up));
  const Vec3 y = normalized(-cross(x, z));
  return Mat4(x, y, z, position);
}

Mat4 rotationPart(const Mat4& m) {
  Mat4 r = m;
  r.m[12] = r.m[13] = r.m[14] = 0.0;
  return r;
}

Mat4 shadowMatrix(const Vec4& light, const Vec4& plane) {
  const double d = dot(light, plane);
  const double l[4] = {light.x, light.y, light.z, light.w};
  const double p[4] = {plane.x, plane.y, plane.z, plane.w};
  Mat4 r(0.0);
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) r.m[4 * j + i] = (i == j ? d : 0.0) - l[i] * p[j];
  }
  return r;
}

Mat4 perspectiveInfinite(double a, double aspect, double zNear) {
  const double f = 1.0 / std::tan(a);
  Mat4 r(0.0);
  r.m[0] = f / aspect;
  r.m[5] = f;
  r.m[10] = -1.0;
  r.m[11] = -1.0;
  r.m[14] = -2.0 * zNear;
  return r;
}

double cotangent(double a) { return 1.0 / std::tan(a); }

Mat4 basisFromDirection(const Vec3& d) {
  // Duff et al., "Building an orthonormal basis, revisited" (2017): no branch on a helper axis
  // and no division by zero, since sign + n.z never vanishes.
  const Vec3 n = normalized(d);
  const double sign = std::copysign(1.0, n.z);
  const double a = -1.0 / (sign + n.z);
  const double b = n.x * n.y * a;
  const Vec3 u(1.0 + sign * n.x * n.x * a, sign * b, -sign * n.x);
  const Vec3 v(b, sign + n.y * n.y * a, -n.y);
  return Mat4(u, v, n, Vec3());
}

std::string toString(const Mat4& m) {
  // numberText never yields blanks, so the lines need no trimming.
  std::string text;
  for (std::size_t k = 0; k < m.m.size(); ++k) {
    text += "(" + std::to_string(k) + (k < 10 ? " ) " : ") ") + numberText(m.m[k]) + "\r\n";
  }
  return text;
}
