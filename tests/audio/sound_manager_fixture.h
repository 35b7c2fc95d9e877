#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "audio/sound_manager.h"
#include "fbsound_fake.h"

// A SoundManager over the recording fake, with standard output captured.
class SoundManagerTest : public ::testing::Test {
 protected:
  // Runs before the manager's construction, so its start-up calls are recorded too.
  struct FreshFake {
    FreshFake() { fake_fbsound::reset(); }
  };
  struct CapturedOut {
    std::ostringstream text;
    std::streambuf* saved = std::cout.rdbuf(text.rdbuf());
    ~CapturedOut() { std::cout.rdbuf(saved); }
  };

  FreshFake fresh;
  CapturedOut out;
  SoundManager sm;

  std::string printed() const { return out.text.str(); }

  // Forgets the calls made so far (set-up), keeping the handle counters.
  static void clearCalls() { fake_fbsound::state().calls.clear(); }

  // Every recorded call as "NAME arg arg ... [text]", numbers printed exactly enough for floats.
  static std::vector<std::string> trace() {
    std::vector<std::string> lines;
    for (const fake_fbsound::Call& c : fake_fbsound::state().calls) {
      std::string line = c.name;
      for (double a : c.args) {
        char buf[32];
        std::snprintf(buf, sizeof buf, " %.9g", a);
        line += buf;
      }
      if (!c.text.empty()) line += " [" + c.text + "]";
      lines.push_back(line);
    }
    return lines;
  }

  // Calls other than the loop-count queries, which update makes for every voice.
  static std::vector<std::string> actions() {
    std::vector<std::string> lines;
    for (const std::string& line : trace())
      if (line.rfind("FBS_GET_SOUNDLOOPS", 0) != 0) lines.push_back(line);
    return lines;
  }

  static void setLoops(int sound, int loops) { fake_fbsound::state().loops[sound] = loops; }

  // A source at index 0 with two voices on sounds 0 and 1, and nothing recorded yet.
  std::int32_t twoVoiceSource() {
    const std::int32_t k = addSource(sm, 0, 1, "Flip");
    clearCalls();
    return k;
  }
};
