#include "game/grid_cache.h"

#include <algorithm>

namespace {

bool sameColour(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Only what drawing shows counts: an Empty square's colours are never drawn.
bool sameLook(const Cell& a, const Cell& b) {
  if (a.occupancy != b.occupancy) return false;
  return a.occupancy < Border || (sameColour(a.fill, b.fill) && sameColour(a.outline, b.outline));
}

}  // namespace

bool holdsGrid(const GridCache& cache, const Playfield& pf, int windowWidth, int windowHeight) {
  return cache.windowWidth == windowWidth && cache.windowHeight == windowHeight &&
         cache.drawn.size() == pf.cells.size() &&
         std::equal(pf.cells.begin(), pf.cells.end(), cache.drawn.begin(), sameLook);
}

void rememberGrid(GridCache& cache, const Playfield& pf, int windowWidth, int windowHeight) {
  cache.drawn = pf.cells;
  cache.windowWidth = windowWidth;
  cache.windowHeight = windowHeight;
}

std::vector<CachePiece> cacheLayout(int columns, int rows, int square, int width, int height) {
  const int fitColumns = width / square;
  const int fitRows = height / square;
  if (columns < 1 || rows < 1 || columns > fitColumns || fitRows < 1) return {};
  std::vector<CachePiece> pieces;
  const int top = std::min(rows, fitRows);
  pieces.push_back({0, 0, columns, top, 0, 0});
  const int rest = rows - top;
  if (rest == 0) return pieces;
  const int room = fitColumns - columns;
  if (room < 1) return {};
  int y = 0;
  for (int c = 0; c < columns; c += room) {
    if ((y + rest * square) > fitRows * square) return {};
    pieces.push_back({c, top, std::min(room, columns - c), rest, columns * square, y});
    y += rest * square;
  }
  return pieces;
}
