#include "audio/fbs_layer.h"

#include <atomic>

#include "audio/decode_check.h"
#include "audio/sound_file_check.h"
#include "platform/audio_thread.h"

namespace {

std::atomic<unsigned long long> feeds{0};

// How many times a device has asked for samples.
unsigned long long deviceFeedCount() { return feeds.load(std::memory_order_relaxed); }

// raylib's mixer calls this on the audio thread with every block it sends to the device.
void countFeed(void* /*frames*/, unsigned int /*count*/) {
  feeds.fetch_add(1, std::memory_order_relaxed);
  noteAudioThread();
}

// The samples a sound was made from: its wave, or the copy kept after the wave's release.
const Wave* soundSource(FbsLayer& layer, std::int32_t handle) {
  const Wave* w = findWave(layer, handle);
  if (w != nullptr && IsWaveValid(*w)) return w;
  const auto kept = layer.retained.find(handle);
  return kept != layer.retained.end() ? &kept->second : nullptr;
}

template <typename F>
void forEachSound(FbsLayer& layer, F f) {
  for (FbsSound& s : layer.sounds) f(s);
  for (FbsSound& s : layer.unnamed) f(s);
}

bool waveInUse(FbsLayer& layer, std::int32_t handle) {
  bool used = false;
  forEachSound(layer, [&](const FbsSound& s) { used = used || s.wave == handle; });
  return used;
}

void deviceReady(FbsLayer& layer) {
  layer.device = DeviceState::Open;
  layer.deviceOpened = true;
  // A fresh device may take its time to ask for samples (a new PulseAudio null sink takes
  // about two seconds): the watch starts with its first request.
  layer.lastFed = -1.0;
  layer.fedCount = deviceFeedCount();
  SetMasterVolume(layer.masterVolume);
  // raylib keeps its mixed-sample processors across a close, so one counter serves every
  // device opened after it.
  if (!layer.feedCounted) AttachAudioMixedProcessor(countFeed);
  layer.feedCounted = true;
}

void loseDevice(FbsLayer& layer) {
  TraceLog(LOG_WARNING, "AUDIO: the sound server went away: playing on without sound");
  forEachSound(layer, [](FbsSound& s) {
    dropSound(s);
    // The owner of a handle starts it again as it needs; a play the layer started itself
    // (the music) resumes from the start when a device is back.
    if (!s.managed) s.loopsLeft = 0;
  });
  layer.device = DeviceState::Lost;
  startKeeper(layer.keeper, true, layer.retrySeconds);
}

// Makes every sound again on a device opened after it was made, and resumes the plays owed.
void remakeSounds(FbsLayer& layer) {
  forEachSound(layer, [&](FbsSound& s) {
    const Wave* w = s.wave >= 0 ? soundSource(layer, s.wave) : nullptr;
    if (w == nullptr) return;
    remakeSound(s, *w);
    const std::int32_t owed = s.loopsLeft;
    s.loopsLeft = 0;
    if (owed > 0) startSound(s, owed);
  });
}

void regainDevice(FbsLayer& layer) {
  deviceReady(layer);
  TraceLog(LOG_INFO, "AUDIO: a sound server answers again: sound is back");
  remakeSounds(layer);
}

}  // namespace

FbsLayer::~FbsLayer() { shutDownLayer(*this); }

bool openDevice(FbsLayer& layer) {
  if (layer.device != DeviceState::Closed || layer.postponeOpen) return deviceOpen(layer);
  if (!IsAudioDeviceReady()) {
    if (openRaylibDevice()) {
      deviceReady(layer);
    } else if (audioServerCanVanish()) {
      // No server yet: one may start later, as after an upgrade or a log-in.
      layer.device = DeviceState::Lost;
      startKeeper(layer.keeper, false, layer.retrySeconds);
    }
  } else {
    layer.device = DeviceState::Open;  // opened by someone else, who also closes it
  }
  return deviceOpen(layer);
}

