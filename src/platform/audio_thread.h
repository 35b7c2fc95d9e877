#pragma once

// The thread that feeds the sound device, as the audio layer needs to know it. With the sound
// server gone, that thread waits for ever on the dead connection, and closing the device waits
// for that thread: the layer wakes it so that it sees the close request.
//
// The Linux desktop links platform/linux/audio_thread.cpp, the browser and Windows
// platform/audio_thread_none.cpp; tests link a fake.

// Whether a device that stops asking for samples means its server went away. A browser holds
// its audio until the first key press, so there a silent device is normal.
bool audioServerCanVanish();
// Whether a sound server may answer an attempt to open the device now: false only when the
// PulseAudio socket the device would use refuses connections (its server is down), so that a
// retry neither probes every sound library in turn nor fills stderr with their complaints.
bool audioServerMayAnswer();
// Called just before and just after the device is opened, on the thread that opens it: the
// threads started in between are the device's (its first request for samples may be late).
void beforeOpeningAudio();
void afterOpeningAudio(bool opened);
// Called on the audio thread each time it asks for samples: remembers the thread.
void noteAudioThread();
// Interrupts the remembered threads' waits; a thread that is busy just carries on.
void wakeAudioThread();
// Forgets the threads once their device is closed, so that no later wake reaches another.
void forgetAudioThread();
