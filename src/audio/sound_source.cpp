/*
 * Makes one voice of a source, or every voice when the index is negative, follow a borrowed
 * position.
 */
#include "audio/sound_source.h"

std::uint8_t attachTarget(SoundSource& source, const Vec2* target, std::int32_t voice) {
  if (target == nullptr) return 0;
  if (voice < 0) {
    for (Voice& v : source.voices) {
      v.followTarget = target;
      v.follows = 0xFF;
    }
    return 0xFF;
  }
  // An index past the last voice attaches nothing.
  if (static_cast<std::size_t>(voice) >= source.voices.size()) return 0;
  Voice& v = source.voices[static_cast<std::size_t>(voice)];
  v.followTarget = target;
  v.follows = 0xFF;
  return 0xFF;
}
