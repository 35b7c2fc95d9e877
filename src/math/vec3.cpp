/*
 * Out-of-line Vec3 helpers: the angle between two vectors, by the same formula as Vec2, and a text
 * form.
 */
#include "math/vec3.h"

#include <cmath>

#include "core/number_text.h"

double angleBetween(const Vec3& a, const Vec3& b) {
  const double c = dot(a, b) / (length(b) * length(a));
  return std::atan2(std::sqrt(1.0 - c * c), c);
}

std::string toString(const Vec3& v) {
  return "x: " + numberText(v.x) + ", y: " + numberText(v.y) + ", z: " + numberText(v.z);
}
