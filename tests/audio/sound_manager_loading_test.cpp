// Start-up, loading and sources: the calls made, the indices returned, the lines printed.
#include <optional>

#include "sound_manager_fixture.h"

namespace {

using ::testing::ElementsAre;

// Construction records exactly two calls: the plug path first, then the start-up with rate 44100,
// 2 channels, 3 buffers, 2048 frames and plug and device index 0. It prints nothing.
TEST_F(SoundManagerTest, ConstructionSetsThePlugPathThenStartsTheLibrary) {
  EXPECT_THAT(trace(), ElementsAre("FBS_SET_PLUGPATH [./lib/]", "FBS_INIT 44100 2 3 2048 0 0"));
  EXPECT_EQ(printed(), "");
}

// A second manager is built after sm, and clearCalls drops the set-up calls of both. Destroying
// it, with a wave loaded and a source added, then records no call at all.
TEST_F(SoundManagerTest, DestructionMakesNoLibraryCall) {
  std::optional<SoundManager> other;
  other.emplace();
  loadWave(*other, "a.wav");
  addSource(*other, 0, 1, "A");
  clearCalls();
  other.reset();
  EXPECT_THAT(trace(), ElementsAre());
}

TEST_F(SoundManagerTest, EachListCountsFromZeroOnItsOwn) {
  clearCalls();
  EXPECT_EQ(loadWave(sm, "res/sfx/snd/flip.wav"), 0);
  EXPECT_EQ(loadWave(sm, "res/sfx/snd/move.wav"), 1);
  EXPECT_EQ(addSource(sm, 0, 1, "Flip"), 0);
  EXPECT_EQ(loadMusic(sm, "res/sfx/mus/Glass Room.mp3"), 0);
  EXPECT_EQ(addSource(sm, 1, 1, "Move"), 1);
  EXPECT_EQ(loadWave(sm, "res/sfx/snd/set.wav"), 2);
  EXPECT_EQ(loadMusic(sm, "b.mp3"), 1);

  EXPECT_EQ(printed(),
            "res/sfx/snd/flip.wav loaded successfully\n"
            "res/sfx/snd/move.wav loaded successfully\n"
            "Flip source added!\n"
            "res/sfx/mus/Glass Room.mp3 loaded successfully\n"
            "Move source added!\n"
            "res/sfx/snd/set.wav loaded successfully\n"
            "b.mp3 loaded successfully\n");
  // The library's handles land in the entries; the music load passes an empty text.
  EXPECT_EQ(sm.waves[1].wave, 1);
  EXPECT_EQ(sm.music[0].name, "res/sfx/mus/Glass Room.mp3");
  // The fake records 1.0 here only for a non-empty temp-file text, so 0.0 shows the music load
  // passed an empty one.
  EXPECT_EQ(fake_fbsound::callsNamed("FBS_LOAD_MP3FILE")[0].args[1], 0.0);
}

// A failed load still takes the next index and keeps its named entry, so later indices do not
// shift. Only its success line is left out.
TEST_F(SoundManagerTest, AFailedLoadPrintsNothingButKeepsItsEntry) {
  fake_fbsound::state().failingFiles = {"missing.wav", "missing.mp3"};
  EXPECT_EQ(loadWave(sm, "missing.wav"), 0);
  EXPECT_EQ(loadWave(sm, "here.wav"), 1);
  EXPECT_EQ(loadMusic(sm, "missing.mp3"), 0);
  EXPECT_EQ(loadMusic(sm, "here.mp3"), 1);

  EXPECT_EQ(printed(), "here.wav loaded successfully\nhere.mp3 loaded successfully\n");
  ASSERT_EQ(sm.waves.size(), 2u);
  EXPECT_EQ(sm.waves[0].name, "missing.wav");
  EXPECT_EQ(sm.music[0].name, "missing.mp3");
}

TEST_F(SoundManagerTest, AddSourceMakesLastVoicePlusOneVoicesOnTheGivenWave) {
  struct Case {
    std::int32_t lastVoice;
    std::size_t voices;
  };
  // Each case gives lastVoice n and expects n + 1 voices; any negative lastVoice gives none.
  for (const Case c : {Case{1, 2}, Case{0, 1}, Case{3, 4}, Case{-1, 0}, Case{-7, 0}}) {
    SCOPED_TRACE(c.lastVoice);
    // The reset restarts the fake's sound counter, so voice i holds sound i in every case.
    // Clearing the text leaves only this case's line.
    fake_fbsound::reset();
    out.text.str("");
    const std::int32_t k = addSource(sm, 7, c.lastVoice, "Crash");  // 7: never loaded
    ASSERT_EQ(sm.sources[static_cast<std::size_t>(k)].voices.size(), c.voices);
    const auto creates = fake_fbsound::callsNamed("FBS_CREATE_SOUND");
    ASSERT_EQ(creates.size(), c.voices);
    for (std::size_t i = 0; i < c.voices; ++i) {
      EXPECT_EQ(creates[i].args[0], 7.0);  // the wave handle, unchanged
      EXPECT_EQ(sm.sources.back().voices[i].sound, static_cast<std::int32_t>(i));
    }
    EXPECT_EQ(printed(), "Crash source added!\n");
  }
}

// A source with no voices makes no library call on play or update, not even a loop-count query.
TEST_F(SoundManagerTest, ASourceWithoutVoicesNeverStartsAnything) {
  const std::int32_t k = addSource(sm, 0, -1, "Mute");
  clearCalls();
  playSource(sm, k, 1);
  update(sm);
  EXPECT_THAT(trace(), ElementsAre());
}

}  // namespace
