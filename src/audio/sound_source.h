#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/voice.h"
#include "math/vec2.h"

// One named sound with a fixed set of voices that can sound at the same time.
struct SoundSource {
  std::string name;
  Vec2 position;  // where the next started voice is placed
  std::vector<Voice> voices;
};

// Makes voice `voice` (every voice when negative) follow `target` while it plays. Returns
// 0xFF when a voice was attached, 0 for a null target or a voice the source does not have.
std::uint8_t attachTarget(SoundSource& source, const Vec2* target, std::int32_t voice);
