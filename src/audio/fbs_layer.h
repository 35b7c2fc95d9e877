#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/fbs_sound.h"
#include "raylib.h"

// Everything the audio layer keeps: its settings and the handle tables. A handle is an index
// into `waves` or `sounds`; entries are never removed, so handles are never reused and a
// released one simply answers "idle".
struct FbsLayer {
  std::string plugPath;  // remembered only: raylib needs no plug-ins
  std::int32_t rate = 0;
  std::int32_t channels = 0;
  std::int32_t buffers = 0;
  std::int32_t frames = 0;
  std::int32_t plugIndex = 0;
  std::int32_t deviceIndex = 0;
  bool deviceOpened = false;  // this layer opened raylib's device and closes it at exit
  float masterVolume = 1.0f;
  std::vector<Wave> waves;        // zeroed when the load failed or the wave was destroyed
  std::vector<FbsSound> sounds;
  std::vector<FbsSound> unnamed;  // FBS_PLAY_WAVE sounds nobody holds a handle to

  FbsLayer() = default;
  ~FbsLayer();
  FbsLayer(const FbsLayer&) = delete;
  FbsLayer& operator=(const FbsLayer&) = delete;
};

// Null for a handle never handed out.
Wave* findWave(FbsLayer& layer, std::int32_t handle);
FbsSound* findSound(FbsLayer& layer, std::int32_t handle);
// The next handle, and its entry: a wave decoded from the file, or an empty one.
std::int32_t addWave(FbsLayer& layer, const char* fileName);
std::int32_t addSound(FbsLayer& layer, FbsSound sound);
// Repeats and releases the sounds whose play has ended; run at every call.
void pumpLayer(FbsLayer& layer);
// Releases every sound and wave and closes the device if this layer opened it.
void shutDownLayer(FbsLayer& layer);