bool deviceOpen(const FbsLayer& layer) { return layer.device == DeviceState::Open; }

bool openPostponedDevice(FbsLayer& layer) {
  if (!layer.postponeOpen) return deviceOpen(layer);
  layer.postponeOpen = false;
  if (openDevice(layer)) remakeSounds(layer);
  return deviceOpen(layer);
}

void watchDevice(FbsLayer& layer, double now) {
  if (layer.device == DeviceState::Lost) {
    if (keeperReopened(layer.keeper)) regainDevice(layer);
    return;
  }
  if (layer.device != DeviceState::Open || !layer.deviceOpened || !audioServerCanVanish()) return;
  const bool stalled = layer.lastWatch >= 0.0 && now - layer.lastWatch >= layer.stallSeconds;
  layer.lastWatch = now;
  const unsigned long long count = deviceFeedCount();
  if (count != layer.fedCount || (stalled && layer.lastFed >= 0.0)) {
    layer.lastFed = now;
    layer.fedCount = count;
  } else if (layer.lastFed >= 0.0 && now - layer.lastFed >= layer.quietSeconds) {
    loseDevice(layer);
  }
}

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
  // raylib picks its decoder by the name, so a ".wav" must also be plain PCM (see the check).
  if (fileName != nullptr && *fileName != '\0') {
    if (soundFileCutShort(fileName))
      TraceLog(LOG_WARNING, "AUDIO: [%s] holds less sound than its header declares", fileName);
    else if (IsFileExtension(fileName, ".wav") && FileExists(fileName) &&
             !soundFileIsPlainWav(fileName))
      TraceLog(LOG_WARNING, "AUDIO: [%s] is not a plain PCM WAV file: left silent", fileName);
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
  if (soundFileCutShort(fileName))
    TraceLog(LOG_WARNING, "AUDIO: [%s] holds less sound than its header declares", fileName);
  else if (mp3StartDecodes(fileName))
    layer.undecoded[handle] = fileName;
  else if (FileExists(fileName))
    TraceLog(LOG_WARNING, "AUDIO: [%s] does not decode as MP3: left silent", fileName);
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
  // Sounds hold their own copy of the samples, so those made from this wave play on; the
  // wave stays behind them only to make them again on another device.
  if (waveInUse(layer, handle))
    layer.retained[handle] = *w;
  else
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
  // A sound gone quiet with its device still owes its plays, and stays.
  std::erase_if(layer.unnamed, [](const FbsSound& s) { return s.loopsLeft <= 0; });
  std::erase_if(layer.retained, [&](auto& kept) {
    if (waveInUse(layer, kept.first)) return false;
    UnloadWave(kept.second);
    return true;
  });
}

void shutDownLayer(FbsLayer& layer) {
  bool reopened = false;
  // A keeper stuck inside raylib holds the device: then it is left alone, and so are the sounds.
  const bool keeperEnded = stopKeeper(layer.keeper, 0.3, &reopened);
  if (reopened) layer.device = DeviceState::Open;
  if (keeperEnded) {
    for (FbsSound& s : layer.sounds) releaseSound(s);
    for (FbsSound& s : layer.unnamed) releaseSound(s);
  }
  layer.unnamed.clear();
  layer.undecoded.clear();
  for (Wave& w : layer.waves) {
    if (IsWaveValid(w)) UnloadWave(w);
    w = Wave{};
  }
  for (auto& kept : layer.retained) UnloadWave(kept.second);
  layer.retained.clear();
  if (keeperEnded && layer.deviceOpened && layer.device == DeviceState::Open) {
    // The server may have gone since the last look: a plain close would then wait for ever.
    if (audioServerCanVanish())
      closeDeviceWaking(0.5);
    else
      CloseAudioDevice();
  }
  layer.device = DeviceState::Closed;
  layer.deviceOpened = false;
  layer.postponeOpen = false;  // a layer shut down opens nothing later
}
