#include "platform/audio_thread.h"

// The browser feeds its audio on its own schedule and has no sound server to lose.
bool audioServerCanVanish() { return false; }
bool audioServerMayAnswer() { return true; }
void beforeOpeningAudio() {}
void afterOpeningAudio(bool /*opened*/) {}
void noteAudioThread() {}
void wakeAudioThread() {}
void forgetAudioThread() {}
