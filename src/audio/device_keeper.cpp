#include "audio/device_keeper.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/audio_thread.h"
#include "raylib.h"

struct KeeperShared {
  std::mutex mutex;
  std::condition_variable wake;
  bool stop = false;   // under mutex
  bool ended = false;  // under mutex
  std::atomic<bool> reopened{false};
};

namespace {

using Seconds = std::chrono::duration<double>;

// The thread's whole life. Owners may have gone when it ends, so it holds its own reference.
void keep(std::shared_ptr<KeeperShared> shared, bool closeFirst, double retrySeconds) {
  // A close that does not return leaves raylib's device in use: no open may follow it.
  bool usable = !closeFirst || closeDeviceWaking(2.0);
  if (!usable) TraceLog(LOG_WARNING, "AUDIO: the lost device did not close; sound stays off");
  // A failed open fills stderr with the audio libraries' complaints, and a machine with no
  // sound at all fails every one: each failure doubles the wait, up to 16 times the first.
  // A server whose socket refuses costs no try and no longer wait.
  double wait = retrySeconds;
  std::unique_lock lock(shared->mutex);
  while (usable && !shared->stop) {
    if (shared->wake.wait_for(lock, Seconds(wait), [&] { return shared->stop; })) break;
    lock.unlock();
    const bool tried = audioServerMayAnswer();
    const bool open = tried && openRaylibDevice();
    lock.lock();
    if (open) {
      shared->reopened = true;
      break;
    }
    if (tried) wait = std::min(2.0 * wait, 16.0 * retrySeconds);
  }
  shared->ended = true;
  shared->wake.notify_all();
}

}  // namespace

void startKeeper(DeviceKeeper& keeper, bool closeFirst, double retrySeconds) {
  keeper.shared = std::make_shared<KeeperShared>();
  std::thread(keep, keeper.shared, closeFirst, retrySeconds).detach();
}

bool keeperReopened(DeviceKeeper& keeper) {
  if (keeper.shared == nullptr || !keeper.shared->reopened) return false;
  // Set under the lock just before the thread ends; wait for the end itself.
  std::unique_lock lock(keeper.shared->mutex);
  keeper.shared->wake.wait(lock, [&] { return keeper.shared->ended; });
  lock.unlock();
  keeper.shared.reset();
  return true;
}

bool stopKeeper(DeviceKeeper& keeper, double waitSeconds, bool* reopened) {
  *reopened = false;
  if (keeper.shared == nullptr) return true;
  std::shared_ptr<KeeperShared> shared = std::move(keeper.shared);
  std::unique_lock lock(shared->mutex);
  shared->stop = true;
  shared->wake.notify_all();
  if (!shared->wake.wait_for(lock, Seconds(waitSeconds), [&] { return shared->ended; }))
    return false;
  *reopened = shared->reopened;
  return true;
}

bool openRaylibDevice() {
  beforeOpeningAudio();
  InitAudioDevice();
  const bool open = IsAudioDeviceReady();
  afterOpeningAudio(open);
  return open;
}

bool closeDeviceWaking(double waitSeconds) {
  auto closed = std::make_shared<std::atomic<bool>>(false);
  std::thread([closed] {
    CloseAudioDevice();
    *closed = true;
  }).detach();
  const auto deadline = std::chrono::steady_clock::now() + Seconds(waitSeconds);
  while (!*closed) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // The close marks the device as closing and then waits for the audio thread, which sees
    // the mark only when its poll() returns: with the server gone, nothing else ends it.
    wakeAudioThread();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  forgetAudioThread();
  return true;
}
