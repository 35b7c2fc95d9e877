// A window that goes on drawing after another program destroys it, for the test of the X11
// geometry guard.
//
//   game_geometry_guard_probe SECONDS
//
// Opens a 640x480 window "Guard" and draws a frame (clear, a square) at 60 frames a second
// for SECONDS, never looking for the window's destruction: every frame after it asks the
// driver to draw into a window that no longer exists. stdout: "drawing" after the first
// frame; at exit "longest frame MS" (after the first frame), "failed geometry queries N",
// "peak rss MIB" and "size now W x H", the window's size as XGetGeometry answers it at the
// end. raylib's log goes to stderr.
#include <raylib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/clock.h"
#include "platform/x11/geometry_guard.h"
#include "probe_output.h"
#include "window_size_query.h"

namespace {

long peakRssMiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      long kib = 0;
      status >> kib;
      return kib / 1024;
    }
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  char* end = nullptr;
  const double seconds = argc == 2 ? std::strtod(argv[1], &end) : 0.0;
  if (argc != 2 || end == argv[1] || *end != '\0' || seconds <= 0.0) {
    std::fprintf(stderr, "usage: %s SECONDS\n", argv[0]);
    return 64;
  }

  SetTraceLogCallback(logRaylibToStderr);
  InitWindow(640, 480, "Guard");
  if (!IsWindowReady()) {
    std::fputs("game_geometry_guard_probe: could not open a window\n", stderr);
    return 2;
  }
  SetTargetFPS(60);

  const double start = clockSeconds();
  double last = start;
  double longest = 0.0;
  long frames = 0;
  while (clockSeconds() - start < seconds) {
    BeginDrawing();
    ClearBackground(BLACK);
    DrawRectangle(100, 100, 200, 150, RED);
    EndDrawing();
    const double now = clockSeconds();
    if (frames == 0) {
      say("drawing");
    } else if (now - last > longest) {
      longest = now - last;
    }
    last = now;
    ++frames;
  }

  say("longest frame " + std::to_string(static_cast<long>(longest * 1000.0)));
  say("failed geometry queries " + std::to_string(failedGeometryQueries()));
  say("peak rss " + std::to_string(peakRssMiB()));
  say("size now " + windowSizeNow(GetWindowHandle()));
  CloseWindow();
  return 0;
}
