#include "draw_order_states.h"

#include "fx/particle_system.h"

namespace {

// Spark expiry: they never retire here. Far beyond any clock reading: the browser's clock
// counts from 1970.
constexpr double kFarFuture = 1.0e12;

void setBlock(Game& game, int c, int r, int colourIndex) {
  Cell& cell = cellAt(game.playfield, c, r);
  // The templates' own colours: the locked squares of a real game.
  const Shape& t = game.templates[colourIndex % kTemplateCount];
  for (const auto& column : t.cells)
    for (const Cell& square : column)
      if (square.occupancy == Block) {
        cell = square;
        return;
      }
}

// Rows 8 to 29 mostly filled in many colours, one gap per row so no row is full; the falling
// piece high above the stack.
void tallStack(Game& game) {
  resetPlayfield(game);
  for (int r = 8; r <= 29; ++r)
    for (int c = 1; c < game.lastColumn; ++c)
      if (c != 1 + (r * 7) % (game.lastColumn - 1)) setBlock(game, c, r, c * 3 + r);
  game.state = Falling;
  game.pieceX = 7;
  game.pieceY = 2;
}

void fullRows(Game& game, int top) {
  for (int k = 0; k < 4; ++k) {
    const int r = top + k;
    for (int c = 1; c < game.lastColumn; ++c) setBlock(game, c, r, c + k);
    game.fullRows[k] = r;
  }
  game.fullRowCount = 4;
}

// The bursts of a four-row clear, as the game throws them: 21 sparks from each cell's centre.
void sparks(Game& game, int top) {
  for (int k = 0; k < 4; ++k)
    for (int c = 1; c < game.lastColumn; ++c)
      emitBurst(game.particleSystem,
                Vec2(c * 20 + game.originX + 10, (top + k) * 20 + game.originY + 10), 3.0, 20,
                game.smokeTexture, kFarFuture);
}

}  // namespace

void prepareDrawOrderGame(Game& game) {
  resetPlayfield(game);
  spawnPiece(game, true);
  game.pieceX = game.lastColumn / 2;
}

const std::vector<DrawOrderState>& drawOrderStates() {
  static const std::vector<DrawOrderState> states{
      {"fresh", 0.0, [](Game&) {}},
      {"tall-stack", 0.5,
       [](Game& g) {
         g.score = 31400;
         g.level = 7;
         tallStack(g);
       }},
      {"piece-over-stack", 0.5,
       [](Game& g) {
         // A piece in the top rows, where landing is not tested, lying on locked squares.
         for (int r = 0; r <= 29; ++r)
           for (int c = 5; c <= 12; ++c) setBlock(g, c, r, c + r);
         g.pieceX = 6;
         g.pieceY = -1;
       }},
      {"paused", 0.2,
       [](Game& g) {
         tallStack(g);
         g.paused = true;
       }},
      {"flashing", 0.013,
       [](Game& g) {
         g.paused = false;
         fullRows(g, 26);
         g.state = Flashing;
       }},
      {"sparks-emitted", 0.013,
       [](Game& g) {
         // As the flash ends: the bursts, then the rows go.
         sparks(g, 26);
         removeFullRows(g);
         g.state = Falling;
         g.fullRowCount = 0;
       }},
      {"sparks-moved", 0.013,
       [](Game& g) {
         for (int i = 0; i < 20; ++i) update(g.particleSystem, 1.0 / 60.0);
       }},
      // Over half a second after the clear the slower sparks have come to rest: streaks of
      // no length among the rest, all still showing their colour.
      {"sparks-resting", 0.013,
       [](Game& g) {
         for (int i = 0; i < 15; ++i) update(g.particleSystem, 1.0 / 60.0);
       }},
      {"sparks-flashing-paused", 0.31,
       [](Game& g) {
         // Rows 14 to 17 lie under "PAUSED": flash, text and sparks all overlap.
         fullRows(g, 14);
         g.state = Flashing;
         g.paused = true;
         sparks(g, 14);
       }},
      {"jets-among-sparks", 0.0,
       [](Game& g) {
         g.paused = false;
         g.state = Falling;
         tallStack(g);
         for (int i = 0; i < 40; ++i)
           emitJet(g.particleSystem, Vec2(500 + 7 * i, 300 + 5 * i), Vec2(1.5, -2.0), 12.0 * i,
                   g.smokeTexture, kFarFuture);
         for (int i = 0; i < 10; ++i) update(g.particleSystem, 1.0 / 60.0);
       }},
  };
  return states;
}
