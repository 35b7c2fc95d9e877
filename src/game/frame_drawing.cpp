#include "game/frame_drawing.h"

#include <cmath>
#include <string>
#include <vector>

#include "game/grid_cache.h"
#include "game/target_format.h"
#include "rlgl.h"

// raylib ends a draw call whenever the primitive (quads or lines) or the texture changes, and
// the GL driver pays a fixed price per call. The frame is therefore drawn in passes: texts and
// square fills are quads on one texture (raylib draws shapes with the default font's texture),
// the square outlines are lines. Every square lies on the 20-pixel grid or in the preview, and
// each outline stays inside its square, so two squares either cover the same pixels or none in
// common; all squares are opaque, so for squares in the same place the later one still wins:
// its fill is drawn after the earlier fill and its outline after the earlier outline. The
// passes thus give the pixels of drawing each square's fill and outline in turn. What truly
// lies over the grid keeps its place: the flashing rows, then "PAUSED", then the particles.
//
// The grid's own squares change only when a piece locks or rows go. Once a grid has been drawn
// in two frames running, the second copies the well's pixels into the Game's render target
// after drawing them; the frames after copy those pixels back while the grid stays the same.
// A copy from framebuffer to framebuffer moves the very pixels the window showed, whereas
// drawing the squares into the texture would not: the driver places a line's end pixels by
// the target's orientation and size. Nothing else of the frame lies in the well before the
// squares, so a copy may cover empty squares too. OpenGL ES 2 (the browser's WebGL) copies
// only from a framebuffer into a texture: there the window's pixels go into the target's
// texture, and come back as textured quads that give each pixel its texel unchanged.
//
// An opaque colour times the shapes' white texel blends to itself, so blending changes no
// square's pixels. The grid's hundreds of squares are drawn with it off, which saves the
// driver reading and mixing the pixels underneath. The rest of the frame keeps it on: the few
// squares of the piece and the preview then share the batches of the texts and the particles,
// which are partly transparent, instead of costing two more batches.

namespace {

constexpr int kSquare = 20;
constexpr Color kBackground{0, 0, 0, 255};
constexpr Color kHudText{80, 80, 80, 255};

int gridX(const Game& game, int column) { return column * kSquare + game.originX; }
int gridY(const Game& game, int row) { return row * kSquare + game.originY; }

// Calls visit(cell, x, y) for every square of the grid that is drawn, rows top to bottom.
template <typename Visit>
void forEachGridSquare(const Game& game, Visit visit) {
  for (int r = 0; r <= game.playfield.lastRow; ++r)
    for (int c = 0; c <= game.playfield.lastColumn; ++c) {
      const Cell& cell = cellAt(game.playfield, c, r);
      if (cell.occupancy >= Border) visit(cell, gridX(game, c), gridY(game, r));
    }
}

// Calls visit(cell, x, y) for every square of the falling piece and the preview, in the order
// they are stacked: the piece, then the preview.
template <typename Visit>
void forEachMovingSquare(const Game& game, Visit visit) {
  // During Flashing the piece that falls next waits undrawn.
  if (game.state == Falling)
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) {
        const Cell& cell = game.currentPiece.cells[c][r];
        if (cell.occupancy == Block)
          visit(cell, gridX(game, game.pieceX + c), gridY(game, game.pieceY + r));
      }

  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      const Cell& cell = game.nextPiece.cells[c][r];
      if (cell.occupancy == Block)
        visit(cell, c * kSquare + game.originX + game.lastColumn * kSquare + 40,
              r * kSquare + game.originY + 20);
    }
}

// All fills, then all outlines, of the squares that `each` visits.
template <typename Each>
void drawSquares(Each each) {
  each([](const Cell& cell, int x, int y) { DrawRectangle(x, y, kSquare, kSquare, cell.fill); });
  each([](const Cell& cell, int x, int y) {
    DrawRectangleLines(x, y, kSquare, kSquare, cell.outline);
  });
}

constexpr int kColourBuffer = 0x4000;  // GL_COLOR_BUFFER_BIT

// Whether the window's pixels reach the render target only through its texture (OpenGL
// ES 2 has no copies between framebuffers).
bool copiesThroughTexture() { return rlGetVersion() == RL_OPENGL_ES_20; }

// The well's pieces in the render target; none where the GL version cannot copy the window's
// pixels (the old desktop versions) or the target is too small.
std::vector<CachePiece> layoutOf(const Game& game) {
  const int gl = rlGetVersion();
  if (gl != RL_OPENGL_33 && gl != RL_OPENGL_43 && gl != RL_OPENGL_ES_30 && gl != RL_OPENGL_ES_20)
    return {};
  return cacheLayout(game.playfield.lastColumn + 1, game.playfield.lastRow + 1, kSquare,
                     game.renderTarget.texture.width, game.renderTarget.texture.height);
}

// Copies each piece between the window (framebuffer 0) and the render target.
// Framebuffer rows count from the bottom: the window's from its render height. rlgl hands its
// arguments to glBlitFramebuffer as they are: each rectangle by two opposite corners. The
// target holds each piece upside down. The window's rows lie top row first in memory, a
// texture's bottom row first, so a flipped copy keeps each row's place in memory: together
// with the target's pixel order, this lets a software driver copy plain memory.
void blitWell(const Game& game, const std::vector<CachePiece>& pieces, int windowHeight,
              bool toTarget) {
  rlBindFramebuffer(RL_READ_FRAMEBUFFER, toTarget ? 0 : game.renderTarget.id);
  rlBindFramebuffer(RL_DRAW_FRAMEBUFFER, toTarget ? game.renderTarget.id : 0);
  for (const CachePiece& p : pieces) {
    const int w = p.columns * kSquare;
    const int h = p.rows * kSquare;
    const int wx = gridX(game, p.column);
    const int wy = windowHeight - gridY(game, p.row) - h;
    if (toTarget)
      rlBlitFramebuffer(wx, wy, wx + w, wy + h, p.x, p.y + h, p.x + w, p.y, kColourBuffer);
    else
      rlBlitFramebuffer(p.x, p.y + h, p.x + w, p.y, wx, wy, wx + w, wy + h, kColourBuffer);
  }
  rlDisableFramebuffer();
}

