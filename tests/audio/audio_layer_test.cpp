// The real audio layer over a recording fake of raylib's audio module: when a music track is
// decoded, and that every wave and sound it makes is released once.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "audio/fbs_layer.h"
#include "audio/fbsound.h"
#include "raylib_audio_fake.h"

namespace {

namespace fake = fake_raylib_audio;

// A real file: loading checks its bytes and decodes its start (through the fake) at once.
const std::string kTrack = std::string(ZORP_SOURCE_DIR) + "/res/sfx/mus/Glass Room.mp3";

// The layer keeps its handle tables for the whole process; each test starts the fake afresh
// and opens the device again.
class AudioLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::reset();
    ASSERT_TRUE(FBS_INIT(44100, 2, 4, 1024, 0, 0));
  }

  static void expectAllReleased() {
    EXPECT_EQ(fake::wavesLoaded(), 0);
    EXPECT_EQ(fake::soundsLoaded(), 0);
    EXPECT_EQ(fake::state().misuses, 0);
  }
};

TEST_F(AudioLayer, ADeferredTrackIsDecodedOnceForAllItsSoundsAndReleasedCleanly) {
  std::int32_t wave = -1;
  ASSERT_TRUE(FBS_LOAD_MP3FILE(kTrack.c_str(), &wave, ""));
  EXPECT_TRUE(fake::callsNamed("LoadWave").empty());  // only its start, from memory

  std::int32_t first = -1, second = -1;
  EXPECT_TRUE(FBS_CREATE_SOUND(wave, &first));
  EXPECT_TRUE(FBS_CREATE_SOUND(wave, &second));
  EXPECT_TRUE(FBS_PLAY_WAVE(wave, 1, 1.0f, 1.0f, 0.0f, nullptr));
  const auto decodings = fake::callsNamed("LoadWave");
  ASSERT_EQ(decodings.size(), 1u);
  EXPECT_EQ(decodings[0].text, kTrack);
  const auto sounds = fake::callsNamed("LoadSoundFromWave");
  ASSERT_EQ(sounds.size(), 3u);
  for (const auto& s : sounds) EXPECT_EQ(s.fromWave, decodings[0].buffer);

  // The play-once sound goes once its play has ended, and the layer keeps nothing of it; the
  // named ones and the wave go now.
  fake::endPlays();
  EXPECT_TRUE(FBS_DESTROY_SOUND(&first));
  EXPECT_TRUE(fbsLayer().unnamed.empty());
  EXPECT_TRUE(FBS_DESTROY_SOUND(&second));
  EXPECT_TRUE(FBS_DESTROY_WAVE(&wave));
  expectAllReleased();
  // A released track is idle: nothing to make a sound from, nothing to release again.
  EXPECT_FALSE(FBS_CREATE_SOUND(wave, &first));
  EXPECT_FALSE(FBS_DESTROY_WAVE(&wave));
  EXPECT_EQ(fake::callsNamed("LoadWave").size(), 1u);
  expectAllReleased();
}

TEST_F(AudioLayer, ATrackNeverPlayedIsNeverDecoded) {
  std::int32_t wave = -1;
  ASSERT_TRUE(FBS_LOAD_MP3FILE(kTrack.c_str(), &wave, ""));
  EXPECT_TRUE(FBS_DESTROY_WAVE(&wave));
  EXPECT_FALSE(FBS_DESTROY_WAVE(&wave));
  std::int32_t sound = -1;
  EXPECT_FALSE(FBS_CREATE_SOUND(wave, &sound));
  EXPECT_TRUE(fake::callsNamed("LoadWave").empty());
  expectAllReleased();
}

TEST_F(AudioLayer, ATrackThatNoLongerDecodesWhenPlayedStaysSilentAndIsNotDecodedAgain) {
  std::int32_t wave = -1;
  ASSERT_TRUE(FBS_LOAD_MP3FILE(kTrack.c_str(), &wave, ""));
  fake::state().failingFiles.insert(kTrack);  // the file changed after its check
  std::int32_t first = -1, second = -1;
  EXPECT_FALSE(FBS_CREATE_SOUND(wave, &first));
  EXPECT_FALSE(FBS_CREATE_SOUND(wave, &second));
  EXPECT_NE(first, second);
  EXPECT_EQ(fake::callsNamed("LoadWave").size(), 1u);
  EXPECT_TRUE(fake::callsNamed("LoadSoundFromWave").empty());
  EXPECT_FALSE(FBS_DESTROY_WAVE(&wave));  // nothing was left to release
  expectAllReleased();
}

}  // namespace
