#pragma once

#include <memory>

// Closes a device whose sound server went away and opens one again once a server answers,
// on a thread of its own, so that no frame waits for either. Closing and opening raylib's one
// device is all the keeper does; the audio layer reloads its sounds when told it is back.
struct KeeperShared;  // what the keeper's thread shares with its owner (device_keeper.cpp)

struct DeviceKeeper {
  std::shared_ptr<KeeperShared> shared;  // null while no thread runs
};

// Starts the thread: it closes the device first when closeFirst, then tries to open it every
// retrySeconds until it is open or the keeper is stopped; after each failed open the wait
// doubles, up to 16 times retrySeconds.
void startKeeper(DeviceKeeper& keeper, bool closeFirst, double retrySeconds);
// True once the thread has opened the device; the thread has then ended.
bool keeperReopened(DeviceKeeper& keeper);
// Ends the thread, waiting at most waitSeconds. False when it did not end in time (it was
// inside raylib); it is then left to finish alone and the device must not be touched.
// *reopened tells whether the thread opened the device before it ended.
bool stopKeeper(DeviceKeeper& keeper, double waitSeconds, bool* reopened);

// Opens raylib's device, noting the threads it starts; true when it is open.
bool openRaylibDevice();
// Closes raylib's device, waking its audio thread while the close waits for it, for at most
// waitSeconds. False when the close did not return in time: it is left running.
bool closeDeviceWaking(double waitSeconds);
