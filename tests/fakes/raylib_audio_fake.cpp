#include "raylib_audio_fake.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <utility>

#include "raylib.h"

namespace fake_raylib_audio {

State& state() {
  // Never destroyed: the audio layer's own state releases its sounds at exit, after the
  // test's statics are gone.
  static State* s = new State;
  return *s;
}
void reset() { state() = State{}; }

std::vector<Call> callsNamed(const std::string& name) {
  std::vector<Call> out;
  for (const Call& c : state().calls)
    if (c.name == name) out.push_back(c);
  return out;
}

}  // namespace fake_raylib_audio

namespace {

using fake_raylib_audio::state;

std::size_t bufferOf(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }
template <typename T>
T* pointerTo(std::size_t buffer) {
  return reinterpret_cast<T*>(static_cast<std::uintptr_t>(buffer));
}

void record(std::string name, std::size_t buffer, std::string text = {}, std::size_t from = 0) {
  state().calls.push_back({std::move(name), std::move(text), buffer, from});
}

// A decoded second of 16-bit stereo at 44100 Hz, in a buffer of its own.
Wave decodedWave(const std::string& name, const char* call) {
  const std::size_t buffer = state().nextBuffer++;
  state().liveWaves.insert(buffer);
  record(call, buffer, name);
  return Wave{44100, 44100, 16, 2, pointerTo<void>(buffer)};
}

void unload(std::set<std::size_t>& live, std::size_t buffer) {
  if (buffer != 0 && live.erase(buffer) == 0) ++state().misuses;
}

}  // namespace

void InitAudioDevice(void) {
  record("InitAudioDevice", 0);
  state().deviceReady = state().deviceAvailable;
}
void CloseAudioDevice(void) {
  record("CloseAudioDevice", 0);
  state().deviceReady = false;
}
bool IsAudioDeviceReady(void) { return state().deviceReady; }
void SetMasterVolume(float /*volume*/) {}

Wave LoadWave(const char* fileName) {
  if (state().undecodable.contains(fileName)) {
    record("LoadWave", 0, fileName);
    return Wave{};
  }
  return decodedWave(fileName, "LoadWave");
}
Wave LoadWaveFromMemory(const char* fileType, const unsigned char* /*data*/, int /*size*/) {
  return decodedWave(fileType, "LoadWaveFromMemory");
}
bool IsWaveValid(Wave wave) {
  return wave.data != nullptr && wave.frameCount > 0 && wave.sampleRate > 0 &&
         wave.sampleSize > 0 && wave.channels > 0;
}
void UnloadWave(Wave wave) {
  record("UnloadWave", bufferOf(wave.data));
  unload(state().liveWaves, bufferOf(wave.data));
}

Sound LoadSoundFromWave(Wave wave) {
  Sound sound{};
  if (!state().liveWaves.contains(bufferOf(wave.data))) ++state().misuses;
  const std::size_t buffer = state().nextBuffer++;
  state().liveSounds.insert(buffer);
  record("LoadSoundFromWave", buffer, {}, bufferOf(wave.data));
  sound.stream = AudioStream{pointerTo<rAudioBuffer>(buffer), nullptr, wave.sampleRate,
                             wave.sampleSize, wave.channels};
  sound.frameCount = wave.frameCount;
  return sound;
}
bool IsSoundValid(Sound sound) {
  return sound.frameCount > 0 && sound.stream.buffer != nullptr && sound.stream.sampleRate > 0 &&
         sound.stream.sampleSize > 0 && sound.stream.channels > 0;
}
void UnloadSound(Sound sound) {
  record("UnloadSound", bufferOf(sound.stream.buffer));
  unload(state().liveSounds, bufferOf(sound.stream.buffer));
}
// Every play ends at once: the layer's next call counts it off.
void PlaySound(Sound sound) { record("PlaySound", bufferOf(sound.stream.buffer)); }
bool IsSoundPlaying(Sound /*sound*/) { return false; }
void PauseSound(Sound /*sound*/) {}
void ResumeSound(Sound /*sound*/) {}
void SetSoundVolume(Sound /*sound*/, float /*volume*/) {}
void SetSoundPan(Sound /*sound*/, float /*pan*/) {}
void SetSoundPitch(Sound /*sound*/, float /*pitch*/) {}

bool IsFileExtension(const char* fileName, const char* ext) {
  const std::size_t n = std::strlen(fileName), m = std::strlen(ext);
  if (n < m) return false;
  for (std::size_t i = 0; i < m; ++i)
    if (std::tolower(static_cast<unsigned char>(fileName[n - m + i])) !=
        std::tolower(static_cast<unsigned char>(ext[i])))
      return false;
  return true;
}
void TraceLog(int /*logLevel*/, const char* /*text*/, ...) {}
