#include "math/vec4.h"

#include <cmath>

#include "core/number_text.h"

Vec4 operator+(const Vec4& a, const Vec4& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
Vec4 operator+(const Vec4& a, double s) { return {a.x + s, a.y + s, a.z + s, a.w + s}; }
Vec4 operator-(const Vec4& a, const Vec4& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
Vec4 operator-(const Vec4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
Vec4 operator*(const Vec4& a, const Vec4& b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
}
Vec4 operator*(const Vec4& a, double s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
Vec4 operator/(const Vec4& a, const Vec4& b) {
  return {a.x / b.x, a.y / b.y, a.z / b.z, a.w / b.w};
}
Vec4 operator/(const Vec4& a, double s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
Vec4 operator/(const Vec4& a, std::int32_t n) { return a / static_cast<double>(n); }

Vec4& operator*=(Vec4& v, double s) {
  v.x = s * v.x;
  v.y = s * v.y;
  v.z = s * v.z;
  v.w = s * v.w;
  return v;
}

double dot(const Vec4& a, const Vec4& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

Vec4 cross(const Vec4& a, const Vec4& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, a.w};
}

double length(const Vec4& v) {
  const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w);
  return len == 0.0 ? 1.0 : len;
}

void Vec4::normalize() { *this = *this / length(*this); }
Vec4 normalized(const Vec4& v) { return v / length(v); }

double distance(const Vec4& a, const Vec4& b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double dz = b.z - a.z;
  const double dw = b.w - a.w;
  return std::sqrt(dx * dx + dy * dy + dz * dz + dw * dw);
}

std::string toString(const Vec4& v) {
  return "x: " + numberText(v.x) + ", y: " + numberText(v.y) + ", z: " + numberText(v.z) +
         ", w: " + numberText(v.w);
}
