/*
 * Implements raylib's audio entry points over one shared State that tests script and read back. A
 * wave's data is a heap int holding its tag, and a sound's stream buffer pointer carries its index
 * plus one into the sounds vector, so soundOf turns any Sound back into its FakeSound. Loads and
 * unloads append to the call list and keep liveWaves and misuses up to date, while the playback
 * setters only change a FakeSound's fields. CloseAudioDevice may block on the mutex and condition
 * variable until a wake or releaseClose lets it return.
 */
#include "raylib_audio_fake.h"

#include <cctype>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace fake_raylib_audio {

State& state() {
  // Never destroyed: the audio layer's own state releases its sounds at exit, after the
  // test's statics are gone.
  static State* s = new State;
  return *s;
}

// Puts the scripted and recorded fields back to their starting values; processor and
// processorsAttached are left as they are.
void reset() {
  State& s = state();
  s.serverUp = true;
  s.ready = false;
  s.tries = 0;
  s.opens = 0;
  s.closes = 0;
  s.wakes = 0;
  s.close = State::Close::Prompt;
  s.opening = nullptr;
  // raylib keeps a mixed processor for the life of the process, as the layer knows.
  s.sounds.clear();
  s.failingFiles.clear();
  s.nextWaveTag = 0;
  s.liveWaves.clear();
  s.misuses = 0;
  s.calls.clear();
  // TraceLog and CloseAudioDevice can run on the layer's own threads, so released and log are
  // cleared under the mutex.
  std::lock_guard lock(s.mutex);
  s.released = false;
  s.log.clear();
}

std::vector<Call> callsNamed(const std::string& name) {
  std::vector<Call> out;
  for (const Call& c : state().calls)
    if (c.name == name) out.push_back(c);
  return out;
}

int wavesLoaded() { return static_cast<int>(state().liveWaves.size()); }

// Unloaded sounds stay in the vector with loaded false, so the indices kept in Sound buffers stay
// valid; only the still-loaded ones are counted.
int soundsLoaded() {
  int n = 0;
  for (const FakeSound& s : state().sounds) n += s.loaded;
  return n;
}

// A no-op while the device is closed or no processor is attached; the processor gets a null buffer
// and zero frames.
void feed() {
  if (state().ready && state().processor != nullptr) state().processor(nullptr, 0);
}

void endPlays() {
  for (FakeSound& s : state().sounds) s.playing = false;
}

// Example: the third sound made has buffer 3 and maps to sounds[2]; buffer 0 or one past the end
// gives null.
FakeSound* soundOf(const Sound& sound) {
  const auto id = reinterpret_cast<std::uintptr_t>(sound.stream.buffer);
  if (id == 0 || id > state().sounds.size()) return nullptr;
  return &state().sounds[id - 1];
}

// The pointers become invalid once another sound is loaded, because push_back may move the
// vector's storage.
std::vector<FakeSound*> loadedSoundsOf(int waveTag) {
  std::vector<FakeSound*> out;
  for (FakeSound& s : state().sounds)
    if (s.loaded && s.waveTag == waveTag) out.push_back(&s);
  return out;
}

int linesLogged(const std::string& part) {
  std::lock_guard lock(state().mutex);
  int n = 0;
  for (const std::string& line : state().log) n += line.find(part) != std::string::npos;
  return n;
}

// Wakes any close waiting in CloseAudioDevice so that it checks its condition again.
void releaseClose() {
  std::lock_guard lock(state().mutex);
  state().released = true;
  state().changed.notify_all();
}

}  // namespace fake_raylib_audio

using fake_raylib_audio::FakeSound;
using fake_raylib_audio::state;
using fake_raylib_audio::State;

// tries counts every attempt; with the server down nothing else changes. The opening hook runs
// after ready is set, on the caller's thread.
void InitAudioDevice(void) {
  ++state().tries;
  if (!state().serverUp) return;
  ++state().opens;
  state().ready = true;
  if (state().opening) state().opening();
}

// Prompt returns at once, UntilWoken waits for a wake or a release, and Stuck waits for a release
// only; ready is cleared and the close counted only after the wait.
void CloseAudioDevice(void) {
  State& s = state();
  std::unique_lock lock(s.mutex);
  if (s.close == State::Close::UntilWoken)
    s.changed.wait(lock, [&] { return s.wakes > 0 || s.released; });
  if (s.close == State::Close::Stuck) s.changed.wait(lock, [&] { return s.released; });
  s.ready = false;
  ++s.closes;
}

bool IsAudioDeviceReady(void) { return state().ready; }
void SetMasterVolume(float /*volume*/) {}

void AttachAudioMixedProcessor(AudioCallback processor) {
  state().processor = processor;
  ++state().processorsAttached;
}

// vsnprintf cuts a longer message to 511 characters.
void TraceLog(int /*logLevel*/, const char* text, ...) {
  char line[512];
  va_list args;
  va_start(args, text);
  std::vsnprintf(line, sizeof line, text, args);
  va_end(args);
  std::lock_guard lock(state().mutex);  // the layer's keeper thread logs too
  state().log.push_back(line);
}

