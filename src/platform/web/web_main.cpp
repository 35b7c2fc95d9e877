// The browser's entry point. A page cannot block, so the browser calls one frame at a time.
#include <emscripten/emscripten.h>

#include <cstdarg>
#include <cstdio>
#include <memory>

#include "core/clock.h"
#include "core/random.h"
#include "game/game.h"
#include "game/game_loop.h"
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

void frame() { runFrame(*game, timing); }

}  // namespace

int main() {
  SetTraceLogCallback(logToStderr);
  seedRandom(seedFromClockReading(clockSeconds()));
  game = std::make_unique<Game>();
  // The page holds a fixed 1280 x 720 canvas and scales it itself. Resizable, raylib would size
  // the canvas to the page, and ask for fullscreen (refused without a gesture, an uncaught
  // rejection) wherever the page is as large as the screen.
  game->windowFlags = FLAG_VSYNC_HINT;
  startGame(*game, timing);
  // The browser paces the frames; raylib's frame limiter would wait by spinning.
  SetTargetFPS(0);
  emscripten_set_main_loop(frame, 0, true);
  return 0;
}
