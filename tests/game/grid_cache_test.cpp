#include "game/grid_cache.h"

#include <gtest/gtest.h>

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
      {21, 24, 640, 480, 1},   // rows that all fit
      {21, 25, 440, 480, 22},  // one row left, cut into pieces one column wide
      {21, 31, 420, 480, 0},   // no room beside the rows
      {21, 31, 640, 200, 0},   // the rows left over do not fit beside
      {33, 10, 640, 480, 0},   // wider than the texture
      {21, 31, 0, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.columns << "x" << k.rows << " in " << k.width << "x"
                                    << k.height);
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

}  // namespace
