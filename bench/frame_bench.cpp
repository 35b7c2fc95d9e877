// The real frame's cost in a real 1280x720 window, against a floor that only clears the
// window at the game's pacing. Not a Google Benchmark: the window, its pacing and the GL
// driver are what is measured.
//
//   frame_bench [--rounds N] [--seconds S] [--only STATE] [--no-start-up]
//
// Run from the repository root (the game's assets) with a display (scripts/bench-frame.sh
// starts a private Xvfb when there is none). In one window it measures, round after round so
// that a busy machine weighs on all alike, the floor and the game's runFrame in scripted
// states, each for S seconds (default 2), and prints the medians: process CPU per frame
// (the GL driver's threads included), frames per second, the longest frame and the ratio to
// the floor; for reference also to a floor that clears the depth buffer too, as raylib does by
// default. Then it starts itself N times each for the floor, a floor that draws one square
// and the game, in turn, each in a fresh process (--start-up floor|drawing-floor|game), for
// the peak RSS and the time from process start to the first frame shown. --only measures the floor
// and the one game state whose name begins with STATE (for a profiler), --no-start-up leaves out
// the fresh processes.
#include <fcntl.h>
#include <raylib.h>
#include <rlgl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench_states.h"
#include "core/clock.h"
#include "core/random.h"
#include "game/game.h"
#include "game/game_loop.h"

extern char** environ;

