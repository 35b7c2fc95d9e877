// The audio thread, as the layer's platform sees it: waking it ends a close of the raylib
// audio fake that waits for it.
#include <mutex>

#include "platform/audio_thread.h"
#include "raylib_audio_fake.h"

using fake_raylib_audio::state;

bool audioServerCanVanish() { return true; }
bool audioServerMayAnswer() { return true; }  // opens that fail are the fake's to script
void beforeOpeningAudio() {}
void afterOpeningAudio(bool /*opened*/) {}
void noteAudioThread() {}
void wakeAudioThread() {
  std::lock_guard lock(state().mutex);
  ++state().wakes;
  state().changed.notify_all();
}
void forgetAudioThread() {}
