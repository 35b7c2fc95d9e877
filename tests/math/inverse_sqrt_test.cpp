#include "math/inverse_sqrt.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One Newton step after the bit estimate keeps the relative error under 0.2 % across the
// single-precision normal range.
TEST(FastInverseSqrt, ApproximatesWithinTheBound) {
  const double inputs[] = {1e-37, 1e-30, 1e-5, 0.25, 1, 2, 3.14159, 4, 100, 12345.678, 1e20, 3e38};
  for (double x : inputs) {
    const double exact = 1 / std::sqrt(x);
    EXPECT_LT(std::fabs(fastInverseSqrt(x) - exact) / exact, 0.002) << x;
  }
}

}  // namespace
