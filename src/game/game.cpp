#include "game/game.h"

#include <cmath>

#include "core/random.h"
#include "game/asset_files.h"
#include "game/font_check.h"
#include "game/target_format.h"
#include "game/texture_check.h"

namespace {

constexpr Color kGridLine{64, 64, 64, 255};
constexpr Color kBorderFill{128, 128, 128, 255};

std::int32_t drawTemplateIndex() {
  return static_cast<std::int32_t>(std::floor(randomUniform() * kTemplateCount));
}

void takeTemplate(const Game& game, Shape& piece, std::int32_t index) {
  copyShape(piece, game.templates[index]);
  piece.templateIndex = index;
}

bool rowIsFull(const Game& game, std::int32_t r) {
  std::int32_t blocks = 0;
  for (std::int32_t c = 0; c <= game.lastColumn; ++c)
    if (holdsBlock(cellAt(game.playfield, c, r))) ++blocks;
  return blocks == game.lastColumn - 1;
}

}  // namespace

void initGame(Game& game, std::int32_t width, std::int32_t height) {
  game.windowWidth = width;
  game.windowHeight = height;
  init(game.particleSystem, 5000);
  SetConfigFlags(game.windowFlags);
  InitWindow(game.windowWidth, game.windowHeight, "ZORP!");
  game.renderTarget = LoadRenderTexture(game.targetWidth, game.targetHeight);
  // The target keeps a copy of the well's pixels (see frame_drawing.cpp): in the window's
  // pixel order, copying them is a plain memory copy.
  matchWindowPixelOrder(game.renderTarget.texture);
  SetTextureFilter(game.renderTarget.texture, TEXTURE_FILTER_POINT);
  // A damaged texture is left unloaded, as a missing one (which raylib reports) gives none.
  if (checkTextureFile(kSmokeTextureFile) != TextureFileCheck::Damaged)
    game.smokeTexture = LoadTexture(kSmokeTextureFile);
  else
    TraceLog(LOG_WARNING, "IMAGE: [%s] is not a PNG image the game can use: playing without it",
             kSmokeTextureFile);
  SetTextureFilter(game.smokeTexture, TEXTURE_FILTER_POINT);
  if (!game.assetsLater) loadFont(game);
  SetWindowMinSize(320, 240);
  SetTargetFPS(60);
  resizePlayfield(game.playfield, game.lastColumn, game.lastRow);
  fillTemplates(game.templates);
  game.soundIds.assign(6, 0);
}

void loadFont(Game& game) {
  // A damaged font file is left unloaded (raylib would crash on it); a missing one is
  // reported by raylib itself, which then gives no font.
  if (checkFontFile(kFontFile) != FontFileCheck::Damaged)
    game.font = LoadFontEx(kFontFile, kFontPixelHeight, nullptr, kFontGlyphs);
  else
    TraceLog(LOG_WARNING, "FONT: [%s] is damaged: playing without it", kFontFile);
  SetTextureFilter(game.font.texture, TEXTURE_FILTER_POINT);
}

void closeGame(Game& game) {
  UnloadRenderTexture(game.renderTarget);
  UnloadTexture(game.smokeTexture);
  // Released with the rest: the font is ours to give back, though nothing draws with it.
  UnloadFont(game.font);
  unloadAll(game.soundManager);
  CloseWindow();
}

void resetPlayfield(Game& game) {
  Playfield& pf = game.playfield;
  for (std::int32_t c = 0; c <= pf.lastColumn; ++c)
    for (std::int32_t r = 0; r <= pf.lastRow; ++r) {
      Cell& cell = cellAt(pf, c, r);
      cell.occupancy = Empty;
      cell.outline = kGridLine;
      if (c == 0 || c == game.lastColumn || r == game.lastRow) {
        cell.occupancy = Border;
        cell.fill = kBorderFill;
      }
    }
}

std::int32_t spawnPiece(Game& game, bool first) {
  if (first) {
    takeTemplate(game, game.currentPiece, drawTemplateIndex());
  } else {
    copyShape(game.currentPiece, game.nextPiece);
  }
  const std::int32_t next = drawTemplateIndex();
  takeTemplate(game, game.nextPiece, next);
  return next;
}

void lockPiece(Game& game, std::int32_t column, std::int32_t row) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      const Cell& square = game.currentPiece.cells[c][r];
      // Squares outside the grid are never written: the grid has nowhere to keep them.
      if (square.occupancy == Block && insidePlayfield(game.playfield, column + c, row + r))
        cellAt(game.playfield, column + c, row + r) = square;
    }
}

std::int32_t findFullRows(Game& game) {
  std::int32_t found = 0;
  for (std::int32_t r = 0; r <= game.lastRow; ++r) {
    if (!rowIsFull(game, r)) continue;
    // Only four rows fit the list; the full count still tells the caller about the rest.
    if (found < 4) game.fullRows[found] = r;
    ++found;
  }
  return found;
}

std::int32_t removeFullRows(Game& game) {
  std::int32_t removed = 0;
  for (std::int32_t r = 0; r <= game.lastRow; ++r) {
    if (!rowIsFull(game, r)) continue;
    for (std::int32_t k = r; k >= 1; --k)
      for (std::int32_t c = 0; c <= game.lastColumn; ++c)
        cellAt(game.playfield, c, k) = cellAt(game.playfield, c, k - 1);
    ++removed;
  }
  return removed;
}

bool shapeCollides(const Game& game, const Shape& shape, std::int32_t column, std::int32_t row) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (shape.cells[c][r].occupancy == Block && occupiedAt(game.playfield, column + c, row + r))
        return true;
  return false;
}

bool canMoveLeft(const Game& game) {
  return !shapeCollides(game, game.currentPiece, game.pieceX - 1, game.pieceY);
}

bool canMoveRight(const Game& game) {
  return !shapeCollides(game, game.currentPiece, game.pieceX + 1, game.pieceY);
}
