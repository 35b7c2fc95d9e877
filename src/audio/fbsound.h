#pragma once

#include <cstdint>

// Our audio library layer: the fbsound calls the SoundManager is built on, implemented over
// raylib's audio module. Handles are small integers handed out in call order (waves 0, 1, 2, …
// whether or not the file loaded). With no audio device every call is a silent no-op that
// reports "idle" (0 loops, not paused).
//
// Every function returns true on success; callers in the game ignore the results.

bool FBS_SET_PLUGPATH(const char* path);
// Playback rate in Hz, channel count, buffer count, frames per buffer, plug-in index, device index.
bool FBS_INIT(std::int32_t rate, std::int32_t channels, std::int32_t buffers, std::int32_t frames,
              std::int32_t plugIndex, std::int32_t deviceIndex);
bool FBS_LOAD_WAVFILE(const char* fileName, std::int32_t* wave);
bool FBS_LOAD_MP3FILE(const char* fileName, std::int32_t* wave, const char* tmpFile);
bool FBS_CREATE_SOUND(std::int32_t wave, std::int32_t* sound);
bool FBS_PLAY_SOUND(std::int32_t sound, std::int32_t loops);
bool FBS_GET_SOUNDLOOPS(std::int32_t sound, std::int32_t* loops);
bool FBS_SET_SOUNDVOLUME(std::int32_t sound, float volume);
bool FBS_SET_SOUNDPAN(std::int32_t sound, float pan);
bool FBS_GET_SOUNDPAUSED(std::int32_t sound, bool* paused);
bool FBS_SET_SOUNDPAUSED(std::int32_t sound, bool paused);
bool FBS_DESTROY_SOUND(std::int32_t* sound);
bool FBS_DESTROY_WAVE(std::int32_t* wave);
// Speed, volume, pan; sound receives the handle when not null.
bool FBS_PLAY_WAVE(std::int32_t wave, std::int32_t loops, float speed, float volume, float pan,
                   std::int32_t* sound);
bool FBS_SET_MASTERVOLUME(float volume);
