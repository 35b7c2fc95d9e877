#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/music_track.h"
#include "audio/sound_source.h"
#include "audio/voice.h"
#include "audio/wave_entry.h"
#include "math/vec2.h"

// Loads effects and music, keeps named sources with a fixed set of voices, and sets each
// playing voice's volume and pan from its distance to the listener once a frame.
struct SoundManager {
  std::uint32_t panDivisor = 400;       // horizontal distance at which the pan reaches 1.0
  std::uint32_t volumeDivisor = 96000;  // squared distance over which the volume falls by 1.0
  float gain = 1.0f;
  Vec2 listener;
  std::vector<WaveEntry> waves;
  std::vector<SoundSource> sources;
  std::vector<WaveEntry> music;
  MusicTrack currentMusic;

  SoundManager();  // starts the audio library
  ~SoundManager();
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;
};

// Indices that were never handed out (or no longer name an element after unloadAll) are
// ignored by every procedure below.
std::int32_t loadWave(SoundManager& sm, const std::string& fileName);
std::int32_t addSource(SoundManager& sm, std::int32_t wave, std::int32_t lastVoice,
                       const std::string& name);
std::int32_t loadMusic(SoundManager& sm, const std::string& fileName);
void setListenerPosition(SoundManager& sm, const Vec2& position);
Vec2 getListenerPosition(const SoundManager& sm);
void setSourcePosition(SoundManager& sm, std::int32_t source, const Vec2& position);
void playSource(SoundManager& sm, std::int32_t source, std::int32_t loops);
void update(SoundManager& sm);
void setVoicePaused(SoundManager& sm, std::int32_t source, bool paused, std::int32_t voice);
void playMusic(SoundManager& sm, std::int32_t index, std::int32_t loops);
void unloadAll(SoundManager& sm);
