/*
 * Implements the sound library's calls by appending each to one static call log, with its numeric
 * arguments and any text, and answering from scriptable state: failing file names, loop counts and
 * pause flags per sound. Wave and sound handles come from separate counters, so after reset they
 * number from zero in the order of loads and creations. Every call returns true except a load of a
 * listed failing file.
 */
#include "fbsound_fake.h"

#include <utility>

#include "audio/fbsound.h"

namespace fake_fbsound {

State& state() {
  static State s;
  return s;
}
void reset() { state() = State{}; }

// Copies the matching calls in recording order, so later calls cannot change the result.
std::vector<Call> callsNamed(const std::string& name) {
  std::vector<Call> out;
  for (const Call& c : state().calls)
    if (c.name == name) out.push_back(c);
  return out;
}

namespace {
void record(std::string name, std::vector<double> args, std::string text = {}) {
  state().calls.push_back({std::move(name), std::move(args), std::move(text)});
}
}  // namespace

}  // namespace fake_fbsound

using fake_fbsound::record;
using fake_fbsound::state;

bool FBS_SET_PLUGPATH(const char* path) {
  record("FBS_SET_PLUGPATH", {}, path ? path : "");
  return true;
}
bool FBS_INIT(std::int32_t rate, std::int32_t channels, std::int32_t buffers, std::int32_t frames,
              std::int32_t plugIndex, std::int32_t deviceIndex) {
  record("FBS_INIT", {double(rate), double(channels), double(buffers), double(frames),
                      double(plugIndex), double(deviceIndex)});
  return true;
}
bool FBS_LOAD_WAVFILE(const char* fileName, std::int32_t* wave) {
  const std::string name = fileName ? fileName : "";
  // The handle is taken before the failure check, so a failing load still uses up a handle and
  // writes it out.
  const int handle = state().nextWave++;
  record("FBS_LOAD_WAVFILE", {double(handle)}, name);
  *wave = handle;  // like the real layer: a failed load still names its own (empty) wave
  return !state().failingFiles.count(name);
}
bool FBS_LOAD_MP3FILE(const char* fileName, std::int32_t* wave, const char* tmpFile) {
  const std::string name = fileName ? fileName : "";
  const int handle = state().nextWave++;
  // The second argument records only whether a non-empty temp-file text was given.
  record("FBS_LOAD_MP3FILE", {double(handle), (tmpFile && *tmpFile) ? 1.0 : 0.0}, name);
  *wave = handle;
  return !state().failingFiles.count(name);
}
bool FBS_CREATE_SOUND(std::int32_t wave, std::int32_t* sound) {
  *sound = state().nextSound++;
  record("FBS_CREATE_SOUND", {double(wave), double(*sound)});
  return true;
}
bool FBS_PLAY_SOUND(std::int32_t sound, std::int32_t loops) {
  record("FBS_PLAY_SOUND", {double(sound), double(loops)});
  return true;
}
bool FBS_GET_SOUNDLOOPS(std::int32_t sound, std::int32_t* loops) {
  const auto it = state().loops.find(sound);
  *loops = it == state().loops.end() ? 0 : it->second;
  record("FBS_GET_SOUNDLOOPS", {double(sound)});
  return true;
}
bool FBS_SET_SOUNDVOLUME(std::int32_t sound, float volume) {
  record("FBS_SET_SOUNDVOLUME", {double(sound), double(volume)});
  return true;
}
bool FBS_SET_SOUNDPAN(std::int32_t sound, float pan) {
  record("FBS_SET_SOUNDPAN", {double(sound), double(pan)});
  return true;
}
bool FBS_GET_SOUNDPAUSED(std::int32_t sound, bool* paused) {
  const auto it = state().paused.find(sound);
  *paused = it != state().paused.end() && it->second;
  record("FBS_GET_SOUNDPAUSED", {double(sound)});
  return true;
}
bool FBS_SET_SOUNDPAUSED(std::int32_t sound, bool paused) {
  record("FBS_SET_SOUNDPAUSED", {double(sound), paused ? 1.0 : 0.0});
  return true;
}
// Only the handle is recorded; *sound and the state are left unchanged.
bool FBS_DESTROY_SOUND(std::int32_t* sound) {
  record("FBS_DESTROY_SOUND", {double(*sound)});
  return true;
}
bool FBS_DESTROY_WAVE(std::int32_t* wave) {
  record("FBS_DESTROY_WAVE", {double(*wave)});
  return true;
}
bool FBS_PLAY_WAVE(std::int32_t wave, std::int32_t loops, float speed, float volume, float pan,
                   std::int32_t* sound) {
  // The last argument records only whether a sound out-pointer was passed.
  record("FBS_PLAY_WAVE", {double(wave), double(loops), double(speed), double(volume), double(pan),
                           sound ? 1.0 : 0.0});
  return true;
}
bool FBS_SET_MASTERVOLUME(float volume) {
  record("FBS_SET_MASTERVOLUME", {double(volume)});
  return true;
}
