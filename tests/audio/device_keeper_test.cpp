// The device keeper and the device's close over a fake of raylib's audio, with the Linux
// desktop's own wake-up of the audio thread: a stop that must not wait out its time limit, and
// a close that must wake the thread the open started.
#include "audio/device_keeper.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

#include "raylib_audio_fake.h"

namespace {

namespace fake = fake_raylib_audio;
using Clock = std::chrono::steady_clock;

// Escape with the sound server gone stops a keeper that waits out a long retry interval: the
// stop wakes it and sees it end, well within the stop's own limit.
TEST(DeviceKeeper, AStopEndsAWaitingKeeperAtOnce) {
  fake::reset();
  fake::state().serverUp = false;
  DeviceKeeper keeper;
  startKeeper(keeper, false, 60.0);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the keeper is in its wait
  const auto start = Clock::now();
  bool reopened = true;
  EXPECT_TRUE(stopKeeper(keeper, 2.0, &reopened));
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 1.0);
  EXPECT_FALSE(reopened);
}

// The audio thread a real open starts: asleep in poll() on a pipe nobody writes to, as
// PulseAudio's is once its server has gone, until a signal interrupts it. That counts as the
// wake the fake's close waits for.
struct AudioThread {
  int fds[2] = {-1, -1};
  std::atomic<bool> woken{false};
  std::thread thread;

  void start() {
    ASSERT_EQ(pipe(fds), 0);
    thread = std::thread([this] {
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, -1) >= 0 || errno != EINTR) return;
      woken = true;
      std::lock_guard lock(fake::state().mutex);
      ++fake::state().wakes;
      fake::state().changed.notify_all();
    });
  }
  void end() {
    if (!woken) {
      EXPECT_EQ(write(fds[1], "x", 1), 1);
    }
    thread.join();
    close(fds[0]);
    close(fds[1]);
  }
};

TEST(DeviceKeeper, ClosingWakesTheThreadTheOpenStarted) {
  fake::reset();
  fake::state().close = fake::State::Close::UntilWoken;
  AudioThread audio;
  fake::state().opening = [&] { audio.start(); };
  ASSERT_TRUE(openRaylibDevice());
  const bool closed = closeDeviceWaking(1.0);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(audio.woken);
  if (!closed) {
    fake::releaseClose();
    while (fake::state().closes == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  audio.end();
}

}  // namespace
