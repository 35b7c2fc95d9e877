#pragma once

#include <cstdint>

#include "raylib.h"

// One sound of the audio layer. raylib plays a sound once and keeps no count of repeats, so
// the count of plays still owed lives here and pumpSound replays a finished play.
struct FbsSound {
  Sound sound{};               // empty when no device was ready or the wave was empty
  std::int32_t loopsLeft = 0;  // plays still owed, the one sounding included; 0 when idle
  bool paused = false;         // held by FBS_SET_SOUNDPAUSED; raylib reports it as not playing
  bool managed = false;        // started by FBS_PLAY_WAVE: released once it has finished
  // What it was made from and how it was set, to make it again on a device opened anew.
  std::int32_t wave = -1;  // the layer's wave handle; -1 once released
  float volume = 1.0f;
  float pan = 0.0f;
  float pitch = 1.0f;
};

// A sound made from the wave, or an empty one when the wave is empty or there is no device.
FbsSound makeSound(const Wave& wave, bool deviceOpen);
// Gives a sound that went silent with its device a sound on the new one, set as before.
void remakeSound(FbsSound& s, const Wave& wave);
// Lets go of the sound's samples on a device that is going away; it can be made again.
void dropSound(FbsSound& s);
void setVolume(FbsSound& s, float volume);
void setPan(FbsSound& s, float pan);
void setPitch(FbsSound& s, float pitch);
bool isLive(const FbsSound& s);
// Restarts from the beginning, unpaused, owing `loops` plays; false when nothing can sound.
bool startSound(FbsSound& s, std::int32_t loops);
// Notices a play that has ended: counts it off and starts the next one, if any is owed.
void pumpSound(FbsSound& s);
// Holds or resumes a sounding play; an idle sound has nothing to hold and stays unpaused.
bool setSoundPaused(FbsSound& s, bool paused);
void releaseSound(FbsSound& s);
// The layer's ranges: volume from 0 up (above 1 amplifies), pan from -1 (left) to 1 (right).
float clampVolume(float volume);
float clampPan(float pan);
