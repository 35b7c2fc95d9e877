#pragma once

#include <cstdint>
#include <string>

#include "math/vec2.h"

// The music track last started.
struct MusicTrack {
  std::string name;
  Vec2 position;
  std::int32_t wave = 0;
};
