/*
 * Scripts game states for the benchmarks, each built on the one before: freshGame resets the well
 * and scores, tallStack then locks gapped rows, and fourRowsFlashing fills four of them and starts
 * the flash. A change to an earlier state reaches every later one.
 */
#include "bench_states.h"

namespace {

// A locked square at (c, r) in the colours of template `colour`.
void lock(Game& game, int c, int r, int colour) {
  const Shape& t = game.templates[colour % kTemplateCount];
  for (const auto& column : t.cells)
    for (const Cell& square : column)
      if (square.occupancy == Block) {
        cellAt(game.playfield, c, r) = square;
        // Only the template's first Block cell is copied, so the square takes that one cell's
        // colours.
        return;
      }
}

}  // namespace

void freshGame(Game& game) {
  resetPlayfield(game);
  spawnPiece(game, true);
  game.pieceX = game.lastColumn / 2;
  game.pieceY = 0;
  game.prevPieceY = 0;
  game.state = Falling;
  game.paused = false;
  game.fullRowCount = 0;
  game.score = 0;
  game.level = 0;
  init(game.particleSystem, 5000);
}

void tallStack(Game& game) {
  freshGame(game);
  for (int r = 8; r <= 29; ++r)
    for (int c = 1; c < game.lastColumn; ++c)
      if (c != 1 + (r * 7) % (game.lastColumn - 1)) lock(game, c, r, c * 3 + r);
}

void fourRowsFlashing(Game& game, double until) {
  tallStack(game);
  for (int k = 0; k < 4; ++k) {
    for (int c = 1; c < game.lastColumn; ++c) lock(game, c, 26 + k, c + k);
    game.fullRows[k] = 26 + k;
  }
  game.fullRowCount = 4;
  game.state = Flashing;
  game.flashUntil = until;
}
