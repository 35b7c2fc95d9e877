// Voice choice and the per-frame distance model, against the recording fake.
#include <cmath>

#include "sound_manager_fixture.h"

namespace {

using ::testing::ElementsAre;

// What one update sent for a voice: whether a volume call and a pan call were made, and the last
// value of each.
struct Sent {
  bool volumeSent;
  float volume;
  bool panSent;
  float pan;
};

// Plays source k's first voice, lets the fake report it playing, and returns what the
// update that finds it playing sends for it.
Sent sentAfterStart(SoundManager& sm, std::int32_t k) {
  // Only the first voice is watched, and its sound handle is used to pick out its calls from the
  // log.
  const std::int32_t sound = sm.sources[static_cast<std::size_t>(k)].voices[0].sound;
  playSource(sm, k, 1);
  update(sm);
  // The first update only starts the voice. A non-zero loop count makes the next update find it
  // playing and send its values, and clearing the log keeps only that update's calls.
  fake_fbsound::state().loops[sound] = 1;
  fake_fbsound::state().calls.clear();
  update(sm);
  Sent sent{false, 0.0f, false, 0.0f};
  for (const fake_fbsound::Call& c : fake_fbsound::state().calls) {
    if (c.args.empty() || c.args[0] != sound) continue;
    if (c.name == "FBS_SET_SOUNDVOLUME") sent.volumeSent = true, sent.volume = float(c.args[1]);
    if (c.name == "FBS_SET_SOUNDPAN") sent.panSent = true, sent.pan = float(c.args[1]);
  }
  // Marking the voice finished stops later updates in the same test from sending values for it.
  fake_fbsound::state().loops[sound] = 0;
  return sent;
}

// With the listener at (100, -50) and offset (dx, dy), volume is 2 - (dx² + dy²) / 96000 and pan
// is |dx| / 400. For (400, 0) that gives 2 - 1.6667 = 0.3333 and pan 1. A value is sent only when
// it differs from the one sent before, which starts at 0. In the last case the pan, 5368709, is
// 2147483647 / 400, so the offsets there are held to the 32-bit integer range.
TEST_F(SoundManagerTest, VolumeAndPanFollowTheDistanceToTheListener) {
  struct Case {
    double dx, dy;
    float volume;  // every case sends a volume: none equals the initial 0.0
    bool panSent;  // a pan of 0.0 equals the initial value and is not sent
    float pan;
  };
  const Case cases[] = {
      {0, 0, 2.0f, false, 0.0f},
      {400, 0, 0.333333343f, true, 1.0f},
      {-400, 0, 0.333333343f, true, 1.0f},  // pan is the absolute offset: never negative
      {200, 0, 1.58333337f, true, 0.5f},
      {-200, 0, 1.58333337f, true, 0.5f},
      {0, 300, 1.0625f, false, 0.0f},  // vertical offsets lower the volume only
      {0, -300, 1.0625f, false, 0.0f},
      {1000, 0, -8.41666698f, true, 2.5f},  // neither clamped: negative volume, pan beyond 1
      // Squares beyond 32 bits are summed exactly rather than overflowing.
      {50000, 0, -26039.666f, true, 125.0f},
      {1e12, -1e12, -9.6076791e+13f, true, 5368709.0f},
  };
  setListenerPosition(sm, Vec2{100, -50});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    const std::int32_t k = addSource(sm, 0, 0, "S");
    setSourcePosition(sm, k, Vec2{100 + c.dx, -50 + c.dy});
    const Sent sent = sentAfterStart(sm, k);
    EXPECT_TRUE(sent.volumeSent);
    EXPECT_EQ(sent.volume, c.volume);
    EXPECT_EQ(sent.panSent, c.panSent);
    if (c.panSent) {
      EXPECT_EQ(sent.pan, c.pan);
    }
  }
}

