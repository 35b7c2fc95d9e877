// The browser's entry point. A page cannot block, so the browser calls one frame at a time.
#include <emscripten/emscripten.h>

#include <array>
#include <cstdarg>
#include <cstdio>
#include <memory>

#include "audio/fbs_layer.h"
#include "core/clock.h"
#include "core/random.h"
#include "game/asset_files.h"
#include "game/game.h"
#include "game/game_loop.h"
#include "platform/web/late_files.h"
#include "raylib.h"

namespace {

// Alive as long as the page: the browser never returns from the loop to close the game.
std::unique_ptr<Game> game;
LoopTiming timing;

void logToStderr(int level, const char* format, va_list args) {
  // raylib's information lines go nowhere: the browser's console writes each character
  // through JavaScript, which for raylib's start-up lines delays the first frame.
  if (level < LOG_WARNING) return;
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
}

// The font and the sounds are most of the game's bytes, and the first frame needs none of
// them, nor the audio device, whose opening takes about a frame's time: the page shows the game
// without waiting for them, and the game fetches the files and opens the device after. The
// sounds come first: a player hears them, while nothing draws with the font.
constexpr std::array<const char*, 8> kLateFiles = {
    kEffectFiles[0], kEffectFiles[1], kEffectFiles[2], kEffectFiles[3],
    kEffectFiles[4], kEffectFiles[5], kMusicFile,      kFontFile};
LateFiles lateFiles;
enum class LateStep { FirstFrame, Fetch, Device, Sounds, Font, Done };
LateStep lateStep = LateStep::FirstFrame;

// One step a frame, after the first frame is shown, so that no frame waits for more than one.
void takeLateStep() {
  switch (lateStep) {
    case LateStep::FirstFrame:
      lateStep = LateStep::Fetch;
      break;
    case LateStep::Fetch:
      fetchLateFiles(lateFiles, kLateFiles);
      lateStep = LateStep::Device;
      break;
    case LateStep::Device:
      openPostponedDevice(fbsLayer());
      lateStep = LateStep::Sounds;
      break;
    case LateStep::Sounds:
      if (!lateFilesAnswered(lateFiles)) break;
      loadSounds(*game);
      lateStep = LateStep::Font;
      break;
    case LateStep::Font:
      loadFont(*game);
      lateStep = LateStep::Done;
      break;
    case LateStep::Done:
      break;
  }
}

void frame() {
  runFrame(*game, timing);
  takeLateStep();
}

}  // namespace

int main() {
  SetTraceLogCallback(logToStderr);
  seedRandom(seedFromClockReading(clockSeconds()));
  fbsLayer().postponeOpen = true;
  game = std::make_unique<Game>();
  // The page holds a fixed 1280 x 720 canvas and scales it itself. Resizable, raylib would size
  // the canvas to the page, and ask for fullscreen (refused without a gesture, an uncaught
  // rejection) wherever the page is as large as the screen.
  game->windowFlags = FLAG_VSYNC_HINT;
  game->assetsLater = true;
  startGame(*game, timing);
  // The browser paces the frames; raylib's frame limiter would wait by spinning.
  SetTargetFPS(0);
  emscripten_set_main_loop(frame, 0, true);
  return 0;
}