// The same through the target's texture. Each piece goes there with its rows in the window's
// order, not upside down, into the place the layout gives it: pieces never share a texel.
// Back in the window it is a quad as large as the piece whose texels meet the pixels one to
// one; the texture's filter takes the nearest texel, and with blending off each pixel takes
// its texel unchanged.
void copyWellThroughTexture(const Game& game, const std::vector<CachePiece>& pieces,
                            int windowHeight, bool toTarget) {
  const Texture2D& texture = game.renderTarget.texture;
  if (!toTarget) rlDisableColorBlend();
  for (const CachePiece& p : pieces) {
    const int w = p.columns * kSquare;
    const int h = p.rows * kSquare;
    const int x = gridX(game, p.column);
    const int y = gridY(game, p.row);
    if (toTarget) {
      copyWindowToTexture(texture, p.x, p.y, x, windowHeight - y - h, w, h);
    } else {
      // A negative height takes the texture's rows from the highest down: the piece's first
      // row, which lies highest, goes at the quad's top.
      const auto f = [](int v) { return static_cast<float>(v); };
      DrawTexturePro(texture, Rectangle{f(p.x), f(p.y), f(w), f(-h)},
                     Rectangle{f(x), f(y), f(w), f(h)}, Vector2{0.0f, 0.0f}, 0.0f,
                     Color{255, 255, 255, 255});
    }
  }
  if (!toTarget) {
    rlDrawRenderBatchActive();
    rlEnableColorBlend();
  }
}

void copyWell(const Game& game, const std::vector<CachePiece>& pieces, int windowHeight,
              bool toTarget) {
  if (copiesThroughTexture())
    copyWellThroughTexture(game, pieces, windowHeight, toTarget);
  else
    blitWell(game, pieces, windowHeight, toTarget);
}

// The grid's squares: copied back from the render target while the grid stays the same, else
// drawn (and, from a grid's second frame on, copied there).
void drawGrid(Game& game) {
  const std::vector<CachePiece> layout = layoutOf(game);
  const int height = GetRenderHeight();
  GridCache& cache = game.gridCache;
  const bool same =
      !layout.empty() && sameAsLastFrame(cache, game.playfield, GetRenderWidth(), height);
  if (same && cache.copied) {
    copyWell(game, cache.shown, height, false);
    return;
  }
  // The grid's batch is drawn here: blending applies to a batch when it is drawn, and a copy
  // takes what the window holds.
  rlDisableColorBlend();
  drawSquares([&](auto visit) { forEachGridSquare(game, visit); });
  rlDrawRenderBatchActive();
  rlEnableColorBlend();
  // Not in a grid's first frame: a grid that changes again at once (a lock, then rows going)
  // is not worth a copy.
  // Through the texture only the parts that are copied back go there: each keeps its place,
  // but its rows lie the other way up than partsWithSquares expects of the whole piece.
  if (same) {
    cache.shown = partsWithSquares(game.playfield, layout, kSquare);
    copyWell(game, copiesThroughTexture() ? cache.shown : layout, height, true);
    cache.copied = true;
  }
}

// The inner squares of the listed full rows, pulsing red over the grid: fills, then outlines.
void drawFlashingRows(const Game& game, double lastTime) {
  const unsigned char v = pulseBrightness(50.0, lastTime);
  const int listed = game.fullRowCount < 4 ? game.fullRowCount : 4;
  for (int k = 0; k < listed; ++k)
    for (int c = 1; c <= game.lastColumn - 1; ++c)
      DrawRectangle(gridX(game, c), gridY(game, game.fullRows[k]), kSquare, kSquare,
                    Color{v, 0, 0, 255});
  for (int k = 0; k < listed; ++k)
    for (int c = 1; c <= game.lastColumn - 1; ++c)
      DrawRectangleLines(gridX(game, c), gridY(game, game.fullRows[k]), kSquare, kSquare,
                         Color{v, v, 0, 255});
}

}  // namespace

unsigned char pulseBrightness(double rate, double t) {
  return static_cast<unsigned char>(std::nearbyint(std::sin(rate * t) * 127.0 + 128.0));
}

void drawFrame(Game& game, double lastTime) {
  BeginDrawing();
  // Nothing draws with depth, so the clear leaves the depth buffer alone (the depth write mask
  // masks clears too): a whole-window fill less per frame for a software driver.
  rlDisableDepthMask();
  ClearBackground(kBackground);
  drawGrid(game);

  // The texts touch no square, so they join the fills' batch.
  DrawText(("Score " + std::to_string(game.score)).c_str(), 10, 10, 20, kHudText);
  DrawText(("Level " + std::to_string(game.level)).c_str(), 10, 30, 20, kHudText);
  DrawText("NEXT", game.lastColumn * kSquare + game.originX + 50, game.originY, 20, kHudText);
  drawSquares([&](auto visit) { forEachMovingSquare(game, visit); });
  if (game.state == Flashing) drawFlashingRows(game, lastTime);

  if (game.paused) {
    const unsigned char w = pulseBrightness(5.0, lastTime);
    DrawText("PAUSED", (game.lastColumn / 2) * kSquare + game.originX - 90,
             (game.lastRow / 2) * kSquare + game.originY, 50, Color{w, w, w, 255});
  }

  draw(game.particleSystem);
  EndDrawing();
}
