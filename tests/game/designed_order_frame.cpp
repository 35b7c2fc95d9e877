/*
 * Draws a whole game frame with direct raylib calls in a fixed order, as the reference that the
 * draw-order probe compares with the game's drawFrame. The order is: clear to black, score and
 * level, every grid cell at Border or above, "NEXT", the piece (only while Falling), the preview,
 * the red flash over up to four full rows, the pulsing "PAUSED" text, and then each live particle,
 * taken from the last to the first. Every square is its fill and then its outline. The shown code
 * only reads the Game.
 */
#include "designed_order_frame.h"

#include <string>

#include "fx/rounding.h"
#include "game/frame_drawing.h"

namespace {

// Each cell is 20 pixels, so a cell's pixel position is its index times 20 plus the origin.
constexpr int kSquare = 20;
constexpr Color kHudText{80, 80, 80, 255};

void drawSquare(const Cell& cell, int x, int y) {
  DrawRectangle(x, y, kSquare, kSquare, cell.fill);
  DrawRectangleLines(x, y, kSquare, kSquare, cell.outline);
}

// Keeps the low 8 bits of each channel, so 300 becomes 44; the caller supplies alpha.
Color wrapped(const IntColor& c, unsigned char alpha) {
  return Color{static_cast<unsigned char>(c.r & 0xFF), static_cast<unsigned char>(c.g & 0xFF),
               static_cast<unsigned char>(c.b & 0xFF), alpha};
}

// Streak, then quad, even one of no size; the quad's numbers are drawQuad's.
void drawParticle(const Particle& p) {
  double k = 0.0;
  if (p.kind == Burst) {
    Vec2 d = p.velocity;
    // The streak is twice the velocity's length along its direction: a velocity of (3, 4) has
    // length 5, so the line runs 10 px to (x+6, y+8) at alpha 128.
    const double streak = 2.0 * length(d);
    d.normalize();
    DrawLine(roundHalfEvenSaturated(p.position.x), roundHalfEvenSaturated(p.position.y),
             roundHalfEvenSaturated(streak * d.x + p.position.x),
             roundHalfEvenSaturated(streak * d.y + p.position.y), wrapped(p.color, 128));
    // Bursts scale the texture by size/20 and jets by size/5; particles of any other kind draw
    // nothing.
    k = p.size / 20.0;
  } else if (p.kind == Jet) {
    k = p.size / 5.0;
  } else {
    return;
  }
  const double sw = p.texture.width * k;
  const double sh = p.texture.height * k;
  DrawTexturePro(p.texture,
                 Rectangle{0.0f, 0.0f, static_cast<float>(p.texture.width),
                           static_cast<float>(p.texture.height)},
                 Rectangle{static_cast<float>(p.position.x), static_cast<float>(p.position.y),
                           static_cast<float>(sw), static_cast<float>(sh)},
                 Vector2{static_cast<float>(roundHalfEvenSaturated(sw) / 2),
                         static_cast<float>(roundHalfEvenSaturated(sh) / 2)},
                 static_cast<float>(p.rotation), wrapped(p.color, 64));
}

}  // namespace

void drawFrameInDesignedOrder(Game& game, double lastTime) {
  BeginDrawing();
  ClearBackground(Color{0, 0, 0, 255});
  DrawText(("Score " + std::to_string(game.score)).c_str(), 10, 10, 20, kHudText);
  DrawText(("Level " + std::to_string(game.level)).c_str(), 10, 30, 20, kHudText);

  for (int r = 0; r <= game.lastRow; ++r)
    for (int c = 0; c <= game.lastColumn; ++c) {
      const Cell& cell = cellAt(game.playfield, c, r);
      if (cell.occupancy >= Border)
        drawSquare(cell, c * kSquare + game.originX, r * kSquare + game.originY);
    }

  DrawText("NEXT", game.lastColumn * kSquare + game.originX + 50, game.originY, 20, kHudText);

  // Only a Falling game draws its piece, so rows that are flashing hide the waiting piece.
  if (game.state == Falling)
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) {
        const Cell& cell = game.currentPiece.cells[c][r];
        if (cell.occupancy == Block)
          drawSquare(cell, (game.pieceX + c) * kSquare + game.originX,
                     (game.pieceY + r) * kSquare + game.originY);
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
    // Only the first four entries of fullRows are used, even when fullRowCount is larger.
    const int listed = game.fullRowCount < 4 ? game.fullRowCount : 4;
    for (int k = 0; k < listed; ++k)
      for (int c = 1; c <= game.lastColumn - 1; ++c) {
        const int x = c * kSquare + game.originX;
        const int y = game.fullRows[k] * kSquare + game.originY;
        DrawRectangle(x, y, kSquare, kSquare, Color{v, 0, 0, 255});
        DrawRectangleLines(x, y, kSquare, kSquare, Color{v, v, 0, 255});
      }
  }

  if (game.paused) {
    const unsigned char w = pulseBrightness(5.0, lastTime);
    DrawText("PAUSED", (game.lastColumn / 2) * kSquare + game.originX - 90,
             (game.lastRow / 2) * kSquare + game.originY, 50, Color{w, w, w, 255});
  }

  // Counting down with `i-- > 0` visits the last particle first and runs zero times on an empty
  // pool.
  for (std::size_t i = game.particleSystem.particles.size(); i-- > 0;) {
    const Particle& p = game.particleSystem.particles[i];
    if (p.alive != 0) drawParticle(p);
  }
  EndDrawing();
}
