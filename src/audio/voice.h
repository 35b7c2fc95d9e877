#pragma once

#include <cstdint>

#include "math/vec2.h"

// One library sound belonging to a source.
struct Voice {
  Vec2 position;
  float volume = 0.0f;  // last volume sent to the library
  float pan = 0.0f;     // last pan sent to the library
  std::int32_t sound = 0;
  std::int32_t loops = 0;              // loop count for the next start
  std::uint8_t follows = 0;            // non-zero: position taken from followTarget while playing
  std::uint8_t startPending = 0;       // non-zero: the next update starts the voice
  const Vec2* followTarget = nullptr;  // borrowed
};
