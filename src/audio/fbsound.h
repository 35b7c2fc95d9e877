#pragma once

#include <cstdint>

// Our audio library layer: the fbsound calls the SoundManager is built on, implemented over
// raylib's audio module (fbsound_raylib.cpp).
//
// Handles: waves and sounds are numbered separately, 0, 1, 2, … in call order. Every load
// takes the next wave handle and writes it, whether or not the file loaded (a failed load
// leaves an empty wave behind its handle); every FBS_CREATE_SOUND takes the next sound
// handle. Handles are never reused; a released or empty one answers "idle".
//
// Playing: each sound owns a copy of its wave's samples, so destroying a wave silences
// nothing. raylib plays a sound once; the layer counts the plays still owed and starts the
// next one when it notices the last has ended, which it checks for every sound at every call.
// The game asks for loop counts every frame, so repeats follow within a frame.
//
// Values: volume 0 is silent, 1 unchanged, above 1 amplifies, below 0 counts as 0. Pan runs
// from -1 (left) through 0 (centre) to 1 (right); values beyond are held at the ends.
//
// No device (no sound server, no card): FBS_INIT answers false and every later call is a
// silent no-op that reports "idle" (0 loops, not paused). Files still load and handles
// still count, so the numbering does not depend on the machine.
//
// A sound server that goes away: a device that asked for samples and then stops asking for
// 1.5 s has lost its server. The layer says so once on stderr, and its sounds behave as with
// no device; handles keep their numbers and their volume and pan. Another thread closes the
// lost device and tries every 2 s to open one (also when there was none at FBS_INIT),
// skipping the tries while the sound server's socket refuses connections and waiting twice as
// long after each open that fails, up to 32 s, so that a machine without sound does not fill
// stderr with the audio libraries' complaints; once one opens,
// every handle's sound is made again from its wave, and the plays FBS_PLAY_WAVE still owed
// start again from the beginning. No call waits for any of it, and closing at exit takes a
// bounded time whatever the server did.
//
// Every function returns true on success; callers in the game ignore the results.

// Remembered only: raylib needs no plug-ins.
bool FBS_SET_PLUGPATH(const char* path);
// Playback rate in Hz, channel count, buffer count, frames per buffer, plug-in index, device index.
bool FBS_INIT(std::int32_t rate, std::int32_t channels, std::int32_t buffers, std::int32_t frames,
              std::int32_t plugIndex, std::int32_t deviceIndex);
bool FBS_LOAD_WAVFILE(const char* fileName, std::int32_t* wave);
// tmpFile is not needed: the file is decoded in memory.
bool FBS_LOAD_MP3FILE(const char* fileName, std::int32_t* wave, const char* tmpFile);
bool FBS_CREATE_SOUND(std::int32_t wave, std::int32_t* sound);
// Restarts the sound from its beginning, unpaused, to play `loops` times (at least 1).
bool FBS_PLAY_SOUND(std::int32_t sound, std::int32_t loops);
// Plays still owed, the one sounding included: 0 when idle or finished.
bool FBS_GET_SOUNDLOOPS(std::int32_t sound, std::int32_t* loops);
bool FBS_SET_SOUNDVOLUME(std::int32_t sound, float volume);
bool FBS_SET_SOUNDPAN(std::int32_t sound, float pan);
bool FBS_GET_SOUNDPAUSED(std::int32_t sound, bool* paused);
// Only a sound that is playing can be paused; a paused sound keeps its loop count.
bool FBS_SET_SOUNDPAUSED(std::int32_t sound, bool paused);
bool FBS_DESTROY_SOUND(std::int32_t* sound);
bool FBS_DESTROY_WAVE(std::int32_t* wave);
// Speed (pitch factor), volume, pan; sound receives a handle when not null. The layer
// releases the sound once its plays are done.
bool FBS_PLAY_WAVE(std::int32_t wave, std::int32_t loops, float speed, float volume, float pan,
                   std::int32_t* sound);
bool FBS_SET_MASTERVOLUME(float volume);
