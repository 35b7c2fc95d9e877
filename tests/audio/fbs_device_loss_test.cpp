// The real audio layer against a fake of raylib's audio: a sound server that goes away, comes
// back, or was never there, and closing in every one of those states.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

#include "audio/fbs_layer.h"
#include "audio/fbsound.h"
#include "raylib_audio_fake.h"

namespace {

namespace fake = fake_raylib_audio;
using State = fake::State;

// Calls the layer as the game's frames do, until `done` holds (the keeper works on its own
// thread); false if it never does.
bool framesUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 2000; ++i) {
    std::int32_t loops = 0;
    FBS_GET_SOUNDLOOPS(-1, &loops);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

int loopsOf(std::int32_t sound) {
  std::int32_t loops = -1;
  FBS_GET_SOUNDLOOPS(sound, &loops);
  return loops;
}

class DeviceLoss : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::reset();
    FbsLayer& l = fbsLayer();
    l.quietSeconds = 1e9;  // a test loses the device only when it means to
    l.stallSeconds = 0.5;
    l.retrySeconds = 0.005;
  }
  void TearDown() override {
    fake::releaseClose();
    shutDownLayer(fbsLayer());
  }

  // The server goes: the device stops asking for samples, and the layer, called after the
  // quiet time, notices.
  void loseServer() {
    fbsLayer().quietSeconds = 0.02;
    fake::state().serverUp = false;
    fake::feed();  // the last request for samples
    std::int32_t loops = 0;
    FBS_GET_SOUNDLOOPS(-1, &loops);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    FBS_GET_SOUNDLOOPS(-1, &loops);
    ASSERT_EQ(fbsLayer().device, DeviceState::Lost);
  }

  void bringServerBack() {
    fake::state().serverUp = true;
    ASSERT_TRUE(framesUntil([] { return fbsLayer().device == DeviceState::Open; }));
    fbsLayer().quietSeconds = 1e9;
  }

  std::int32_t loadWave(const char* name) {
    std::int32_t wave = -1;
    EXPECT_TRUE(FBS_LOAD_WAVFILE(name, &wave));
    return wave;
  }
};

