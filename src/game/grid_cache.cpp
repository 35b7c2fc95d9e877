/*
 * Decides whether the grid's pixels cached from the last frame still hold, and plans where the
 * grid's squares sit in a cache texture and which parts of it to copy back. sameAsLastFrame
 * compares the grid and window size with the cache's record; on any difference it stores the new
 * ones and clears copied. cacheLayout places the grid in the texture, and partsWithSquares crosses
 * that layout with each row's runs of drawn squares.
 */
#include "game/grid_cache.h"

#include <algorithm>
#include <utility>

namespace {

bool sameColour(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Only what drawing shows counts: an Empty square's colours are never drawn.
bool sameLook(const Cell& a, const Cell& b) {
  if (a.occupancy != b.occupancy) return false;
  // A square with occupancy below Border is not drawn, so two such squares look alike whatever
  // their colours.
  return a.occupancy < Border || (sameColour(a.fill, b.fill) && sameColour(a.outline, b.outline));
}

}  // namespace

bool sameAsLastFrame(GridCache& cache, const Playfield& pf, int windowWidth, int windowHeight) {
  // The size test comes before std::equal, which reads as many entries of seen as the grid has
  // cells.
  if (cache.windowWidth == windowWidth && cache.windowHeight == windowHeight &&
      cache.seen.size() == pf.cells.size() &&
      std::equal(pf.cells.begin(), pf.cells.end(), cache.seen.begin(), sameLook))
    return true;
  cache.seen = pf.cells;
  cache.windowWidth = windowWidth;
  cache.windowHeight = windowHeight;
  // The copy shows the old grid or the old window size, so it must be taken again.
  cache.copied = false;
  return false;
}

std::vector<CachePiece> partsWithSquares(const Playfield& pf, const std::vector<CachePiece>& layout,
                                         int square) {
  // A row's runs of columns [first, last] to copy: drawn squares, and the empty ones between
  // them when fewer than kBridge.
  constexpr int kBridge = 8;
  using Runs = std::vector<std::pair<int, int>>;
  auto runsOf = [&](int r) {
    Runs runs;
    for (int c = 0; c <= pf.lastColumn; ++c) {
      if (cellAt(pf, c, r).occupancy < Border) continue;
      // With kBridge 8, squares at columns 0 and 5 leave 4 empty between them and form one run [0,
      // 5]; a square at 14 then leaves 8 empty and starts a new run.
      if (!runs.empty() && c - runs.back().second - 1 < kBridge)
        runs.back().second = c;
      else
        runs.emplace_back(c, c);
    }
    return runs;
  };
  std::vector<CachePiece> parts;
  auto addRect = [&](int first, int last, int top, int bottom) {  // inclusive bounds
    for (const CachePiece& p : layout) {
      const int c0 = std::max(first, p.column), c1 = std::min(last, p.column + p.columns - 1);
      const int r0 = std::max(top, p.row), r1 = std::min(bottom, p.row + p.rows - 1);
      if (c0 > c1 || r0 > r1) continue;
      // The piece lies upside down: its first row at its y.
      parts.push_back({c0, r0, c1 - c0 + 1, r1 - r0 + 1, p.x + (c0 - p.column) * square,
                       p.y + (r0 - p.row) * square});
    }
  };
  Runs open;
  int openTop = 0;
  // The extra pass at lastRow + 1 has no runs, so it closes the rectangles still open. Rows with
  // equal runs extend one rectangle; a change emits the open ones down to the row before.
  for (int r = 0; r <= pf.lastRow + 1; ++r) {
    const Runs runs = r <= pf.lastRow ? runsOf(r) : Runs{};
    if (r > 0 && runs == open) continue;
    for (const auto& [first, last] : open) addRect(first, last, openTop, r - 1);
    open = runs;
    openTop = r;
  }
  return parts;
}

std::vector<CachePiece> cacheLayout(int columns, int rows, int square, int width, int height) {
  const int fitColumns = width / square;
  const int fitRows = height / square;
  // No layout when one row of the grid is wider than the texture, or when not even one row fits.
  if (columns < 1 || rows < 1 || columns > fitColumns || fitRows < 1) return {};
  std::vector<CachePiece> pieces;
  const int top = std::min(rows, fitRows);
  pieces.push_back({0, 0, columns, top, 0, 0});
  const int rest = rows - top;
  if (rest == 0) return pieces;
  const int room = fitColumns - columns;
  if (room < 1) return {};
  int y = 0;
  // Rows beyond the texture's height go right of the first piece, in strips room columns wide,
  // stacked upward; for example, 10 columns with room 4 give strips at columns 0, 4 and 8, of
  // widths 4, 4 and 2.
  for (int c = 0; c < columns; c += room) {
    if ((y + rest * square) > fitRows * square) return {};
    pieces.push_back({c, top, std::min(room, columns - c), rest, columns * square, y});
    y += rest * square;
  }
  return pieces;
}