// Example: "A.WAV" with ".wav" gives true; an extension longer than the name gives false.
bool IsFileExtension(const char* fileName, const char* ext) {
  // As raylib's: the case of the letters does not count.
  const std::size_t n = std::strlen(fileName), m = std::strlen(ext);
  if (n < m) return false;
  for (std::size_t i = 0; i < m; ++i)
    if (std::tolower(static_cast<unsigned char>(fileName[n - m + i])) !=
        std::tolower(static_cast<unsigned char>(ext[i])))
      return false;
  return true;
}

bool FileExists(const char* fileName) {
  std::FILE* f = std::fopen(fileName, "rb");
  if (f != nullptr) std::fclose(f);
  return f != nullptr;
}

namespace {

// Serves both for real heap addresses of waves and for the index-plus-one values of sounds.
std::size_t bufferOf(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

void record(std::string name, std::size_t buffer, std::string text = {}, std::size_t from = 0) {
  state().calls.push_back({std::move(name), std::move(text), buffer, from});
}

// A decoded second of 16-bit stereo at 44100 Hz; its data is the wave's tag.
Wave decodedWave(const std::string& name, const char* call) {
  int* tag = static_cast<int*>(std::malloc(sizeof(int)));
  *tag = ++state().nextWaveTag;
  state().liveWaves.insert(bufferOf(tag));
  record(call, bufferOf(tag), name);
  return Wave{44100, 44100, 16, 2, tag};
}

}  // namespace

// A failing load is still recorded, with buffer 0, and uses up no tag.
Wave LoadWave(const char* fileName) {
  if (state().failingFiles.count(fileName) > 0) {
    record("LoadWave", 0, fileName);
    return Wave{};
  }
  return decodedWave(fileName, "LoadWave");
}

// Never fails; the file type is recorded as the call's text.
Wave LoadWaveFromMemory(const char* fileType, const unsigned char* /*data*/, int /*size*/) {
  return decodedWave(fileType, "LoadWaveFromMemory");
}

bool IsWaveValid(Wave wave) { return wave.data != nullptr && wave.frameCount > 0; }

// An empty wave is ignored without being recorded.
void UnloadWave(Wave wave) {
  if (wave.data == nullptr) return;
  record("UnloadWave", bufferOf(wave.data));
  // Freed only when live: a second release is counted, not made.
  if (state().liveWaves.erase(bufferOf(wave.data)) == 0) {
    ++state().misuses;
    return;
  }
  std::free(wave.data);
}

// With the device closed or an invalid wave, an empty Sound comes back unrecorded. The new
// FakeSound takes its tag from the wave's data, and the wave stays live until unloaded. Example:
// the first sound gets buffer 1.
Sound LoadSoundFromWave(Wave wave) {
  Sound sound{};
  if (!state().ready || !IsWaveValid(wave)) return sound;
  if (state().liveWaves.count(bufferOf(wave.data)) == 0) {
    ++state().misuses;
    return sound;
  }
  state().sounds.push_back(FakeSound{*static_cast<int*>(wave.data)});
  sound.stream.buffer = reinterpret_cast<rAudioBuffer*>(state().sounds.size());
  sound.frameCount = wave.frameCount;
  record("LoadSoundFromWave", state().sounds.size(), {}, bufferOf(wave.data));
  return sound;
}

bool IsSoundValid(Sound sound) {
  const FakeSound* s = fake_raylib_audio::soundOf(sound);
  return s != nullptr && s->loaded;
}

// An empty Sound is ignored; a second unload is recorded and counted as a misuse, and the entry
// stays in the vector.
void UnloadSound(Sound sound) {
  FakeSound* s = fake_raylib_audio::soundOf(sound);
  if (s == nullptr) return;
  record("UnloadSound", bufferOf(sound.stream.buffer));
  if (!s->loaded) ++state().misuses;
  s->loaded = false;
}

// Starting again clears a pause and counts one more play.
void PlaySound(Sound sound) {
  if (FakeSound* s = fake_raylib_audio::soundOf(sound)) {
    s->playing = true;
    s->paused = false;
    ++s->plays;
  }
}

// A paused sound answers false even though its playing flag stays set.
bool IsSoundPlaying(Sound sound) {
  const FakeSound* s = fake_raylib_audio::soundOf(sound);
  return s != nullptr && s->playing && !s->paused;
}

void PauseSound(Sound sound) {
  if (FakeSound* s = fake_raylib_audio::soundOf(sound)) s->paused = true;
}

// Leaves playing alone, so a sound ended by endPlays stays stopped.
void ResumeSound(Sound sound) {
  if (FakeSound* s = fake_raylib_audio::soundOf(sound)) s->paused = false;
}

void SetSoundVolume(Sound sound, float volume) {
  if (FakeSound* s = fake_raylib_audio::soundOf(sound)) s->volume = volume;
}

void SetSoundPan(Sound sound, float pan) {
  if (FakeSound* s = fake_raylib_audio::soundOf(sound)) s->pan = pan;
}

void SetSoundPitch(Sound sound, float pitch) {
  if (FakeSound* s = fake_raylib_audio::soundOf(sound)) s->pitch = pitch;
}
