#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

// A recording stand-in for raylib's audio module, under the real audio layer. Decoded waves
// and sounds are numbered buffers, not memory: the fake knows which ones are live, so a test
// sees every decoding, every release, and what is left over or released twice.
namespace fake_raylib_audio {

struct Call {
  std::string name;
  std::string text;          // the file name of a load
  std::size_t buffer = 0;    // the wave or sound buffer the call made or took; 0 for none
  std::size_t fromWave = 0;  // LoadSoundFromWave: the wave's buffer
};

struct State {
  std::vector<Call> calls;
  bool deviceAvailable = true;  // InitAudioDevice opens a device
  bool deviceReady = false;
  std::set<std::string> undecodable;  // LoadWave answers an empty wave for these
  std::set<std::size_t> liveWaves;    // decoded and not yet unloaded
  std::set<std::size_t> liveSounds;
  int misuses = 0;  // unloads of a buffer that was not live, sounds made from one
  std::size_t nextBuffer = 1;
};

State& state();
void reset();
std::vector<Call> callsNamed(const std::string& name);

}  // namespace fake_raylib_audio