namespace {

double now(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void quietLog(int level, const char* format, va_list args) {
  if (level < LOG_WARNING) return;
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
}

// The floor: what any window at the game's pacing costs. It clears as the game does, the
// colour buffer only (the depth mask also masks clears); it would otherwise pay a fill of the
// depth buffer per frame that the game does not.
void floorFrame() {
  BeginDrawing();
  rlDisableDepthMask();
  ClearBackground(Color{0, 0, 0, 255});
  EndDrawing();
  sleepMilliseconds(3);
}

// For reference, the floor as raylib clears by default: colour and depth.
void depthClearingFloorFrame() {
  BeginDrawing();
  rlEnableDepthMask();
  ClearBackground(Color{0, 0, 0, 255});
  EndDrawing();
  sleepMilliseconds(3);
}

// For reference in memory: a floor that also draws one square. A software GL driver compiles
// its drawing code at the first draw of anything, which the bare floor never pays.
void drawingFloorFrame() {
  BeginDrawing();
  rlDisableDepthMask();
  ClearBackground(Color{0, 0, 0, 255});
  DrawRectangle(0, 0, 20, 20, Color{128, 128, 128, 255});
  EndDrawing();
  sleepMilliseconds(3);
}

void openFloorWindow() {
  SetConfigFlags(FLAG_WINDOW_RESIZABLE | FLAG_VSYNC_HINT);
  InitWindow(1280, 720, "ZORP!");
  SetTargetFPS(60);
}

struct Sample {
  double cpuMs;
  double fps;
  double longestMs;
};

// Frames for `seconds` of wall time, so a slow state is measured over the same span.
Sample measure(double seconds, const std::function<void()>& frame) {
  const double cpu0 = now(CLOCK_PROCESS_CPUTIME_ID);
  const double wall0 = now(CLOCK_MONOTONIC);
  double last = wall0, longest = 0.0;
  int frames = 0;
  while (last - wall0 < seconds) {
    frame();
    ++frames;
    const double t = now(CLOCK_MONOTONIC);
    longest = std::max(longest, t - last);
    last = t;
  }
  return {(now(CLOCK_PROCESS_CPUTIME_ID) - cpu0) * 1000.0 / frames, frames / (last - wall0),
          longest * 1000.0};
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// The process's peak resident set (VmHWM), in KiB. Not wait4's ru_maxrss: Linux carries the
// spawning process's peak into the child across exec.
long peakRssKiB() {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word)
    if (word == "VmHWM:") {
      long kib = 0;
      status >> kib;
      return kib;
    }
  return 0;
}

void reportPeak() { std::printf("peak-rss-kib %ld\n", peakRssKiB()); }

struct State {
  const char* name;
  std::function<void(Game&)> setUp;  // before the warm-up frames
  std::function<void(Game&)> start;  // right before the measured frames
};

// --- Start-up and memory children ---------------------------------------------------------

int startUpChild(const char* which, double seconds) {
  SetTraceLogCallback(quietLog);
  const bool game = std::strcmp(which, "game") == 0;
  const int frames = static_cast<int>(seconds * 60.0);
  if (!game) {
    void (*frame)() = std::strcmp(which, "drawing-floor") == 0 ? drawingFloorFrame : floorFrame;
    openFloorWindow();
    frame();
    std::printf("first-frame %.9f\n", now(CLOCK_MONOTONIC));
    std::fflush(stdout);
    for (int i = 0; i < frames; ++i) frame();
    reportPeak();
    CloseWindow();
    return 0;
  }
  // As main() does, then a short game: idle, a tall stack, a four-row clear and its sparks.
  seedRandom(seedFromClockReading(clockSeconds()));
  auto g = std::make_unique<Game>();
  LoopTiming timing;
  startGame(*g, timing);
  runFrame(*g, timing);
  std::printf("first-frame %.9f\n", now(CLOCK_MONOTONIC));
  std::fflush(stdout);
  const int part = frames / 4;
  for (int i = 0; i < part; ++i) runFrame(*g, timing);
  tallStack(*g);
  for (int i = 0; i < part; ++i) runFrame(*g, timing);
  fourRowsFlashing(*g, 0.0);
  for (int i = 0; i < frames - 2 * part; ++i) runFrame(*g, timing);
  reportPeak();
  closeGame(*g);
  g.reset();
  return 0;
}

struct StartUp {
  double firstFrameMs;
  double peakMiB;
};

bool runChild(const char* self, const char* which, const char* seconds, StartUp& out) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(self),    const_cast<char*>("--start-up"),
                  const_cast<char*>(which),   const_cast<char*>("--seconds"),
                  const_cast<char*>(seconds), nullptr};
  pid_t pid = 0;
  const double started = now(CLOCK_MONOTONIC);
  const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return false;
  }
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  const std::size_t first = text.find("first-frame ");
  const std::size_t peak = text.find("peak-rss-kib ");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || first == std::string::npos ||
      peak == std::string::npos)
    return false;
  out.firstFrameMs = (std::strtod(text.c_str() + first + 12, nullptr) - started) * 1000.0;
  out.peakMiB = std::strtod(text.c_str() + peak + 13, nullptr) / 1024.0;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 3;
  double seconds = 2.0;
  const char* startUp = nullptr;
  std::string only;
  bool startUps = true;
  for (int i = 1; i < argc; ++i) {
    const bool value = i + 1 < argc;
    if (std::strcmp(argv[i], "--rounds") == 0 && value) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--seconds") == 0 && value) {
      seconds = std::max(0.1, std::atof(argv[++i]));
    } else if (std::strcmp(argv[i], "--only") == 0 && value) {
      only = argv[++i];
    } else if (std::strcmp(argv[i], "--no-start-up") == 0) {
      startUps = false;
    } else if (std::strcmp(argv[i], "--start-up") == 0 && value) {
      startUp = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--rounds N] [--seconds S] [--only STATE] [--no-start-up]\n",
                   argv[0]);
      return 64;
    }
  }
  if (startUp != nullptr) return startUpChild(startUp, seconds);

  SetTraceLogCallback(quietLog);
  seedRandom(20240611);
  auto game = std::make_unique<Game>();
  LoopTiming timing;
  startGame(*game, timing);
  if (!IsWindowReady()) {
    std::fputs("frame_bench: could not open a window\n", stderr);
    return 2;
  }
  Game& g = *game;
  auto nothing = [](Game&) {};
  const State states[] = {
      {"fresh game", freshGame, nothing},
      {"tall stack", tallStack, nothing},
      {"paused",
       [](Game& s) {
         tallStack(s);
         s.paused = true;
       },
       nothing},
      {"flashing rows", [](Game& s) { fourRowsFlashing(s, 1.0e12); }, nothing},
      // The flash ends at the first measured frame: 1596 sparks, then 2 s of their flight.
      {"2 s after a four-row clear", [](Game& s) { fourRowsFlashing(s, 1.0e12); },
       [](Game& s) { s.flashUntil = 0.0; }},
  };
  const int warmUp = 20;
  std::vector<std::vector<Sample>> samples(std::size(states) + 1);
  std::vector<Sample> depthFloor;
  for (int round = 0; round < rounds; ++round) {
    for (int i = 0; i < warmUp; ++i) floorFrame();
    samples[0].push_back(measure(seconds, floorFrame));
    for (int i = 0; i < warmUp; ++i) depthClearingFloorFrame();
    depthFloor.push_back(measure(seconds, depthClearingFloorFrame));
    for (std::size_t k = 0; k < std::size(states); ++k) {
      if (!std::string(states[k].name).starts_with(only)) continue;
      states[k].setUp(g);
      for (int i = 0; i < warmUp; ++i) runFrame(g, timing);
      states[k].start(g);
      samples[k + 1].push_back(measure(seconds, [&] { runFrame(g, timing); }));
    }
  }
  closeGame(g);
  game.reset();

  auto pick = [](const std::vector<Sample>& v, double Sample::*field) {
    std::vector<double> values;
    for (const Sample& s : v) values.push_back(s.*field);
    return median(values);
  };
  std::printf("Frame cost, 1280x720 window, median of %d rounds of %.1f s\n", rounds, seconds);
  std::printf("%-28s %12s %8s %12s %10s %14s\n", "state", "CPU ms/frame", "fps", "longest ms",
              "x floor", "x depth floor");
  // Ratios within each round, then their median.
  auto row = [&](const char* name, const std::vector<Sample>& v) {
    std::vector<double> ratios, depthRatios;
    for (int r = 0; r < rounds; ++r) {
      ratios.push_back(v[r].cpuMs / samples[0][r].cpuMs);
      depthRatios.push_back(v[r].cpuMs / depthFloor[r].cpuMs);
    }
    std::printf("%-28s %12.2f %8.1f %12.1f %10.2f %14.2f\n", name, pick(v, &Sample::cpuMs),
                pick(v, &Sample::fps), pick(v, &Sample::longestMs), median(ratios),
                median(depthRatios));
  };
  row("floor", samples[0]);
  row("depth floor", depthFloor);
  for (std::size_t k = 1; k < samples.size(); ++k)
    if (!samples[k].empty()) row(states[k - 1].name, samples[k]);
  std::fflush(stdout);
  if (!startUps) return 0;

  // Fresh processes, floor and game in turn.
  const std::string secondsText = std::to_string(seconds);
  std::vector<double> first[3], peak[3], firstRatio, peakDelta, drawingPeakDelta;
  for (int r = 0; r < rounds; ++r) {
    const char* kinds[3] = {"floor", "drawing-floor", "game"};
    StartUp s[3];
    for (int k = 0; k < 3; ++k) {
      if (!runChild("/proc/self/exe", kinds[k], secondsText.c_str(), s[k])) {
        std::fputs("frame_bench: a start-up run failed\n", stderr);
        return 1;
      }
      first[k].push_back(s[k].firstFrameMs);
      peak[k].push_back(s[k].peakMiB);
    }
    firstRatio.push_back(s[2].firstFrameMs / s[0].firstFrameMs);
    peakDelta.push_back(s[2].peakMiB - s[0].peakMiB);
    drawingPeakDelta.push_back(s[2].peakMiB - s[1].peakMiB);
  }
  std::printf("\nStart-up and memory, median of %d fresh processes each\n", rounds);
  std::printf("%-28s %12s %14s %12s\n", "", "floor", "drawing floor", "game");
  std::printf("%-28s %12.1f %14.1f %12.1f   (x %.2f the floor's)\n", "first frame after start, ms",
              median(first[0]), median(first[1]), median(first[2]), median(firstRatio));
  std::printf("%-28s %12.1f %14.1f %12.1f   (floor +%.1f MiB, drawing floor +%.1f MiB)\n",
              "peak RSS, MiB", median(peak[0]), median(peak[1]), median(peak[2]), median(peakDelta),
              median(drawingPeakDelta));
  return 0;
}