TEST_F(DeviceLoss, ALostDeviceSilencesEverySoundAndKeepsTheHandles) {
  ASSERT_TRUE(FBS_INIT(44100, 2, 3, 2048, 0, 0));
  const std::int32_t wave = loadWave("set.wav");
  std::int32_t cue = -1;
  ASSERT_TRUE(FBS_CREATE_SOUND(wave, &cue));
  ASSERT_TRUE(FBS_PLAY_SOUND(cue, 3));
  ASSERT_TRUE(FBS_PLAY_WAVE(wave, 2, 1.0f, 5.0f, 0.0f, nullptr));  // the music's way
  ASSERT_EQ(fake::loadedSoundsOf(1).size(), 2u);

  loseServer();
  EXPECT_EQ(fake::linesLogged("sound server went away"), 1);
  // Nothing of the old device is held any more, and the keeper closes it.
  EXPECT_TRUE(fake::loadedSoundsOf(1).empty());
  EXPECT_TRUE(framesUntil([] { return fake::state().closes == 1; }));

  // Every call is harmless and reports idle; nothing reaches the device.
  const std::size_t soundsMade = fake::state().sounds.size();
  EXPECT_EQ(loopsOf(cue), 0);
  EXPECT_FALSE(FBS_PLAY_SOUND(cue, 1));
  EXPECT_FALSE(FBS_SET_SOUNDVOLUME(cue, 0.5f));
  EXPECT_FALSE(FBS_SET_SOUNDPAN(cue, -0.25f));
  EXPECT_FALSE(FBS_SET_SOUNDPAUSED(cue, true));
  bool paused = true;
  FBS_GET_SOUNDPAUSED(cue, &paused);
  EXPECT_FALSE(paused);
  EXPECT_FALSE(FBS_PLAY_WAVE(wave, 1, 1.0f, 1.0f, 0.0f, nullptr));
  EXPECT_FALSE(FBS_SET_MASTERVOLUME(0.8f));
  EXPECT_EQ(fake::state().sounds.size(), soundsMade);
  // Handles go on counting: a new sound takes the next one, and files still load.
  std::int32_t next = -1;
  EXPECT_FALSE(FBS_CREATE_SOUND(wave, &next));
  EXPECT_EQ(next, cue + 1);
  EXPECT_EQ(loadWave("move.wav"), wave + 1);
  // Said once, however long it lasts.
  for (int i = 0; i < 50; ++i) {
    loopsOf(cue);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(fake::linesLogged("sound server went away"), 1);
}

TEST_F(DeviceLoss, WhenAServerAnswersAgainTheSameHandlesPlayAsTheyWereSet) {
  ASSERT_TRUE(FBS_INIT(44100, 2, 3, 2048, 0, 0));
  const std::int32_t setWave = loadWave("set.wav");      // tag 1
  const std::int32_t musicWave = loadWave("music.wav");  // tag 2
  const std::int32_t gone = loadWave("line.wav");        // tag 3: released, its sound kept
  std::int32_t cue = -1, orphan = -1;
  ASSERT_TRUE(FBS_CREATE_SOUND(setWave, &cue));
  ASSERT_TRUE(FBS_CREATE_SOUND(gone, &orphan));
  std::int32_t goneHandle = gone;
  ASSERT_TRUE(FBS_DESTROY_WAVE(&goneHandle));
  ASSERT_TRUE(FBS_PLAY_WAVE(musicWave, 5, 1.25f, 5.0f, 0.0f, nullptr));
  ASSERT_TRUE(FBS_PLAY_SOUND(cue, 1));
  const int attached = fake::state().processorsAttached;

  loseServer();
  // Settings made while lost are kept for the new device; so is a sound made while lost.
  FBS_SET_SOUNDVOLUME(cue, 0.5f);
  FBS_SET_SOUNDPAN(cue, -0.25f);
  std::int32_t late = -1;
  FBS_CREATE_SOUND(setWave, &late);
  bringServerBack();
  EXPECT_EQ(fake::state().opens, 2);
  EXPECT_EQ(fake::linesLogged("sound is back"), 1);
  EXPECT_EQ(fake::state().processorsAttached, attached);  // raylib keeps it across the close

  // The cue was not playing any more; its handle plays again, made from its own wave.
  EXPECT_EQ(loopsOf(cue), 0);
  ASSERT_TRUE(FBS_PLAY_SOUND(cue, 2));
  EXPECT_EQ(loopsOf(cue), 2);
  const auto cues = fake::loadedSoundsOf(1);
  ASSERT_EQ(cues.size(), 2u);  // the cue and the one made while lost
  EXPECT_EQ(cues[0]->plays, 1);
  EXPECT_FLOAT_EQ(cues[0]->volume, 0.5f);
  EXPECT_FLOAT_EQ(cues[0]->pan, -0.25f);
  EXPECT_TRUE(FBS_PLAY_SOUND(late, 1));
  // The music owed plays when the device went: it starts again, as it was set.
  const auto music = fake::loadedSoundsOf(2);
  ASSERT_EQ(music.size(), 1u);
  EXPECT_TRUE(music[0]->playing);
  EXPECT_FLOAT_EQ(music[0]->pitch, 1.25f);
  EXPECT_FLOAT_EQ(music[0]->volume, 5.0f);
  // A sound whose wave was released before the loss is made again from the kept samples.
  EXPECT_EQ(fake::loadedSoundsOf(3).size(), 1u);
  EXPECT_TRUE(FBS_PLAY_SOUND(orphan, 1));
  // The kept samples go with the last sound made from them.
  const int wavesBefore = fake::wavesLoaded();
  std::int32_t orphanHandle = orphan;
  ASSERT_TRUE(FBS_DESTROY_SOUND(&orphanHandle));
  loopsOf(cue);
  EXPECT_EQ(fake::wavesLoaded(), wavesBefore - 1);
}

TEST_F(DeviceLoss, ASoundDestroyedWhileLostIsNotMadeAgain) {
  ASSERT_TRUE(FBS_INIT(44100, 2, 3, 2048, 0, 0));
  std::int32_t cue = -1;
  ASSERT_TRUE(FBS_CREATE_SOUND(loadWave("set.wav"), &cue));
  loseServer();
  std::int32_t handle = cue;
  FBS_DESTROY_SOUND(&handle);
  bringServerBack();
  EXPECT_TRUE(fake::loadedSoundsOf(1).empty());
  EXPECT_FALSE(FBS_PLAY_SOUND(cue, 1));
}

TEST_F(DeviceLoss, WithNoServerAtStartSoundComesOnceOneAnswers) {
  fake::state().serverUp = false;
  EXPECT_FALSE(FBS_INIT(44100, 2, 3, 2048, 0, 0));
  std::int32_t cue = -1;
  EXPECT_FALSE(FBS_CREATE_SOUND(loadWave("set.wav"), &cue));
  EXPECT_FALSE(FBS_PLAY_SOUND(cue, 1));
  bringServerBack();
  EXPECT_TRUE(FBS_PLAY_SOUND(cue, 1));
  EXPECT_EQ(fake::loadedSoundsOf(1).size(), 1u);
}

// The browser's page opens the device only after its first frame. Until then nothing reaches
// raylib's device; then the sounds made meanwhile are made on it, and play.
TEST_F(DeviceLoss, APostponedDeviceOpensOnlyWhenAskedAndTakesTheSoundsMadeBefore) {
  fbsLayer().postponeOpen = true;
  EXPECT_FALSE(FBS_INIT(44100, 2, 3, 2048, 0, 0));
  std::int32_t cue = -1;
  EXPECT_FALSE(FBS_CREATE_SOUND(loadWave("set.wav"), &cue));
  EXPECT_FALSE(FBS_PLAY_SOUND(cue, 1));
  // Frames go by (a keeper would have tried every 5 ms): still no try.
  for (int i = 0; i < 20; ++i) {
    loopsOf(cue);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(fake::state().tries, 0);

  EXPECT_TRUE(openPostponedDevice(fbsLayer()));
  EXPECT_EQ(fake::state().opens, 1);
  EXPECT_EQ(fake::loadedSoundsOf(1).size(), 1u);
  EXPECT_TRUE(FBS_PLAY_SOUND(cue, 1));
  // Asked again, it opens nothing more.
  EXPECT_TRUE(openPostponedDevice(fbsLayer()));
  EXPECT_EQ(fake::state().tries, 1);
}

TEST_F(DeviceLoss, APostponedOpenWithNoServerLeavesTheKeeperTrying) {
  fbsLayer().postponeOpen = true;
  fake::state().serverUp = false;
  FBS_INIT(44100, 2, 3, 2048, 0, 0);
  std::int32_t cue = -1;
  FBS_CREATE_SOUND(loadWave("set.wav"), &cue);
  EXPECT_FALSE(openPostponedDevice(fbsLayer()));
  bringServerBack();
  EXPECT_TRUE(FBS_PLAY_SOUND(cue, 1));
}

TEST_F(DeviceLoss, ALayerShutDownBeforeItsPostponedOpenNeverOpens) {
  fbsLayer().postponeOpen = true;
  FBS_INIT(44100, 2, 3, 2048, 0, 0);
  shutDownLayer(fbsLayer());
  EXPECT_FALSE(openPostponedDevice(fbsLayer()));
  EXPECT_EQ(fake::state().tries, 0);
  EXPECT_EQ(fake::state().closes, 0);
}

// Every failed open has the audio libraries write their complaints to stderr: on a machine
// without sound the tries thin out (doubling waits of 5 ms up to 80 ms here: about 8 in 0.4 s,
// not 80), and a server that comes later is still found within the longest wait.
TEST_F(DeviceLoss, WithNoSoundAnywhereTheTriesThinOutAndAServerIsStillFound) {
  fake::state().serverUp = false;
  EXPECT_FALSE(FBS_INIT(44100, 2, 3, 2048, 0, 0));
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  const int tries = fake::state().tries;
  EXPECT_GE(tries, 4);   // 1 at start, then after 5, 15, 35 ms...
  EXPECT_LE(tries, 15);  // a try every 5 ms would make 80
  bringServerBack();
  EXPECT_EQ(fake::state().opens, 1);
}

// Only a device that has asked for samples and then stopped, while the game ran on, is lost: a
// new one may be slow to start asking (a fresh PulseAudio null sink takes about two seconds),
// and a machine waking from sleep calls the layer before the audio thread has run again.
TEST_F(DeviceLoss, ADeviceIsLostOnlyWhenItStopsAskingForSamplesWhileTheGameRuns) {
  ASSERT_TRUE(FBS_INIT(44100, 2, 3, 2048, 0, 0));
  FbsLayer& l = fbsLayer();
  l.quietSeconds = 0.05;
  l.stallSeconds = 0.1;
  const auto frames = [&](int count, bool feeding) {
    for (int i = 0; i < count && l.device == DeviceState::Open; ++i) {
      if (feeding) fake::feed();
      EXPECT_EQ(loopsOf(-1), 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  frames(30, false);  // not asked yet
  EXPECT_EQ(l.device, DeviceState::Open);
  frames(30, true);  // asking all the time
  EXPECT_EQ(l.device, DeviceState::Open);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the machine slept
  frames(1, false);
  EXPECT_EQ(l.device, DeviceState::Open);
  EXPECT_EQ(fake::linesLogged("went away"), 0);
  fake::state().serverUp = false;  // else the keeper opens a device again at once
  frames(200, false);              // stopped
  EXPECT_EQ(l.device, DeviceState::Lost);
  EXPECT_EQ(fake::linesLogged("went away"), 1);
}

// Shutting down must end in every state; a close that never returns is left behind. (A hang
// here would stop the test at CTest's timeout.)
TEST_F(DeviceLoss, ShuttingDownEndsWhateverTheDeviceDoes) {
  struct Case {
    const char* name;
    State::Close close;
    bool lose;
    bool reopen;  // the keeper opens a device again, and no frame follows before the exit
    int closes;   // closes that returned
  };
  const Case cases[] = {
      {"a server all along", State::Close::Prompt, false, false, 1},
      {"a close waiting for the woken audio thread", State::Close::UntilWoken, false, false, 1},
      {"a close that never returns", State::Close::Stuck, false, false, 0},
      {"lost, then closed by the keeper", State::Close::UntilWoken, true, false, 1},
      {"lost, then opened again just before the exit", State::Close::UntilWoken, true, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake::reset();
    fake::state().close = c.close;
    ASSERT_TRUE(FBS_INIT(44100, 2, 3, 2048, 0, 0));
    std::int32_t cue = -1;
    FBS_CREATE_SOUND(loadWave("set.wav"), &cue);
    if (c.lose) {
      loseServer();
      ASSERT_TRUE(framesUntil([] { return fake::state().closes == 1; }));
    }
    if (c.reopen) {
      fake::state().serverUp = true;
      for (int i = 0; i < 2000 && fake::state().opens < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ASSERT_EQ(fake::state().opens, 2);
    }
    shutDownLayer(fbsLayer());
    EXPECT_EQ(fake::state().closes, c.closes);
    EXPECT_EQ(fbsLayer().device, DeviceState::Closed);
    EXPECT_EQ(fake::wavesLoaded(), 0);
    fake::releaseClose();
    fbsLayer().quietSeconds = 1e9;
  }
}

}  // namespace
