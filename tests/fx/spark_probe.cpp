// One burst of sparks in a real window, for the render test.
//
//   fx_spark_probe [--hold-after SECONDS] [--seconds LIMIT]
//
// Opens a 640x480 window "Sparks", emits one burst at the centre in its third frame (the
// window is up and drawing by then), and each frame clears to black, draws the pool and
// updates it with the frame's elapsed time. Once the burst has had exactly --hold-after
// seconds of motion, updates get a zero step: the sparks stop moving and fading, so a
// screenshot can be compared with known colours, but they still expire on the clock 2 s
// after the burst. The last step is cut to fit, so a slow frame on a busy machine cannot
// move the sparks less or more than asked.
// The program ends when the window is asked to close or after LIMIT seconds (default 60).
//
// stdout: "emitted" once the first frame with the burst is shown, "held" once the first
// frame with the stopped sparks is shown, "frames N" at exit. raylib's log goes to stderr.
#include <raylib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/clock.h"
#include "core/random.h"
#include "fx/particle_system.h"
#include "probe_output.h"

namespace {

bool ParseSeconds(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end != text && *end == '\0' && out >= 0.0;
}

}  // namespace

int main(int argc, char** argv) {
  double holdAfter = -1.0;  // never
  double limit = 60.0;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--hold-after") == 0 && hasValue &&
        ParseSeconds(argv[i + 1], holdAfter)) {
      ++i;
    } else if (std::strcmp(argv[i], "--seconds") == 0 && hasValue &&
               ParseSeconds(argv[i + 1], limit)) {
      ++i;
    } else {
      std::fprintf(stderr, "usage: %s [--hold-after SECONDS] [--seconds LIMIT]\n", argv[0]);
      return 64;
    }
  }

  SetTraceLogCallback(logRaylibToStderr);
  InitWindow(640, 480, "Sparks");
  if (!IsWindowReady()) {
    std::fputs("fx_spark_probe: could not open a window\n", stderr);
    return 2;
  }
  SetTargetFPS(60);

  const double start = clockSeconds();
  seedRandom(seedFromClockReading(start));
  ParticleSystem ps;
  init(ps, 5000);
  const Texture2D noTexture{};  // bursts have size 0: only their streaks show

  double last = start;
  bool emitted = false;
  double moved = 0.0;  // seconds of motion the burst has had
  bool held = false;
  bool heldShown = false;
  long frames = 0;
  while (!WindowShouldClose()) {
    const double now = clockSeconds();
    double step = now - last;
    last = now;
    if (frames == 2) {
      emitBurst(ps, Vec2(320.0, 240.0), 3.0, 20, noTexture, now + 2.0);
      emitted = true;
      step = 0.0;  // the burst is younger than this frame
    }

    BeginDrawing();
    ClearBackground(BLACK);
    draw(ps);
    EndDrawing();
    if (frames == 2) say("emitted");
    if (held && !heldShown) {
      heldShown = true;  // this frame shows the sparks as they stay
      say("held");
    }

    if (held) {
      step = 0.0;
    } else if (emitted && holdAfter >= 0.0 && step >= holdAfter - moved) {
      step = holdAfter - moved;
      held = true;
    }
    if (emitted) moved += step;
    update(ps, step);
    ++frames;
    if (now - start > limit) break;
  }

  CloseWindow();
  std::printf("frames %ld\n", frames);
  return 0;
}
