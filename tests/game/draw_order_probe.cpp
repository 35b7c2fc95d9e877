// Fixed game states drawn in a real window, each twice: in the designed call order and by
// the game's drawFrame, for the pixel comparison of test_draw_order.py.
//
//   game_draw_order_probe ACK_DIR
//
// Run from the repository root (the game's assets). For step i it draws the same frame over
// and over and, once it is on screen, says "show i STATE ORDER" (ORDER is "designed" or
// "game"); it moves on when the file ACK_DIR/i appears, and says "done" after the last step.
// Nothing moves between the two orders of a state: the clock reading handed to the drawing is
// fixed and the particles are not updated.
#include <raylib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "core/random.h"
#include "designed_order_frame.h"
#include "draw_order_states.h"
#include "game/frame_drawing.h"
#include "game/game.h"
#include "probe_output.h"

namespace {

bool waitFor(const std::filesystem::path& ack, Game& game, double t, bool designed) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!std::filesystem::exists(ack)) {
    if (WindowShouldClose() || std::chrono::steady_clock::now() > give_up) return false;
    designed ? drawFrameInDesignedOrder(game, t) : drawFrame(game, t);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s ACK_DIR\n", argv[0]);
    return 64;
  }
  const std::filesystem::path ackDir = argv[1];
  SetTraceLogCallback(logRaylibToStderr);
  seedRandom(4242);
  auto game = std::make_unique<Game>();
  initGame(*game, 1280, 720);
  if (!IsWindowReady()) {
    std::fputs("draw order probe: could not open a window\n", stderr);
    return 2;
  }
  prepareDrawOrderGame(*game);

  int step = 0;
  for (const DrawOrderState& s : drawOrderStates()) {
    s.setUp(*game);
    for (const bool designed : {true, false}) {
      // Three frames first, so the one on screen is this step's and, in the game's order,
      // copies the grid back from the render target (a changed grid is drawn, then drawn
      // and kept there).
      for (int i = 0; i < 3; ++i)
        designed ? drawFrameInDesignedOrder(*game, s.lastTime) : drawFrame(*game, s.lastTime);
      say("show " + std::to_string(step) + " " + s.name + " " + (designed ? "designed" : "game"));
      if (!waitFor(ackDir / std::to_string(step), *game, s.lastTime, designed)) {
        closeGame(*game);
        return 3;
      }
      ++step;
    }
  }
  say("done");
  closeGame(*game);
  return 0;
}
