#include "audio/sound_manager.h"

#include <cmath>
#include <iostream>

#include "audio/fbsound.h"

namespace {

// Nearest integer, halves to the even neighbour whatever the floating-point rounding mode.
// Offsets beyond the 32-bit range are held at its symmetric limits, so squaring and negating
// stay defined.
std::int32_t roundOffset(double d) {
  constexpr double limit = 2147483647.0;
  if (!(d == d)) return 0;
  if (d >= limit) return 2147483647;
  if (d <= -limit) return -2147483647;
  double r = std::floor(d);
  const double fraction = d - r;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
  return static_cast<std::int32_t>(r);
}

SoundSource* findSource(SoundManager& sm, std::int32_t source) {
  if (source < 0 || static_cast<std::size_t>(source) >= sm.sources.size()) return nullptr;
  return &sm.sources[static_cast<std::size_t>(source)];
}

// The next index of a list, as the 32-bit numbers the game keeps.
template <typename T>
std::int32_t nextIndex(const std::vector<T>& list) {
  return static_cast<std::int32_t>(list.size());
}

void announce(const std::string& what, const char* message) {
  std::cout << what << message << std::endl;  // flushed: a reader of the pipe sees it at once
}

void placeVoice(const SoundManager& sm, Voice& voice) {
  if (voice.follows != 0 && voice.followTarget != nullptr) voice.position = *voice.followTarget;
  const std::int32_t dx = roundOffset(voice.position.x - sm.listener.x);
  const std::int32_t dy = roundOffset(voice.position.y - sm.listener.y);
  // 64-bit: the sum of two squared 32-bit offsets may not fit 32 bits, and it is used exactly.
  const std::int64_t s = std::int64_t{dx} * dx + std::int64_t{dy} * dy;
  const float v = static_cast<float>(2.0 - static_cast<double>(s) / sm.volumeDivisor);
  if (v != voice.volume) {
    FBS_SET_SOUNDVOLUME(voice.sound, v);
    voice.volume = v;
  }
  const float p = static_cast<float>(std::fabs(static_cast<double>(dx)) / sm.panDivisor);
  if (p != voice.pan) {
    FBS_SET_SOUNDPAN(voice.sound, p);
    voice.pan = p;
  }
}

}  // namespace

SoundManager::SoundManager() {
  FBS_SET_PLUGPATH("./lib/");
  FBS_INIT(44100, 2, 3, 2048, 0, 0);
}

// The members go in reverse order: currentMusic, music, sources, waves. The library keeps
// its sounds and waves; unloadAll is the one that gives them back.
SoundManager::~SoundManager() = default;

std::int32_t loadWave(SoundManager& sm, const std::string& fileName) {
  const std::int32_t k = nextIndex(sm.waves);
  sm.waves.push_back(WaveEntry{fileName, 0});
  if (FBS_LOAD_WAVFILE(fileName.c_str(), &sm.waves.back().wave))
    announce(fileName, " loaded successfully");
  return k;
}

std::int32_t addSource(SoundManager& sm, std::int32_t wave, std::int32_t lastVoice,
                       const std::string& name) {
  const std::int32_t k = nextIndex(sm.sources);
  sm.sources.push_back(SoundSource{name, Vec2{}, {}});
  SoundSource& source = sm.sources.back();
  if (lastVoice >= 0) source.voices.resize(static_cast<std::size_t>(lastVoice) + 1);
  for (Voice& voice : source.voices) FBS_CREATE_SOUND(wave, &voice.sound);
  announce(name, " source added!");
  return k;
}

std::int32_t loadMusic(SoundManager& sm, const std::string& fileName) {
  const std::int32_t k = nextIndex(sm.music);
  sm.music.push_back(WaveEntry{fileName, 0});
  if (FBS_LOAD_MP3FILE(fileName.c_str(), &sm.music.back().wave, ""))
    announce(fileName, " loaded successfully");
  return k;
}

void setListenerPosition(SoundManager& sm, const Vec2& position) { sm.listener = position; }

Vec2 getListenerPosition(const SoundManager& sm) { return sm.listener; }

void setSourcePosition(SoundManager& sm, std::int32_t source, const Vec2& position) {
  if (SoundSource* s = findSource(sm, source)) s->position = position;
}

void playSource(SoundManager& sm, std::int32_t source, std::int32_t loops) {
  SoundSource* s = findSource(sm, source);
  if (s == nullptr) return;
  for (Voice& voice : s->voices) {
    std::int32_t left = 0;
    FBS_GET_SOUNDLOOPS(voice.sound, &left);
    // A pending voice still reports 0, so a second request before the update retakes it.
    if (left != 0) continue;
    voice.position = s->position;
    voice.startPending = 0xFF;
    voice.loops = loops;
    return;
  }
  // Every voice busy: the request is dropped rather than cutting a playing voice off.
}

void update(SoundManager& sm) {
  for (SoundSource& source : sm.sources) {
    for (Voice& voice : source.voices) {
      std::int32_t left = 0;
      FBS_GET_SOUNDLOOPS(voice.sound, &left);
      // A voice started below is still idle here, so it starts with the values it had.
      if (left > 0) placeVoice(sm, voice);
      if (voice.startPending != 0) {
        voice.startPending = 0;
        FBS_PLAY_SOUND(voice.sound, voice.loops);
      }
    }
  }
}

void setVoicePaused(SoundManager& sm, std::int32_t source, bool paused, std::int32_t voice) {
  SoundSource* s = findSource(sm, source);
  if (s == nullptr || voice < 0 || static_cast<std::size_t>(voice) >= s->voices.size()) return;
  const Voice& v = s->voices[static_cast<std::size_t>(voice)];
  bool current = false;
  FBS_GET_SOUNDPAUSED(v.sound, &current);
  if (current != paused) FBS_SET_SOUNDPAUSED(v.sound, paused);
}

void playMusic(SoundManager& sm, std::int32_t index, std::int32_t loops) {
  if (index < 0 || static_cast<std::size_t>(index) >= sm.music.size()) return;
  sm.currentMusic.wave = sm.music[static_cast<std::size_t>(index)].wave;
  // Speed 1.0, volume 5.0, pan 0.0; no handle is kept for the music.
  FBS_PLAY_WAVE(sm.currentMusic.wave, loops, 1.0f, 5.0f, 0.0f, nullptr);
}

void unloadAll(SoundManager& sm) {
  for (SoundSource& source : sm.sources) {
    for (Voice& voice : source.voices) FBS_DESTROY_SOUND(&voice.sound);
    source.voices.clear();
  }
  for (WaveEntry& entry : sm.waves) FBS_DESTROY_WAVE(&entry.wave);
  sm.waves.clear();
  sm.sources.clear();
}
