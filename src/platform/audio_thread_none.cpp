#include "platform/audio_thread.h"

// Where the sound device is not a sound server's that can go away under the game: a browser
// feeds its audio on its own schedule, and Windows owns its device and follows a change of
// output on its own.
bool audioServerCanVanish() { return false; }
bool audioServerMayAnswer() { return true; }
void beforeOpeningAudio() {}
void afterOpeningAudio(bool /*opened*/) {}
void noteAudioThread() {}
void wakeAudioThread() {}
void forgetAudioThread() {}
