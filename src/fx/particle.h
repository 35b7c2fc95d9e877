#pragma once

#include <cstdint>

#include "fx/int_color.h"
#include "math/vec2.h"
#include "raylib.h"

enum ParticleKind : std::int32_t { Burst = 0, Jet = 2, Ring = 3 };

// One pool slot. A new slot is all zero: free, a Burst, no texture.
struct Particle {
  Vec2 position;
  Vec2 velocity;
  std::int8_t alive = 0;  // 0 free, -1 live
  double rotation = 0.0;
  std::int32_t kind = Burst;
  double size = 0.0;
  double growth = 0.0;
  double maxSize = 0.0;
  double expiry = 0.0;
  double drag = 0.0;
  IntColor color;
  IntColor colorRate;
  Texture2D texture{};
};
