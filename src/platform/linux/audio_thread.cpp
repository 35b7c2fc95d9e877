#include "platform/audio_thread.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <sstream>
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

bool socketAnswers(const std::string& path) {
  sockaddr_un address{};
  if (path.size() >= sizeof address.sun_path) return true;  // not ours to judge: try
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  // Never waits: a server too busy to take the connection now is still a server.
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return true;
  const int result = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  const int error = errno;
  close(fd);
  // Nobody behind the socket (a killed server's) or no socket at all: no server.
  return result == 0 || (error != ECONNREFUSED && error != ENOENT);
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

bool audioServerMayAnswer() {
  // PULSE_SERVER names the servers to try, in order; only local sockets can be checked.
  const std::string servers = environment("PULSE_SERVER");
  if (!servers.empty()) {
    std::istringstream list(servers);
    for (std::string server; list >> server;) {
      if (server.rfind("unix:", 0) == 0) server.erase(0, 5);
      if (server.empty() || server[0] != '/' || socketAnswers(server)) return true;
    }
    return false;
  }
  // Otherwise the user's own server, where the machine runs one (PulseAudio or PipeWire's);
  // without one, the device goes straight to the sound card, which is worth a try.
  std::string runtime = environment("PULSE_RUNTIME_PATH");
  if (runtime.empty()) {
    const std::string xdg = environment("XDG_RUNTIME_DIR");
    if (xdg.empty()) return true;
    runtime = xdg + "/pulse";
  }
  std::error_code error;
  if (!std::filesystem::is_directory(runtime, error)) return true;
  return socketAnswers(runtime + "/native");
}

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
