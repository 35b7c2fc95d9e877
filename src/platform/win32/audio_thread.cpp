#include "platform/audio_thread.h"

// Windows' audio device belongs to the system itself, not to a server that can go away under
// the game, and its backend follows a change of output device on its own.
bool audioServerCanVanish() { return false; }
bool audioServerMayAnswer() { return true; }
void beforeOpeningAudio() {}
void afterOpeningAudio(bool /*opened*/) {}
void noteAudioThread() {}
void wakeAudioThread() {}
void forgetAudioThread() {}
