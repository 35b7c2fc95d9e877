// The game's page for scripts/bench-web.sh: the browser entry point's game, whose state the
// benchmark sets from the page (Module._benchState, Module._benchStart). Not the shipped page.
#include <emscripten/emscripten.h>

#include <cstdarg>
#include <memory>

#include "bench_states.h"
#include "core/clock.h"
#include "core/random.h"
#include "game/game.h"
#include "game/game_loop.h"
#include "raylib.h"

namespace {

std::unique_ptr<Game> game;
LoopTiming timing;
int starting = -1;  // the state whose start waits for benchStart

void quietLog(int /*level*/, const char* /*format*/, va_list /*args*/) {}

void frame() { runFrame(*game, timing); }

}  // namespace

// The states in the order of the benchmark's table: a fresh game, a tall stack, paused,
// flashing rows, flashing rows whose flash ends at benchStart (2 s of sparks follow).
extern "C" EMSCRIPTEN_KEEPALIVE void benchState(int state) {
  Game& g = *game;
  starting = state;
  switch (state) {
    case 0:
      freshGame(g);
      break;
    case 1:
      tallStack(g);
      break;
    case 2:
      tallStack(g);
      g.paused = true;
      break;
    default:
      fourRowsFlashing(g, 1.0e12);
      break;
  }
}

extern "C" EMSCRIPTEN_KEEPALIVE void benchStart() {
  if (starting == 4) game->flashUntil = 0.0;
}

int main() {
  SetTraceLogCallback(quietLog);
  seedRandom(20240611);
  game = std::make_unique<Game>();
  game->windowFlags = FLAG_VSYNC_HINT;  // the shipped page's fixed canvas
  startGame(*game, timing);
  SetTargetFPS(0);
  emscripten_set_main_loop(frame, 0, true);
  return 0;
}
