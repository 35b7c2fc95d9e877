#include "math/vec3.h"

#include <cmath>

#include "core/number_text.h"

Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator+(const Vec3& a, double s) { return {a.x + s, a.y + s, a.z + s}; }
Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator-(const Vec3& a, double s) { return {a.x - s, a.y - s, a.z - s}; }
Vec3 operator-(const Vec3& a) { return {-a.x, -a.y, -a.z}; }
Vec3 operator*(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
Vec3 operator*(const Vec3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
Vec3 operator/(const Vec3& a, const Vec3& b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }
Vec3 operator/(const Vec3& a, double s) { return {a.x / s, a.y / s, a.z / s}; }

Vec3& operator*=(Vec3& v, double s) {
  v.x = s * v.x;
  v.y = s * v.y;
  v.z = s * v.z;
  return v;
}

Vec3& operator+=(Vec3& v, const Vec3& b) {
  v.x = b.x + v.x;
  v.y = b.y + v.y;
  v.z = b.z + v.z;
  return v;
}

bool operator==(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

double dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double length(const Vec3& v) {
  const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return len == 0.0 ? 1.0 : len;
}

void Vec3::normalize() { *this = *this / length(*this); }
Vec3 normalized(const Vec3& v) { return v / length(v); }

double distance(const Vec3& a, const Vec3& b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double dz = b.z - a.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double angleBetween(const Vec3& a, const Vec3& b) {
  const double c = dot(a, b) / (length(b) * length(a));
  return std::atan2(std::sqrt(1.0 - c * c), c);
}

std::string toString(const Vec3& v) {
  return "x: " + numberText(v.x) + ", y: " + numberText(v.y) + ", z: " + numberText(v.z);
}
