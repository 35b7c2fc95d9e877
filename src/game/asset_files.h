#pragma once

#include <array>

// The game's asset files, relative to its working directory.
inline constexpr const char* kSmokeTextureFile = "res/gfx/prt/smoke1.png";
inline constexpr const char* kFontFile = "res/fnt/moon_of_jupiter.ttf";
// In the order of the sound cues (CueFlip ... CueCrash), which is also their loading order.
inline constexpr std::array<const char*, 6> kEffectFiles = {
    "res/sfx/snd/flip.wav", "res/sfx/snd/move.wav", "res/sfx/snd/set.wav",
    "res/sfx/snd/line.wav", "res/sfx/snd/full.wav", "res/sfx/snd/crash.wav"};
inline constexpr const char* kMusicFile = "res/sfx/mus/Glass Room.mp3";
