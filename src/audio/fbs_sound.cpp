/*
 * Wraps one raylib sound together with the settings and the count of plays still owed, so that a
 * play can be repeated and the sound made again on a new device. Each setter clamps and stores its
 * value first, then applies it only when the sound is live, so settings survive a lost device.
 * remakeSound reapplies them, dropSound frees the samples but keeps the settings, and releaseSound
 * resets everything.
 */
#include "audio/fbs_sound.h"

FbsSound makeSound(const Wave& wave, bool deviceOpen) {
  FbsSound s;
  // raylib converts the wave to the device's format, which needs a device; an empty wave
  // would give an empty sound that later raylib calls do not all survive.
  if (deviceOpen && IsWaveValid(wave)) s.sound = LoadSoundFromWave(wave);
  // Normalizes any failed or skipped load to the empty Sound, so isLive stays false and later
  // calls skip it.
  if (!IsSoundValid(s.sound)) s.sound = Sound{};
  return s;
}

void remakeSound(FbsSound& s, const Wave& wave) {
  const FbsSound made = makeSound(wave, true);
  s.sound = made.sound;
  if (!isLive(s)) return;
  SetSoundVolume(s.sound, s.volume);
  SetSoundPan(s.sound, s.pan);
  SetSoundPitch(s.sound, s.pitch);
}

void dropSound(FbsSound& s) {
  if (isLive(s)) UnloadSound(s.sound);
  s.sound = Sound{};
  s.paused = false;
}

void setVolume(FbsSound& s, float volume) {
  s.volume = clampVolume(volume);
  if (isLive(s)) SetSoundVolume(s.sound, s.volume);
}

void setPan(FbsSound& s, float pan) {
  s.pan = clampPan(pan);
  if (isLive(s)) SetSoundPan(s.sound, s.pan);
}

void setPitch(FbsSound& s, float pitch) {
  // Zero, negative and NaN pitches (NaN > 0 is false) all fall back to 1.
  s.pitch = pitch > 0.0f ? pitch : 1.0f;
  if (isLive(s)) SetSoundPitch(s.sound, s.pitch);
}

bool isLive(const FbsSound& s) { return IsSoundValid(s.sound); }

bool startSound(FbsSound& s, std::int32_t loops) {
  if (!isLive(s) || loops < 1) return false;
  s.loopsLeft = loops;
  s.paused = false;
  PlaySound(s.sound);  // rewinds a sound that is still sounding
  return true;
}

void pumpSound(FbsSound& s) {
  // raylib reports a paused sound as not playing, so without the paused check a held play would be
  // counted off as finished. With loops 3, the first end leaves 2 and replays.
  if (s.loopsLeft <= 0 || s.paused || !isLive(s)) return;
  if (IsSoundPlaying(s.sound)) return;
  --s.loopsLeft;
  if (s.loopsLeft > 0) PlaySound(s.sound);
}

bool setSoundPaused(FbsSound& s, bool paused) {
  if (!isLive(s)) return false;
  if (paused == s.paused) return true;
  if (paused) {
    // An idle sound has nothing to hold, so it stays unpaused.
    if (s.loopsLeft <= 0) return false;
    PauseSound(s.sound);
  } else {
    ResumeSound(s.sound);
  }
  s.paused = paused;
  return true;
}

void releaseSound(FbsSound& s) {
  if (isLive(s)) UnloadSound(s.sound);
  s = FbsSound{};
}

float clampVolume(float volume) { return volume > 0.0f ? volume : 0.0f; }  // NaN too

float clampPan(float pan) {
  if (pan > 1.0f) return 1.0f;
  if (pan < -1.0f) return -1.0f;
  // Only NaN compares unequal to itself, so NaN lands in the centre.
  return pan == pan ? pan : 0.0f;
}
