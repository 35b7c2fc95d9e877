// A tiny raylib program for the end-to-end harness's own test: it draws a known picture,
// reacts to one key, can play a tone, and reports on stdout what a test needs to know.
//
//   e2e_probe [--tone]
//
// stdout lines: "ready" after the first frame is shown, "key space down" / "key space up"
// on each change of the Space key, and "frames N seconds S" on a clean exit.
// Exit codes: 0 when the window is asked to close, 2 without a window, 3 without audio,
// 64 on a bad argument.
#include <raylib.h>

#include "probe_display.h"
#include "probe_output.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

constexpr unsigned kRate = 44100;
constexpr double kToneHz = 440.0;

// One second holds a whole number of 440 Hz cycles, so replaying it back to back
// leaves no click at the seam.
std::vector<short> ToneSamples() {
  std::vector<short> samples(kRate);
  for (unsigned i = 0; i < kRate; ++i) {
    const double phase = 2.0 * std::numbers::pi * kToneHz * i / kRate;
    samples[i] = static_cast<short>(std::lround(0.5 * 32767.0 * std::sin(phase)));
  }
  return samples;
}

}  // namespace

int main(int argc, char** argv) {
  bool tone = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--tone") == 0) {
      tone = true;
    } else {
      std::fprintf(stderr, "usage: %s [--tone]\n", argv[0]);
      return 64;
    }
  }

  SetTraceLogCallback(logRaylibToStderr);
  // The game asks for vsync too; under a virtual display the frame limiter must still hold.
  SetConfigFlags(FLAG_VSYNC_HINT);
  if (!DisplayReachable()) {
    std::fputs("probe: no X display\n", stderr);
    return 2;
  }
  InitWindow(640, 480, "Probe");
  if (!IsWindowReady()) {
    std::fputs("probe: could not open a window\n", stderr);
    return 2;
  }
  SetExitKey(KEY_NULL);  // only a close request may end the probe
  SetTargetFPS(60);

  std::vector<short> samples;
  Sound sound{};
  if (tone) {
    InitAudioDevice();
    if (!IsAudioDeviceReady()) {
      std::fputs("probe: no audio device\n", stderr);
      CloseWindow();
      return 3;
    }
    samples = ToneSamples();
    const Wave wave{static_cast<unsigned>(samples.size()), kRate, 16, 1, samples.data()};
    sound = LoadSoundFromWave(wave);  // copies the samples
  }

  const Color red{255, 0, 0, 255};
  const Color green{0, 255, 0, 255};
  bool space_down = false;
  long frames = 0;
  double first_frame_at = 0.0;
  while (!WindowShouldClose()) {
    const bool down = IsKeyDown(KEY_SPACE);
    if (down != space_down) {
      space_down = down;
      say(down ? "key space down" : "key space up");
    }
    if (tone && !IsSoundPlaying(sound)) PlaySound(sound);

    BeginDrawing();
    ClearBackground(BLACK);
    DrawRectangle(100, 100, 200, 100, red);
    if (space_down) DrawRectangle(350, 250, 150, 100, green);
    EndDrawing();

    if (++frames == 1) {
      first_frame_at = GetTime();
      say("ready");
    }
  }

  const double seconds = GetTime() - first_frame_at;
  if (tone) {
    UnloadSound(sound);
    CloseAudioDevice();
  }
  CloseWindow();
  std::printf("frames %ld seconds %.3f\n", frames - 1, seconds);
  return 0;
}
