/*
 * Checks that numberText prints a double in %g style with sixteen significant digits: no trailing
 * zeros, exponents for large and tiny magnitudes, and signed zero and inf kept.
 */
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <limits>

TEST(NumberText, FormatsAsSixteenSignificantDigits) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {1.0, "1"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {1.0 / 3.0, "0.3333333333333333"},
      {1e20, "1e+20"},
      {1.5e-7, "1.5e-07"},
      {123456789012345678.0, "1.234567890123457e+17"},
      {std::numeric_limits<double>::infinity(), "inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(numberText(c.value), c.text);
}
