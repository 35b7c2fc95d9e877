#include "game/grid_cache.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Every square of the grid lies in exactly one piece, every piece inside the texture and no
// two pieces on the same texels; or there are no pieces at all.
TEST(CacheLayout, HoldsEverySquareOnceInsideTheTextureOrNothing) {
  struct Case {
    int columns, rows, width, height;
    std::size_t pieces;  // 0: the grid does not fit
  };
  const Case cases[] = {
      {21, 31, 640, 480, 3},   // the game's well: 24 rows, the 7 others beside them in two
      {21, 36, 640, 480, 3},   // the 12 others beside them in two, filling the height exactly
      {21, 37, 640, 480, 0},   // 13 others: two pieces of them are higher than the texture
      {21, 24, 640, 480, 1},   // rows that all fit
      {21, 25, 440, 480, 22},  // one row left, cut into pieces one column wide
      {21, 31, 420, 480, 0},   // no room beside the rows
      {21, 31, 640, 200, 0},   // the rows left over do not fit beside
      {33, 10, 640, 480, 0},   // wider than the texture
      {21, 31, 0, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message()
                 << k.columns << "x" << k.rows << " in " << k.width << "x" << k.height);
    const auto pieces = cacheLayout(k.columns, k.rows, 20, k.width, k.height);
    ASSERT_EQ(pieces.size(), k.pieces);
    if (pieces.empty()) continue;
    std::vector<int> grid(k.columns * k.rows, 0);
    std::vector<int> texels(k.width / 20 * (k.height / 20), 0);
    for (const CachePiece& p : pieces) {
      ASSERT_GT(p.columns, 0);
      ASSERT_GT(p.rows, 0);
      ASSERT_EQ(p.x % 20, 0);
      ASSERT_EQ(p.y % 20, 0);
      ASSERT_LE(p.x + p.columns * 20, k.width);
      ASSERT_LE(p.y + p.rows * 20, k.height);
      ASSERT_LE(p.column + p.columns, k.columns);
      ASSERT_LE(p.row + p.rows, k.rows);
      for (int c = 0; c < p.columns; ++c)
        for (int r = 0; r < p.rows; ++r) {
          ++grid[(p.column + c) * k.rows + p.row + r];
          ++texels[(p.x / 20 + c) * (k.height / 20) + p.y / 20 + r];
        }
    }
    for (const int n : grid) EXPECT_EQ(n, 1);
    for (const int n : texels) EXPECT_LE(n, 1);
  }
}

// What a frame copies back holds every drawn square of the grid once, at the texture place
// the layout gave it; of the empty ones only short stretches inside a row.
TEST(PartsWithSquares, CoverEveryDrawnSquareAtItsPlaceInTheTexture) {
  struct Case {
    const char* grid;
    std::vector<std::pair<int, int>> blocks;  // (column, row) besides the walls and floor
    int emptyCopied;                          // empty squares copied with them
  };
  std::vector<std::pair<int, int>> stack, holes;
  for (int r = 20; r <= 29; ++r)
    for (int c = 1; c <= 19; ++c)
      if (c != 1 + r % 19) stack.emplace_back(c, r);
  for (int c = 1; c <= 19; c += 6) holes.emplace_back(c, 25);  // gaps of 5
  const Case cases[] = {
      {"walls and floor", {}, 0},
      {"a stack with one hole per row", stack, 10},
      {"lone blocks across a row", holes, 15},
      {"a lone block by the wall", {{18, 3}}, 1},
      {"a lone block far from the walls", {{10, 3}}, 0},
      // A row's stretches of empty squares as long as the bridge, and one square shorter.
      {"a lone block 8 empty squares from the wall", {{9, 3}}, 0},
      {"a lone block 7 empty squares from the wall", {{8, 3}}, 7},
  };
  const auto layout = cacheLayout(21, 31, 20, 640, 480);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.grid);
    Playfield pf;
    resizePlayfield(pf, 20, 30);
    for (int c = 0; c <= 20; ++c)
      for (int r = 0; r <= 30; ++r)
        if (c == 0 || c == 20 || r == 30) cellAt(pf, c, r).occupancy = Border;
    for (const auto& [c, r] : k.blocks) cellAt(pf, c, r).occupancy = Block;
    std::vector<int> copied(21 * 31, 0);
    for (const CachePiece& part : partsWithSquares(pf, layout, 20)) {
      // Inside one piece of the layout, at that piece's texture place.
      int within = 0;
      for (const CachePiece& p : layout)
        if (part.column >= p.column && part.row >= p.row &&
            part.column + part.columns <= p.column + p.columns &&
            part.row + part.rows <= p.row + p.rows) {
          ++within;
          EXPECT_EQ(part.x, p.x + (part.column - p.column) * 20);
          EXPECT_EQ(part.y, p.y + (part.row - p.row) * 20);  // upside down
        }
      EXPECT_EQ(within, 1);
      for (int c = part.column; c < part.column + part.columns; ++c)
        for (int r = part.row; r < part.row + part.rows; ++r) ++copied[c * 31 + r];
    }
    int empty = 0;
    for (int c = 0; c <= 20; ++c)
      for (int r = 0; r <= 30; ++r) {
        const bool drawn = cellAt(pf, c, r).occupancy >= Border;
        EXPECT_EQ(copied[c * 31 + r], drawn ? 1 : copied[c * 31 + r] > 0) << c << "," << r;
        if (!drawn && copied[c * 31 + r] > 0) ++empty;
      }
    EXPECT_EQ(empty, k.emptyCopied);
  }
}

}  // namespace
