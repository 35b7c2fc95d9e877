#include "platform/audio_thread.h"

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

// The audio thread of PulseAudio (and of ALSA) sleeps in poll(); a signal with a handler ends
// that sleep with EINTR, after which the thread checks whether its device is being closed.
// SIGURG is ignored by default, so a wake that arrives anywhere else does nothing.

namespace {

std::atomic<pid_t> fedThread{0};  // the thread last seen asking for samples
std::mutex startedMutex;
std::vector<pid_t> beforeOpening;   // under startedMutex
std::vector<pid_t> startedThreads;  // under startedMutex: started while the device opened

std::vector<pid_t> threadIds() {
  std::vector<pid_t> ids;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
    const std::string name = entry.path().filename().string();
    if (!name.empty() && std::all_of(name.begin(), name.end(), ::isdigit))
      ids.push_back(static_cast<pid_t>(std::stol(name)));
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

void ignoreWake(int /*signal*/) {}

void installWakeHandler() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_handler = ignoreWake;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: the interrupted wait must return
    sigaction(SIGURG, &action, nullptr);
  });
}

void wake(pid_t thread) { syscall(SYS_tgkill, getpid(), thread, SIGURG); }

}  // namespace

bool audioServerCanVanish() { return true; }

void beforeOpeningAudio() {
  std::vector<pid_t> ids = threadIds();
  std::lock_guard lock(startedMutex);
  beforeOpening = std::move(ids);
}

void afterOpeningAudio(bool opened) {
  std::vector<pid_t> ids = opened ? threadIds() : std::vector<pid_t>{};
  std::lock_guard lock(startedMutex);
  startedThreads.clear();
  std::set_difference(ids.begin(), ids.end(), beforeOpening.begin(), beforeOpening.end(),
                      std::back_inserter(startedThreads));
}

void noteAudioThread() {
  thread_local const pid_t self = static_cast<pid_t>(syscall(SYS_gettid));
  fedThread.store(self, std::memory_order_relaxed);
}

void wakeAudioThread() {
  installWakeHandler();
  const pid_t fed = fedThread.load(std::memory_order_relaxed);
  if (fed != 0) wake(fed);
  std::lock_guard lock(startedMutex);
  for (const pid_t thread : startedThreads)
    if (thread != fed) wake(thread);
}

void forgetAudioThread() {
  fedThread.store(0, std::memory_order_relaxed);
  std::lock_guard lock(startedMutex);
  startedThreads.clear();
}
