#include "game/frame_drawing.h"

#include <cmath>
#include <string>

namespace {

constexpr int kSquare = 20;
constexpr Color kBackground{0, 0, 0, 255};
constexpr Color kHudText{80, 80, 80, 255};

void drawSquare(const Cell& cell, int x, int y) {
  DrawRectangle(x, y, kSquare, kSquare, cell.fill);
  DrawRectangleLines(x, y, kSquare, kSquare, cell.outline);
}

int gridX(const Game& game, int column) { return column * kSquare + game.originX; }
int gridY(const Game& game, int row) { return row * kSquare + game.originY; }

}  // namespace

unsigned char pulseBrightness(double rate, double t) {
  return static_cast<unsigned char>(std::nearbyint(std::sin(rate * t) * 127.0 + 128.0));
}

void drawFrame(Game& game, double lastTime) {
  BeginDrawing();
  ClearBackground(kBackground);
  DrawText(("Score " + std::to_string(game.score)).c_str(), 10, 10, 20, kHudText);
  DrawText(("Level " + std::to_string(game.level)).c_str(), 10, 30, 20, kHudText);

  for (int r = 0; r <= game.lastRow; ++r)
    for (int c = 0; c <= game.lastColumn; ++c) {
      const Cell& cell = cellAt(game.playfield, c, r);
      if (cell.occupancy >= Border) drawSquare(cell, gridX(game, c), gridY(game, r));
    }

  DrawText("NEXT", game.lastColumn * kSquare + game.originX + 50, game.originY, 20, kHudText);

  if (game.state == Falling)
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) {
        const Cell& cell = game.currentPiece.cells[c][r];
        if (cell.occupancy == Block)
          drawSquare(cell, gridX(game, game.pieceX + c), gridY(game, game.pieceY + r));
      }

  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      const Cell& cell = game.nextPiece.cells[c][r];
      if (cell.occupancy == Block)
        drawSquare(cell, c * kSquare + game.originX + game.lastColumn * kSquare + 40,
                   r * kSquare + game.originY + 20);
    }

  if (game.state == Flashing) {
    const unsigned char v = pulseBrightness(50.0, lastTime);
    const int listed = game.fullRowCount < 4 ? game.fullRowCount : 4;
    for (int k = 0; k < listed; ++k)
      for (int c = 1; c <= game.lastColumn - 1; ++c) {
        const int x = gridX(game, c);
        const int y = gridY(game, game.fullRows[k]);
        DrawRectangle(x, y, kSquare, kSquare, Color{v, 0, 0, 255});
        DrawRectangleLines(x, y, kSquare, kSquare, Color{v, v, 0, 255});
      }
  }

  if (game.paused) {
    const unsigned char w = pulseBrightness(5.0, lastTime);
    DrawText("PAUSED", (game.lastColumn / 2) * kSquare + game.originX - 90,
             (game.lastRow / 2) * kSquare + game.originY, 50, Color{w, w, w, 255});
  }

  draw(game.particleSystem);
  EndDrawing();
}
