/*
 * Text form of a Vec4, each component written by numberText.
 */
#include "math/vec4.h"

#include <cmath>

#include "core/number_text.h"

std::string toString(const Vec4& v) {
  return "x: " + numberText(v.x) + ", y: " + numberText(v.y) + ", z: " + numberText(v.z) +
         ", w: " + numberText(v.w);
}
