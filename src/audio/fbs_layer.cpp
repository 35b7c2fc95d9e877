#include "audio/fbs_layer.h"

#include "audio/decode_check.h"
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

std::int32_t addDeferredWave(FbsLayer& layer, const char* fileName) {
  if (fileName == nullptr || !IsFileExtension(fileName, ".mp3")) return addWave(layer, fileName);
  layer.waves.push_back(Wave{});
  const auto handle = static_cast<std::int32_t>(layer.waves.size() - 1);
  // A track cut short fails here too, as it would when decoded at once.
  if (!soundFileCutShort(fileName) && mp3StartDecodes(fileName))
    layer.undecoded[handle] = fileName;
  return handle;
}

bool waveLoaded(FbsLayer& layer, std::int32_t handle) {
  const Wave* w = findWave(layer, handle);
  return w != nullptr && (IsWaveValid(*w) || layer.undecoded.contains(handle));
}

const Wave* waveToPlay(FbsLayer& layer, std::int32_t handle) {
  Wave* w = findWave(layer, handle);
  const auto pending = layer.undecoded.find(handle);
  if (w == nullptr || pending == layer.undecoded.end()) return w;
  Wave decoded = LoadWave(pending->second.c_str());
  layer.undecoded.erase(pending);
  if (IsWaveValid(decoded)) {
    *w = decoded;
  } else {
    UnloadWave(decoded);  // the file changed since its check: the wave stays empty
  }
  return w;
}

bool releaseWave(FbsLayer& layer, std::int32_t handle) {
  if (layer.undecoded.erase(handle) > 0) return true;
  Wave* w = findWave(layer, handle);
  if (w == nullptr || !IsWaveValid(*w)) return false;
  // Sounds hold their own copy of the samples, so those made from this wave play on.
  UnloadWave(*w);
  *w = Wave{};
  return true;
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
  layer.undecoded.clear();
  for (Wave& w : layer.waves) {
    if (IsWaveValid(w)) UnloadWave(w);
    w = Wave{};
  }
  if (layer.deviceOpened && IsAudioDeviceReady()) CloseAudioDevice();
  layer.deviceOpened = false;
}
