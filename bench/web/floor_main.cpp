// The browser's floor pages for scripts/bench-web.sh: the game's canvas, window set-up and
// pacing, and a frame that only clears the canvas as the game does; with "?square" in the
// page's address it also draws one square, so the GL pipeline is set up as for any drawing.
#include <emscripten/emscripten.h>
#include <raylib.h>
#include <rlgl.h>

namespace {

bool drawsSquare = false;

void frame() {
  BeginDrawing();
  rlDisableDepthMask();
  ClearBackground(Color{0, 0, 0, 255});
  if (drawsSquare) DrawRectangle(0, 0, 20, 20, Color{128, 128, 128, 255});
  EndDrawing();
}

}  // namespace

int main() {
  SetTraceLogLevel(LOG_WARNING);
  drawsSquare = emscripten_run_script_int("location.search.includes('square')") != 0;
  // As the browser entry point opens the game's window: a fixed canvas, paced by the browser.
  SetConfigFlags(FLAG_VSYNC_HINT);
  InitWindow(1280, 720, "ZORP!");
  SetTargetFPS(0);
  emscripten_set_main_loop(frame, 0, true);
  return 0;
}
