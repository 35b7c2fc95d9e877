#pragma once

#include <cstdint>

// A colour whose channels may run outside 0..255 during a particle's life.
struct IntColor {
  std::int32_t r = 0;
  std::int32_t g = 0;
  std::int32_t b = 0;
};
