// The audio layer over raylib's audio module. Each call first pumps every sound (see
// pumpLayer), so repeats and the release of finished FBS_PLAY_WAVE sounds happen at the next
// call after a play ends; the game calls FBS_GET_SOUNDLOOPS every frame, which keeps repeats
// within a frame of each other.
#include "audio/fbs_layer.h"
#include "audio/fbsound.h"
#include "core/clock.h"
#include "raylib.h"

FbsLayer& fbsLayer() {
  static FbsLayer state;
  return state;
}

namespace {

FbsLayer& pumped() {
  FbsLayer& l = fbsLayer();
  watchDevice(l, clockSeconds());
  pumpLayer(l);
  return l;
}

FbsSound* pumpedSound(std::int32_t handle) { return findSound(pumped(), handle); }

}  // namespace

bool FBS_SET_PLUGPATH(const char* path) {
  if (path == nullptr) return false;
  fbsLayer().plugPath = path;
  return true;
}

bool FBS_INIT(std::int32_t rate, std::int32_t channels, std::int32_t buffers, std::int32_t frames,
              std::int32_t plugIndex, std::int32_t deviceIndex) {
  FbsLayer& l = fbsLayer();
  // raylib chooses its own device format and mixing buffers; the settings are kept as given.
  l.rate = rate;
  l.channels = channels;
  l.buffers = buffers;
  l.frames = frames;
  l.plugIndex = plugIndex;
  l.deviceIndex = deviceIndex;
  return openDevice(l);
}

bool FBS_LOAD_WAVFILE(const char* fileName, std::int32_t* wave) {
  const std::int32_t handle = addWave(fbsLayer(), fileName);
  // The handle is written even for a failed load, so the caller's entry names its own empty
  // wave instead of keeping a number that may belong to another.
  if (wave != nullptr) *wave = handle;
  return wave != nullptr && IsWaveValid(*findWave(fbsLayer(), handle));
}

bool FBS_LOAD_MP3FILE(const char* fileName, std::int32_t* wave, const char* /*tmpFile*/) {
  // raylib decodes MP3 in memory, so no temporary file is needed; the decoding waits for the
  // first sound made from the track.
  const std::int32_t handle = addDeferredWave(fbsLayer(), fileName);
  if (wave != nullptr) *wave = handle;
  return wave != nullptr && waveLoaded(fbsLayer(), handle);
}

bool FBS_CREATE_SOUND(std::int32_t wave, std::int32_t* sound) {
  FbsLayer& l = pumped();
  const Wave* w = waveToPlay(l, wave);
  FbsSound made = w != nullptr ? makeSound(*w, deviceOpen(l)) : FbsSound{};
  // Made again from its wave when a device comes (back) later.
  if (w != nullptr && IsWaveValid(*w)) made.wave = wave;
  // Every call takes a handle of its own: a voice left with a shared default handle would
  // report another voice's loops.
  const std::int32_t handle = addSound(l, made);
  if (sound != nullptr) *sound = handle;
  return sound != nullptr && isLive(made);
}

bool FBS_PLAY_SOUND(std::int32_t sound, std::int32_t loops) {
  FbsSound* s = pumpedSound(sound);
  return s != nullptr && startSound(*s, loops);
}

bool FBS_GET_SOUNDLOOPS(std::int32_t sound, std::int32_t* loops) {
  FbsSound* s = pumpedSound(sound);
  if (loops == nullptr) return false;
  // A sound gone quiet with its device reports idle, whatever it still owes.
  *loops = s != nullptr && isLive(*s) ? s->loopsLeft : 0;
  return s != nullptr && isLive(*s);
}

bool FBS_SET_SOUNDVOLUME(std::int32_t sound, float volume) {
  FbsSound* s = pumpedSound(sound);
  if (s == nullptr || (!isLive(*s) && s->wave < 0)) return false;
  setVolume(*s, volume);  // kept for a device opened anew
  return isLive(*s);
}

bool FBS_SET_SOUNDPAN(std::int32_t sound, float pan) {
  FbsSound* s = pumpedSound(sound);
  if (s == nullptr || (!isLive(*s) && s->wave < 0)) return false;
  setPan(*s, pan);
  return isLive(*s);
}

bool FBS_GET_SOUNDPAUSED(std::int32_t sound, bool* paused) {
  FbsSound* s = pumpedSound(sound);
  if (paused == nullptr) return false;
  *paused = s != nullptr && s->paused;
  return s != nullptr && isLive(*s);
}

bool FBS_SET_SOUNDPAUSED(std::int32_t sound, bool paused) {
  FbsSound* s = pumpedSound(sound);
  return s != nullptr && setSoundPaused(*s, paused);
}

bool FBS_DESTROY_SOUND(std::int32_t* sound) {
  if (sound == nullptr) return false;
  FbsSound* s = pumpedSound(*sound);
  if (s == nullptr) return false;
  const bool live = isLive(*s);
  releaseSound(*s);  // one gone quiet with its device is not made again either
  return live;
}

bool FBS_DESTROY_WAVE(std::int32_t* wave) {
  if (wave == nullptr) return false;
  return releaseWave(pumped(), *wave);
}

bool FBS_PLAY_WAVE(std::int32_t wave, std::int32_t loops, float speed, float volume, float pan,
                   std::int32_t* sound) {
  FbsLayer& l = pumped();
  const Wave* w = loops >= 1 ? waveToPlay(l, wave) : findWave(l, wave);
  FbsSound s = w != nullptr && loops >= 1 ? makeSound(*w, deviceOpen(l)) : FbsSound{};
  s.managed = true;
  if (isLive(s)) {
    s.wave = wave;
    setPitch(s, speed);
    setVolume(s, volume);
    setPan(s, pan);
    startSound(s, loops);
  }
  const bool started = isLive(s);
  if (sound != nullptr) {
    *sound = addSound(l, s);
  } else if (started) {
    l.unnamed.push_back(s);
  }
  return started;
}

bool FBS_SET_MASTERVOLUME(float volume) {
  FbsLayer& l = pumped();
  l.masterVolume = clampVolume(volume);  // a device opened anew gets it too
  if (!deviceOpen(l)) return false;
  SetMasterVolume(l.masterVolume);
  return true;
}
