// The desktop's wake-up of the audio thread: a thread asleep in poll(), as PulseAudio's audio
// thread is once its server has gone, must wake when the layer closes its device, and only
// the audio thread may be woken.
#include "platform/audio_thread.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

namespace {

// A thread asleep in poll() on a pipe nobody writes to; the pipe ends it when nothing else did.
struct Sleeper {
  int fds[2] = {-1, -1};
  std::atomic<bool> asleep{false};
  std::atomic<int> result{1};
  int error = 0;
  std::thread thread;

  explicit Sleeper(bool noteItself) {
    EXPECT_EQ(pipe(fds), 0);
    thread = std::thread([this, noteItself] {
      if (noteItself) noteAudioThread();  // as when the device first asks for samples
      pollfd p{fds[0], POLLIN, 0};
      asleep = true;
      const int r = poll(&p, 1, -1);
      error = errno;
      result = r;
    });
    while (!asleep) std::this_thread::yield();
  }
  // Wakes as the layer does while a close waits: again and again, for at most half a second.
  bool wokenByWakes() {
    for (int i = 0; i < 100 && result == 1; ++i) {
      wakeAudioThread();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const bool woken = result == -1 && error == EINTR;
    if (result == 1) {
      EXPECT_EQ(write(fds[1], "x", 1), 1);
    }
    thread.join();
    close(fds[0]);
    close(fds[1]);
    return woken;
  }
};

TEST(AudioThreadWake, WakesTheDevicesThreadAndNoOther) {
  struct Case {
    const char* name;
    bool startedWhileOpening;
    bool opened;      // whether the device opened
    bool noteItself;  // the thread asked for samples
    bool forgotten;   // the device was closed since
    bool woken;
  };
  const Case cases[] = {
      {"started while the device opened", true, true, false, false, true},
      {"asked for samples", false, true, true, false, true},
      {"started while an open failed", true, false, false, false, false},
      {"started elsewhere", false, true, false, false, false},
      {"forgotten after the close", true, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    forgetAudioThread();
    beforeOpeningAudio();
    if (!c.startedWhileOpening) afterOpeningAudio(c.opened);
    Sleeper sleeper(c.noteItself);
    if (c.startedWhileOpening) afterOpeningAudio(c.opened);
    if (c.forgotten) forgetAudioThread();
    EXPECT_EQ(sleeper.wokenByWakes(), c.woken);
  }
}

// A unix socket file: listening, as a running server's, or left behind by a killed one.
int makeSocket(const std::string& path, bool listening) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path.c_str());
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  if (!listening) {
    close(fd);
    return -1;
  }
  // A backlog of one, never accepted: the later cases find it full, as with a server too busy
  // to take a connection, which must still count as one (and not block).
  EXPECT_EQ(listen(fd, 1), 0);
  return fd;
}

TEST(AudioServerMayAnswer, OnlyAPulseAudioSocketThatRefusesSaysNo) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("zorp_pulse_" + std::to_string(getpid()));
  fs::create_directories(dir / "up" / "pulse");
  fs::create_directories(dir / "down" / "pulse");
  fs::create_directories(dir / "none");
  const std::string live = (dir / "up" / "pulse" / "native").string();
  const std::string dead = (dir / "down" / "pulse" / "native").string();
  const int server = makeSocket(live, true);
  makeSocket(dead, false);

  struct Case {
    const char* name;
    std::string pulseServer, runtimePath, xdgRuntimeDir;
    bool mayAnswer;
  };
  const Case cases[] = {
      {"PULSE_SERVER with a server", "unix:" + live, "", "", true},
      {"PULSE_SERVER with a dead socket", "unix:" + dead, "", "", false},
      {"PULSE_SERVER with no socket at all", (dir / "gone").string(), "", "", false},
      {"PULSE_SERVER's second server answers", "unix:" + dead + " " + live, "", "", true},
      {"PULSE_SERVER over the network", "tcp:localhost:4713", "", "", true},
      {"the user's server", "", "", (dir / "up").string(), true},
      {"the user's server, dead", "", "", (dir / "down").string(), false},
      {"PULSE_RUNTIME_PATH, dead", "", (dir / "down" / "pulse").string(), "", false},
      {"no server on the machine: the card may answer", "", "", (dir / "none").string(), true},
  };
  const auto set = [](const char* name, const std::string& value) {
    if (value.empty())
      unsetenv(name);
    else
      setenv(name, value.c_str(), 1);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set("PULSE_SERVER", c.pulseServer);
    set("PULSE_RUNTIME_PATH", c.runtimePath);
    set("XDG_RUNTIME_DIR", c.xdgRuntimeDir);
    EXPECT_EQ(audioServerMayAnswer(), c.mayAnswer);
  }
  close(server);
  fs::remove_all(dir);
}

}  // namespace
