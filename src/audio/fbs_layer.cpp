#include "audio/fbs_layer.h"

#include "audio/sound_file_check.h"

FbsLayer::~FbsLayer() { shutDownLayer(*this); }

Wave* findWave(FbsLayer& layer, std::int32_t handle) {
  if (handle < 0 || static_cast<std::size_t>(handle) >= layer.waves.size()) return nullptr;
  return &layer.waves[static_cast<std::size_t>(handle)];
}

FbsSound* findSound(FbsLayer& layer, std::int32_t handle) {
  if (handle < 0 || static_cast<std::size_t>(handle) >= layer.sounds.size()) return nullptr;
  return &layer.sounds[static_cast<std::size_t>(handle)];
}

std::int32_t addWave(FbsLayer& layer, const char* fileName) {
  Wave wave{};
  // Decoding needs no device, so a readable file reports success either way. A file cut
  // short is damaged: raylib would fill the missing part of the wave with whatever memory held.
  if (fileName != nullptr && *fileName != '\0') {
    if (soundFileCutShort(fileName))
      TraceLog(LOG_WARNING, "AUDIO: [%s] holds less sound than its header declares", fileName);
    else
      wave = LoadWave(fileName);
  }
  if (!IsWaveValid(wave)) {
    UnloadWave(wave);  // frees whatever a half-read file left behind; a null pointer is fine
    wave = Wave{};
  }
  layer.waves.push_back(wave);
  return static_cast<std::int32_t>(layer.waves.size() - 1);
}

std::int32_t addSound(FbsLayer& layer, FbsSound sound) {
  layer.sounds.push_back(sound);
  return static_cast<std::int32_t>(layer.sounds.size() - 1);
}

void pumpLayer(FbsLayer& layer) {
  for (FbsSound& s : layer.sounds) {
    pumpSound(s);
    if (s.managed && s.loopsLeft == 0) releaseSound(s);
  }
  for (FbsSound& s : layer.unnamed) {
    pumpSound(s);
    if (s.loopsLeft == 0) releaseSound(s);
  }
  std::erase_if(layer.unnamed, [](const FbsSound& s) { return !isLive(s); });
}

void shutDownLayer(FbsLayer& layer) {
  for (FbsSound& s : layer.sounds) releaseSound(s);
  for (FbsSound& s : layer.unnamed) releaseSound(s);
  layer.unnamed.clear();
  for (Wave& w : layer.waves) {
    if (IsWaveValid(w)) UnloadWave(w);
    w = Wave{};
  }
  if (layer.deviceOpened && IsAudioDeviceReady()) CloseAudioDevice();
  layer.deviceOpened = false;
}
