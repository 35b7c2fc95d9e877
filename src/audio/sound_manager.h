#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "math/vec2.h"

// One loaded wave, in either bank.
struct WaveEntry {
  std::string name;
  std::int32_t wave = 0;
};

// One library sound belonging to a source.
struct Voice {
  Vec2 position;
  float volume = 0.0f;
  float pan = 0.0f;
  std::int32_t sound = 0;
  std::int32_t loops = 0;
  std::uint8_t follows = 0;       // non-zero: position taken from followTarget while playing
  std::uint8_t startPending = 0;  // non-zero: the next update starts the voice
  const Vec2* followTarget = nullptr;  // borrowed
};

struct SoundSource {
  std::string name;
  Vec2 position;
  std::vector<Voice> voices;
};

struct MusicTrack {
  std::string name;
  Vec2 position;
  std::int32_t wave = 0;
};

// Loads effects and music, keeps named sources with a fixed set of voices, and sets each
// playing voice's volume and pan from its distance to the listener once a frame.
struct SoundManager {
  std::uint32_t panDivisor = 400;
  std::uint32_t volumeDivisor = 96000;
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
std::uint8_t attachTarget(SoundSource& source, const Vec2* target, std::int32_t voice);
