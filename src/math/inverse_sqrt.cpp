#include "math/inverse_sqrt.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

double fastInverseSqrt(double x) {
  // The magic constant belongs to the float layout, so the estimate is made on a float; bit_cast
  // reinterprets without the aliasing fault of a pointer cast.
  // Clamped first: a double beyond the float range has no float value to convert to.
  const double inRange = std::fmin(std::fmax(x, -static_cast<double>(FLT_MAX)), FLT_MAX);
  const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(inRange));
  const double y = std::bit_cast<float>(0x5F3759DFu - (bits >> 1));
  return y * (1.5 - 0.5 * x * y * y);
}
