#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

// A recording stand-in for the audio library layer. Handles are numbered in call order, and
// a load writes its handle even when it fails, as the real layer does; loop counts and
// paused flags answer from the scripted maps (0 / false when absent).
namespace fake_fbsound {

struct Call {
  std::string name;
  std::vector<double> args;  // numbers in argument order
  std::string text;          // file name or path
};

struct State {
  std::vector<Call> calls;
  std::set<std::string> failingFiles;  // loads of these report failure
  std::map<int, int> loops;            // FBS_GET_SOUNDLOOPS answers
  std::map<int, bool> paused;          // FBS_GET_SOUNDPAUSED answers
  int nextWave = 0;
  int nextSound = 0;
};

State& state();
void reset();
std::vector<Call> callsNamed(const std::string& name);

}  // namespace fake_fbsound
