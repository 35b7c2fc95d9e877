#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Rounding to the nearest integer with halves going to the even neighbour, computed without
// the FPU rounding mode and without library calls: the draw pass rounds six values per spark
// and the update three, with random fractions, in the game's busiest frame.

// For |x| < 2^52. Only exact halves take a branch; x - whole is exact.
inline std::int64_t nearestHalfEven(double x) {
  const auto whole = static_cast<std::int64_t>(x);  // toward zero
  const double frac = x - static_cast<double>(whole);
  std::int64_t r =
      whole + static_cast<std::int64_t>(frac > 0.5) - static_cast<std::int64_t>(frac < -0.5);
  if (std::fabs(frac) == 0.5) r = whole + (whole & 1) * (frac > 0.0 ? 1 : -1);
  return r;
}

inline double roundHalfEven(double x) {
  if (!(std::fabs(x) < 4503599627370496.0)) return x;  // from 2^52 on already whole; NaN, inf
  return static_cast<double>(nearestHalfEven(x));
}

// Pixel coordinates: saturating, so a point far off screen stays far off. NaN gives 0.
inline std::int32_t roundHalfEvenSaturated(double x) {
  if (std::fabs(x) < 2147483648.0) {
    const std::int64_t r = nearestHalfEven(x);
    return r > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                        : static_cast<std::int32_t>(r);
  }
  if (std::isnan(x)) return 0;
  return x < 0.0 ? std::numeric_limits<std::int32_t>::min()
                 : std::numeric_limits<std::int32_t>::max();
}

// Colour channels: modulo 2^32, which keeps the low bits that drawing reads even when a huge
// step carries a channel out of range. NaN and infinities give 0.
inline std::int32_t roundHalfEvenWrapped(double x) {
  if (std::fabs(x) < 2147483648.0)
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(nearestHalfEven(x)));
  if (!std::isfinite(x)) return 0;
  const double low = std::fmod(roundHalfEven(x), 4294967296.0);  // exact, within +-2^32
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(low)));
}
