#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "raylib.h"

// A recording stand-in for raylib's audio device, sounds and waves, under the real audio layer.
// The device opens only while a server is "up"; the test plays the audio thread by calling
// feed(). Waves are tagged in load order, so a sound tells which wave it was made from. Every
// decoding and release is recorded, and the fake knows which waves and sounds are live, so a
// test sees what is decoded twice, left over or released twice.
namespace fake_raylib_audio {

struct Call {
  std::string name;
  std::string text;          // the file name of a load
  std::size_t buffer = 0;    // the wave or sound the call made or took; 0 for none
  std::size_t fromWave = 0;  // LoadSoundFromWave: the wave's buffer
};

struct FakeSound {
  int waveTag = 0;
  bool loaded = true;
  bool playing = false;
  bool paused = false;
  int plays = 0;
  float volume = 1.0f;
  float pan = 0.0f;
  float pitch = 1.0f;
};

struct State {
  // Touched by the layer's own threads as well.
  std::atomic<bool> serverUp{true};
  std::atomic<bool> ready{false};
  std::atomic<int> tries{0};  // InitAudioDevice calls, opened or not
  std::atomic<int> opens{0};
  std::atomic<int> closes{0};
  std::atomic<int> wakes{0};
  // How a close behaves: returns at once, returns once the audio thread is woken (as with a
  // PulseAudio server gone), or never returns until the test lets it.
  enum class Close { Prompt, UntilWoken, Stuck };
  std::atomic<Close> close{Close::Prompt};
  std::mutex mutex;
  std::condition_variable changed;
  bool released = false;  // under mutex: lets a stuck or unwoken close return
  // Run on the opening thread once a device opens, as a real open starts its audio thread
  // there; set by the test before it opens, or empty.
  std::function<void()> opening;

  // The test's thread only.
  AudioCallback processor = nullptr;  // kept by reset(), as raylib keeps it
  int processorsAttached = 0;
  std::vector<FakeSound> sounds;       // a Sound's buffer is its index + 1
  std::set<std::string> failingFiles;  // LoadWave answers an empty wave for these
  int nextWaveTag = 0;
  std::set<std::size_t> liveWaves;  // decoded and not yet unloaded
  int misuses = 0;                  // unloads of a wave that was not live, sounds made from one
  std::vector<Call> calls;
  std::vector<std::string> log;
};

State& state();
void reset();
std::vector<Call> callsNamed(const std::string& name);
int wavesLoaded();
int soundsLoaded();
// The device asks for samples once, as its audio thread does while the server is up.
void feed();
// Every sound playing comes to its end, as the device would play it out.
void endPlays();
// The fake sound behind a Sound; null for an empty one.
FakeSound* soundOf(const Sound& sound);
// Sounds made so far from the wave with this tag that are still loaded.
std::vector<FakeSound*> loadedSoundsOf(int waveTag);
int linesLogged(const std::string& part);
// Ends a stuck close, or one waiting for a wake.
void releaseClose();

}  // namespace fake_raylib_audio
