// The desktop's wake-up of the audio thread: a thread asleep in poll(), as PulseAudio's audio
// thread is once its server has gone, must wake when the layer closes its device, and only
// the audio thread may be woken.
#include "platform/audio_thread.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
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

}  // namespace
