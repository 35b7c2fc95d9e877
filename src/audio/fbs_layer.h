#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "audio/device_keeper.h"
#include "audio/fbs_sound.h"
#include "raylib.h"

// Where the layer stands with raylib's one device.
enum class DeviceState {
  Closed,  // never opened, or closed at exit
  Open,    // open and asking for samples
  Lost,    // its server went away, or none answered at start: the keeper tries again
};

// Everything the audio layer keeps: its settings and the handle tables. A handle is an index
// into `waves` or `sounds`; entries are never removed, so handles are never reused and a
// released one simply answers "idle".
struct FbsLayer {
  std::string plugPath;  // remembered only: raylib needs no plug-ins
  std::int32_t rate = 0;
  std::int32_t channels = 0;
  std::int32_t buffers = 0;
  std::int32_t frames = 0;
  std::int32_t plugIndex = 0;
  std::int32_t deviceIndex = 0;
  bool deviceOpened = false;  // this layer opened raylib's device and closes it at exit
  // Set before FBS_INIT where the device had better open a little later (the browser's page,
  // where opening it costs the first frame's time and its sound waits for a gesture anyway):
  // FBS_INIT then leaves it to openPostponedDevice.
  bool postponeOpen = false;
  DeviceState device = DeviceState::Closed;
  double quietSeconds = 1.5;  // an open device asking for no samples this long has lost its server
  double retrySeconds = 2.0;  // how often a lost device is tried again
  // Calls this far apart mean the game itself was held (a suspended machine, a stalled
  // process): the device's quiet time counts afresh from then.
  double stallSeconds = 0.5;
  double lastWatch = -1.0;          // when the layer was last called; -1: not yet
  double lastFed = -1.0;            // when the device was last seen asking for samples; -1: not yet
  unsigned long long fedCount = 0;  // the device's feed count seen then
  bool feedCounted = false;         // the feed counter is attached to raylib's mixer
  DeviceKeeper keeper;
  float masterVolume = 1.0f;
  std::vector<Wave> waves;  // zeroed when the load failed or the wave was destroyed
  std::vector<FbsSound> sounds;
  std::vector<FbsSound> unnamed;  // FBS_PLAY_WAVE sounds nobody holds a handle to
  // Files checked but not yet decoded, by wave handle (their `waves` entry stays empty until
  // the first sound is made from them): a track that never plays holds no samples.
  std::map<std::int32_t, std::string> undecoded;
  // Waves released while sounds made from them live on: kept to make those sounds again when
  // a device is opened anew, and let go with the last of them.
  std::map<std::int32_t, Wave> retained;

  FbsLayer() = default;
  ~FbsLayer();
  FbsLayer(const FbsLayer&) = delete;
  FbsLayer& operator=(const FbsLayer&) = delete;
};

// The one layer behind the FBS_ calls (fbsound_raylib.cpp); shut down at exit.
FbsLayer& fbsLayer();

// Null for a handle never handed out.
Wave* findWave(FbsLayer& layer, std::int32_t handle);
FbsSound* findSound(FbsLayer& layer, std::int32_t handle);
// The next handle, and its entry: a wave decoded from the file, or an empty one.
std::int32_t addWave(FbsLayer& layer, const char* fileName);
// The next handle, for a compressed track: the file is checked now (its start must decode) and
// decoded in full only when a sound is first made from it. Other kinds are decoded at once.
std::int32_t addDeferredWave(FbsLayer& layer, const char* fileName);
// Whether the handle names a wave that decoded or waits to be decoded.
bool waveLoaded(FbsLayer& layer, std::int32_t handle);
// The wave to make a sound from: a deferred one is decoded first. Null for a handle never
// handed out.
const Wave* waveToPlay(FbsLayer& layer, std::int32_t handle);
// Releases a wave, decoded or deferred; false when there was none.
bool releaseWave(FbsLayer& layer, std::int32_t handle);
std::int32_t addSound(FbsLayer& layer, FbsSound sound);
// Repeats and releases the sounds whose play has ended; run at every call.
void pumpLayer(FbsLayer& layer);
// FBS_INIT's device: opens it, or, where a server may come later, leaves the keeper trying.
bool openDevice(FbsLayer& layer);
bool deviceOpen(const FbsLayer& layer);
// Opens the device FBS_INIT postponed; sounds made in the meantime are made again on it and
// the plays owed resume. Without a postponed open it only tells whether the device is open.
bool openPostponedDevice(FbsLayer& layer);
// Run at every call, with the time in seconds: notices a device that stopped asking for
// samples (its sounds go quiet, and the keeper takes over) and one opened again (its sounds are
// made anew and the plays the layer started itself resume). Never waits.
void watchDevice(FbsLayer& layer, double now);
// Releases every sound and wave and closes the device if this layer opened it (a postponed
// open is called off), in bounded time whatever became of the sound server.
void shutDownLayer(FbsLayer& layer);