// Both offsets round half to even, so the expected volume is 2 - 2r² / 96000 and the pan is |r| /
// 400. For example, 2.5 rounds to 2, giving volume 2 - 8 / 96000 and pan 0.005.
TEST_F(SoundManagerTest, OffsetsRoundToTheNearestIntegerHalvesToEven) {
  struct Case {
    double offset;
    std::int32_t rounded;
  };
  const Case cases[] = {{0.5, 0}, {-0.5, 0},  {1.5, 2},       {2.5, 2},       {-2.5, -2},
                        {3.5, 4}, {-1.5, -2}, {0.4999999, 0}, {2.5000001, 3}, {-3.7, -4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    const std::int32_t k = addSource(sm, 0, 0, "S");
    setSourcePosition(sm, k, Vec2{c.offset, c.offset});  // both axes round the same way
    const Sent sent = sentAfterStart(sm, k);
    const double r = c.rounded;
    EXPECT_EQ(sent.volume, static_cast<float>(2.0 - (2 * r * r) / 96000.0));
    // A rounded offset of 0 makes the pan 0, the initial value, so no pan call is expected.
    EXPECT_EQ(sent.panSent, c.rounded != 0);
    if (c.rounded != 0) {
      EXPECT_EQ(sent.pan, static_cast<float>(std::abs(r) / 400.0));
    }
  }
}

// The voice sits at the listener's position three times over. Volume 2 is sent only during the
// first play, since later plays find that value already sent, and pan 0 is never sent.
TEST_F(SoundManagerTest, InTheGamesOwnUseAVoiceGetsOneVolumeCallInItsLife) {
  const std::int32_t k = twoVoiceSource();
  setListenerPosition(sm, Vec2{0, 0});
  for (int play = 0; play < 3; ++play) {
    setSourcePosition(sm, k, Vec2{0, 0});
    playSource(sm, k, 1);
    update(sm);  // starts voice 0
    setLoops(0, 1);
    for (int frame = 0; frame < 5; ++frame) update(sm);
    setLoops(0, 0);  // finished
    update(sm);
  }
  EXPECT_THAT(actions(), ElementsAre("FBS_PLAY_SOUND 0 1", "FBS_SET_SOUNDVOLUME 0 2",
                                     "FBS_PLAY_SOUND 0 1", "FBS_PLAY_SOUND 0 1"));
}

// The update that starts a voice sends no values, so the second play starts with the values sent
// for (400, 0). Only the next update sends volume 2, and pan 0, which now differs from the last
// pan of 1.
TEST_F(SoundManagerTest, AStartedVoiceKeepsItsLastValuesUntilTheNextUpdate) {
  const std::int32_t k = twoVoiceSource();
  setSourcePosition(sm, k, Vec2{400, 0});
  playSource(sm, k, 2);
  update(sm);
  setLoops(0, 2);
  update(sm);
  setLoops(0, 0);
  update(sm);
  setSourcePosition(sm, k, Vec2{0, 0});
  playSource(sm, k, 1);
  update(sm);  // starts at (0, 0) with the values sent for (400, 0)
  setLoops(0, 1);
  update(sm);
  EXPECT_THAT(actions(), ElementsAre("FBS_PLAY_SOUND 0 2", "FBS_SET_SOUNDVOLUME 0 0.333333343",
                                     "FBS_SET_SOUNDPAN 0 1", "FBS_PLAY_SOUND 0 1",
                                     "FBS_SET_SOUNDVOLUME 0 2", "FBS_SET_SOUNDPAN 0 0"));
}

// Both plays find voice 0 idle before any update starts it, so the update starts it once, with the
// second play's 5 loops and position (200, 0).
TEST_F(SoundManagerTest, TwoPlaysBeforeAnUpdateTakeTheSameVoiceAndTheSecondWins) {
  const std::int32_t k = twoVoiceSource();
  setSourcePosition(sm, k, Vec2{400, 0});
  playSource(sm, k, 3);
  setSourcePosition(sm, k, Vec2{200, 0});
  playSource(sm, k, 5);
  update(sm);
  setLoops(0, 5);
  update(sm);
  EXPECT_THAT(actions(), ElementsAre("FBS_PLAY_SOUND 0 5", "FBS_SET_SOUNDVOLUME 0 1.58333337",
                                     "FBS_SET_SOUNDPAN 0 0.5"));
}

// Voice 0 is busy, so the play takes voice 1, and the same update sends voice 0's volume because
// voice 0 is playing. With both voices busy the request is dropped: the trace holds only
// playSource's two queries and update's two.
TEST_F(SoundManagerTest, PlaySourceTakesTheFirstIdleVoiceAndDropsTheRequestWhenAllAreBusy) {
  const std::int32_t k = twoVoiceSource();
  setLoops(0, 1);
  playSource(sm, k, 1);
  update(sm);
  EXPECT_THAT(actions(), ElementsAre("FBS_SET_SOUNDVOLUME 0 2", "FBS_PLAY_SOUND 1 1"));

  clearCalls();
  setLoops(1, -1);  // any count but 0 is busy, negative included
  playSource(sm, k, 1);
  update(sm);
  EXPECT_THAT(trace(), ElementsAre("FBS_GET_SOUNDLOOPS 0", "FBS_GET_SOUNDLOOPS 1",
                                   "FBS_GET_SOUNDLOOPS 0", "FBS_GET_SOUNDLOOPS 1"));
}

// playSource asks the voices in order and stops at the first idle one, so only voice 0 is queried.
TEST_F(SoundManagerTest, PlaySourceStopsAskingAtTheFirstIdleVoice) {
  const std::int32_t k = twoVoiceSource();
  playSource(sm, k, 1);
  EXPECT_THAT(trace(), ElementsAre("FBS_GET_SOUNDLOOPS 0"));
}

// Attaching voice 1 returns 0xFF and leaves voice 0 unattached. While voice 1 plays, each update
// copies the target into its position, so the values sent match (-200, 0): volume 1.58333337 and
// pan 0.5.
TEST_F(SoundManagerTest, AFollowingVoiceTakesItsTargetsPositionWhilePlaying) {
  const std::int32_t k = twoVoiceSource();
  Vec2 target{400, 0};
  EXPECT_EQ(attachTarget(sm.sources[0], &target, 1), 0xFF);
  EXPECT_EQ(sm.sources[0].voices[0].follows, 0);

  setLoops(0, 1);  // voice 0 busy: the play takes voice 1
  playSource(sm, k, 1);
  update(sm);
  target = Vec2{-200, 0};
  setLoops(1, 1);
  clearCalls();
  update(sm);
  EXPECT_EQ(sm.sources[0].voices[1].position, (Vec2{-200, 0}));
  EXPECT_EQ(sm.sources[0].voices[0].position, (Vec2{0, 0}));
  EXPECT_THAT(actions(), ElementsAre("FBS_SET_SOUNDVOLUME 1 1.58333337", "FBS_SET_SOUNDPAN 1 0.5"));
}

// A null target returns 0 and attaches nothing. Voice index 3, past the three voices 0 to 2, also
// returns 0. Index -1 attaches every voice and returns 0xFF.
TEST_F(SoundManagerTest, AttachTargetChoosesItsVoices) {
  addSource(sm, 0, 2, "Three");
  SoundSource& source = sm.sources[0];
  Vec2 target;

  EXPECT_EQ(attachTarget(source, nullptr, -1), 0);
  for (const Voice& v : source.voices) EXPECT_EQ(v.follows, 0);
  // A voice the source does not have is refused rather than written past the list.
  EXPECT_EQ(attachTarget(source, &target, 3), 0);
  for (const Voice& v : source.voices) EXPECT_EQ(v.followTarget, nullptr);

  EXPECT_EQ(attachTarget(source, &target, -1), 0xFF);
  for (const Voice& v : source.voices) {
    EXPECT_NE(v.follows, 0);
    EXPECT_EQ(v.followTarget, &target);
  }
}

// setVoicePaused always queries the pause state first, then sets it only when the request differs
// from what was reported.
TEST_F(SoundManagerTest, SetVoicePausedCallsTheLibraryOnlyForAChange) {
  const std::int32_t k = twoVoiceSource();
  struct Case {
    bool reported, requested;
    bool setCalled;
  };
  for (const Case c : {Case{false, true, true}, Case{true, false, true}, Case{true, true, false},
                       Case{false, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.reported << " -> " << c.requested);
    clearCalls();
    fake_fbsound::state().paused[1] = c.reported;
    setVoicePaused(sm, k, c.requested, 1);
    std::vector<std::string> expected = {"FBS_GET_SOUNDPAUSED 1"};
    if (c.setCalled) {
      expected.push_back(c.requested ? "FBS_SET_SOUNDPAUSED 1 1" : "FBS_SET_SOUNDPAUSED 1 0");
    }
    EXPECT_EQ(trace(), expected);
  }
}

// Track 1's wave is handle 2, since a.wav took 0 and one.mp3 took 1. It is played with 3 loops,
// speed 1, volume 5, pan 0 and no sound out-pointer, which is the final 0.
TEST_F(SoundManagerTest, PlayMusicStartsTheTracksWaveWithoutKeepingAHandle) {
  loadWave(sm, "a.wav");
  loadMusic(sm, "one.mp3");
  loadMusic(sm, "two.mp3");
  clearCalls();
  playMusic(sm, 1, 3);
  EXPECT_EQ(sm.currentMusic.wave, sm.music[1].wave);
  EXPECT_THAT(trace(), ElementsAre("FBS_PLAY_WAVE 2 3 1 5 0 0"));
}

// Voices are destroyed in source order (A's sounds 0 and 1, then B's 2), then each effect wave.
// Music entries are left as they are, and afterwards the old source index 0 leads to no call.
TEST_F(SoundManagerTest, UnloadAllReleasesVoicesThenEffectWavesAndKeepsTheMusic) {
  loadWave(sm, "a.wav");
  loadWave(sm, "b.wav");
  loadMusic(sm, "m.mp3");
  addSource(sm, 0, 1, "A");
  addSource(sm, 1, 0, "B");
  clearCalls();
  unloadAll(sm);
  EXPECT_THAT(trace(),
              ElementsAre("FBS_DESTROY_SOUND 0", "FBS_DESTROY_SOUND 1", "FBS_DESTROY_SOUND 2",
                          "FBS_DESTROY_WAVE 0", "FBS_DESTROY_WAVE 1"));
  EXPECT_TRUE(sm.waves.empty());
  EXPECT_TRUE(sm.sources.empty());
  ASSERT_EQ(sm.music.size(), 1u);
  EXPECT_EQ(sm.music[0].name, "m.mp3");

  clearCalls();
  update(sm);
  playSource(sm, 0, 1);  // the index no longer names a source
  EXPECT_THAT(trace(), ElementsAre());
}

// A source, voice or music index never handed out makes no call and moves no source. This holds
// for playMusic with no track loaded too.
TEST_F(SoundManagerTest, IndicesNeverHandedOutAreIgnored) {
  twoVoiceSource();
  playSource(sm, 1, 1);
  playSource(sm, -1, 1);
  setSourcePosition(sm, 4, Vec2{1, 1});
  setVoicePaused(sm, 0, true, 2);
  setVoicePaused(sm, 0, true, -1);
  setVoicePaused(sm, 9, true, 0);
  playMusic(sm, 0, 1);
  EXPECT_THAT(trace(), ElementsAre());
  EXPECT_EQ(sm.sources[0].position, (Vec2{0, 0}));
}

}  // namespace
