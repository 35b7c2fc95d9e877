// The draw-order comparison on the game's canvas in a browser, for test_drawing.py: every fixed
// state drawn in the designed call order and by the game's drawFrame, three frames each as the
// desktop probe does, and each order's last frame read back from the canvas. When all are
// done the page holds, in window.drawOrder, per state: its name, the number of pixels whose
// colour differs between the two orders and the first of them, and the game frame's colours
// with their pixel counts and a hash of its pixels.
#include <emscripten/emscripten.h>
#include <raylib.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "core/random.h"
#include "designed_order_frame.h"
#include "draw_order_states.h"
#include "game/frame_drawing.h"
#include "game/game.h"

namespace {

void quietLog(int /*level*/, const char* /*format*/, va_list /*args*/) {}

std::string stateReport(const char* name, const Image& designed, const Image& game) {
  const auto* a = static_cast<const unsigned char*>(designed.data);
  const auto* b = static_cast<const unsigned char*>(game.data);
  const int pixels = game.width * game.height;
  int differing = 0, first = -1;
  std::map<int, int> colours;   // 0xRRGGBB: pixels
  unsigned hash = 2166136261u;  // FNV-1a of the game frame's colours
  for (int i = 0; i < pixels; ++i) {
    const unsigned char* p = a + 4 * i;
    const unsigned char* q = b + 4 * i;
    if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) {
      if (differing++ == 0) first = i;
    }
    ++colours[q[0] << 16 | q[1] << 8 | q[2]];
    for (int k = 0; k < 3; ++k) hash = (hash ^ q[k]) * 16777619u;
  }
  std::string json = "{\"state\": \"" + std::string(name) + "\", \"size\": [" +
                     std::to_string(game.width) + ", " + std::to_string(game.height) +
                     "], \"differing\": " + std::to_string(differing) + ", \"first\": ";
  json += first < 0 ? std::string("null")
                    : "[" + std::to_string(first % game.width) + ", " +
                          std::to_string(first / game.width) + "]";
  json += ", \"hash\": " + std::to_string(hash) + ", \"colours\": [";
  bool comma = false;
  for (const auto& [rgb, count] : colours) {
    char item[64];
    std::snprintf(item, sizeof item, "%s[%d, %d, %d, %d]", comma ? ", " : "", rgb >> 16,
                  rgb >> 8 & 0xFF, rgb & 0xFF, count);
    json += item;
    comma = true;
  }
  return json + "]}";
}

}  // namespace

int main() {
  SetTraceLogCallback(quietLog);
  seedRandom(4242);  // as the desktop probe: the sparks fly as there
  auto game = std::make_unique<Game>();
  initGame(*game, 1280, 720);
  // As the browser entry point sets the canvas up.
  ClearWindowState(FLAG_WINDOW_RESIZABLE);
  SetWindowSize(1280, 720);
  prepareDrawOrderGame(*game);
  std::string report = "window.drawOrder = [";
  for (const DrawOrderState& s : drawOrderStates()) {
    s.setUp(*game);
    Image shots[2];
    for (const bool designed : {true, false}) {
      // The browser shows nothing until this script returns; the canvas is read back right
      // after each order's third frame.
      for (int i = 0; i < 3; ++i)
        designed ? drawFrameInDesignedOrder(*game, s.lastTime) : drawFrame(*game, s.lastTime);
      shots[designed ? 0 : 1] = LoadImageFromScreen();  // RGBA, top row first
    }
    if (report.back() == '}') report += ", ";
    report += stateReport(s.name, shots[0], shots[1]);
    UnloadImage(shots[0]);
    UnloadImage(shots[1]);
  }
  emscripten_run_script((report + "];").c_str());
  closeGame(*game);
  return 0;
}
