#include <cmath>

#include "game_fixture.h"

namespace {

using Grid = GameFixture;

// The occupancy of a shape as 4 strings, one per row, 'X' for Block.
std::vector<std::string> pattern(const Shape& s) {
  std::vector<std::string> rows(4, std::string(4, '.'));
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (s.cells[c][r].occupancy == Block) rows[r][c] = 'X';
  return rows;
}

TEST_F(Grid, FreshGridHasWallsAndFloorOnly) {
  clearGrid();
  const Playfield& pf = game->playfield;
  ASSERT_EQ(pf.lastColumn, 20);
  ASSERT_EQ(pf.lastRow, 30);
  for (int c = 0; c <= 20; ++c)
    for (int r = 0; r <= 30; ++r) {
      const Cell& cell = cellAt(pf, c, r);
      const bool border = c == 0 || c == 20 || r == 30;
      EXPECT_EQ(cell.occupancy, border ? Border : Empty) << c << "," << r;
      EXPECT_EQ(cell.outline.r, 64);
      if (border) {
        EXPECT_EQ(cell.fill.r, 128);
      }
    }
  EXPECT_EQ(findFullRows(*game), 0);
}

TEST_F(Grid, RowIsFullOnlyWithAllNineteenInnerBlocks) {
  clearGrid();
  fillRow(29);
  fillRow(28, 7);
  fillRow(27, 7);
  // Walls made into blocks do not make a row with a gap full.
  cellAt(game->playfield, 0, 27).occupancy = Block;
  cellAt(game->playfield, 20, 27).occupancy = Block;
  EXPECT_EQ(findFullRows(*game), 1);
  EXPECT_EQ(game->fullRows[0], 29);
}

TEST_F(Grid, FourFullRowsDropEverythingAboveByFour) {
  clearGrid();
  for (int r = 26; r <= 29; ++r) fillRow(r);
  // A recognisable pattern above: one block per row, in a column that depends on the row.
  for (int r = 0; r <= 25; ++r) putBlock(1 + r % 19, r);
  Playfield before = game->playfield;

  EXPECT_EQ(removeFullRows(*game), 4);
  for (int r = 1; r <= 25; ++r)
    for (int c = 0; c <= 20; ++c)
      EXPECT_EQ(cellAt(game->playfield, c, r + 4).occupancy, cellAt(before, c, r).occupancy)
          << c << "," << r;
  // Row 0 is copied downwards and stays itself.
  for (int r = 0; r <= 4; ++r)
    for (int c = 0; c <= 20; ++c)
      EXPECT_EQ(cellAt(game->playfield, c, r).occupancy, cellAt(before, c, 0).occupancy);
  EXPECT_EQ(findFullRows(*game), 0);
}

TEST_F(Grid, BlockInRowZeroStaysAndIsCopiedIntoRowOne) {
  clearGrid();
  fillRow(29);
  putBlock(5, 0);
  removeFullRows(*game);
  EXPECT_EQ(cellAt(game->playfield, 5, 0).occupancy, Block);
  EXPECT_EQ(cellAt(game->playfield, 5, 1).occupancy, Block);
}

TEST_F(Grid, MoreThanFourFullRowsNeverWritePastTheList) {
  clearGrid();
  for (int r = 23; r <= 29; ++r) fillRow(r);
  game->fullRowCount = 77;  // the field right after the list: a canary
  EXPECT_EQ(findFullRows(*game), 7);
  EXPECT_EQ(game->fullRowCount, 77);
  EXPECT_EQ(game->fullRows[0], 23);
  EXPECT_EQ(game->fullRows[3], 26);
}

TEST_F(Grid, FourTurnsRestoreEveryTemplate) {
  for (int t = 0; t < kTemplateCount; ++t) {
    Shape s;
    copyShape(s, game->templates[t]);
    for (int i = 0; i < 4; ++i) rotateShape(s);
    EXPECT_EQ(pattern(s), pattern(game->templates[t])) << t;
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r)
        EXPECT_EQ(s.cells[c][r].fill.r, game->templates[t].cells[c][r].fill.r);
  }
}

TEST_F(Grid, TurnsMoveCellsCounterClockwise) {
  struct Case {
    int templateIndex;
    std::vector<std::string> afterOneTurn;
  };
  const Case cases[] = {
      {6, {"....", ".XX.", ".XX.", "...."}},  // the square does not change
      {5, {".X..", ".XX.", ".X..", "...."}},  // T pointing down becomes T pointing right
      {2, {"....", "....", "XXXX", "...."}},  // straight piece lies in row 2
  };
  for (const Case& c : cases) {
    Shape s;
    copyShape(s, game->templates[c.templateIndex]);
    s.templateIndex = 3;
    rotateShape(s);
    EXPECT_EQ(pattern(s), c.afterOneTurn) << c.templateIndex;
    EXPECT_EQ(s.templateIndex, 3);
  }
}

TEST_F(Grid, TemplatesHaveTheirColoursAndShapes) {
  const std::vector<std::string> expected[kTemplateCount] = {
      {".X..", ".XX.", "..X.", "...."}, {"..X.", ".XX.", ".X..", "...."},
      {".X..", ".X..", ".X..", ".X.."}, {".X..", ".X..", ".XX.", "...."},
      {"..X.", "..X.", ".XX.", "...."}, {"....", ".XXX", "..X.", "...."},
      {"....", ".XX.", ".XX.", "...."}};
  const unsigned char fillRed[kTemplateCount] = {255, 253, 0, 230, 0, 200, 127};
  for (int t = 0; t < kTemplateCount; ++t) {
    EXPECT_EQ(pattern(game->templates[t]), expected[t]) << t;
    EXPECT_EQ(game->templates[t].cells[0][0].fill.r, fillRed[t]);
    EXPECT_EQ(game->templates[t].cells[3][3].outline.r, 80);
  }
}

TEST_F(Grid, SidewaysTestsStopAtWallsAndBlocks) {
  clearGrid();
  setPiece(6, 0, 10);  // the square's left column is box column 1: grid column 1
  EXPECT_FALSE(canMoveLeft(*game));
  EXPECT_TRUE(canMoveRight(*game));
  game->pieceX = 1;
  EXPECT_TRUE(canMoveLeft(*game));
  putBlock(1, 12);  // beside the square's lower row
  EXPECT_FALSE(canMoveLeft(*game));
  setPiece(6, 17, 10);  // box column 2 in grid column 19, against the right wall
  EXPECT_FALSE(canMoveRight(*game));
}

TEST_F(Grid, SquaresOutsideTheGridCountAsOccupied) {
  clearGrid();
  Shape lying;
  copyShape(lying, game->templates[2]);
  rotateShape(lying);  // XXXX in box row 2
  // Standing in box column 2 against the left wall: the turn would reach grid column -1.
  Shape standing;
  copyShape(standing, lying);
  rotateShape(standing);
  EXPECT_EQ(pattern(standing)[0], "..X.");
  EXPECT_TRUE(shapeCollides(*game, lying, -1, 5));
  EXPECT_TRUE(shapeCollides(*game, lying, 17, 5));   // box column 3 in grid column 20 (wall)
  EXPECT_TRUE(shapeCollides(*game, lying, 18, 5));   // and in grid column 21
  EXPECT_TRUE(shapeCollides(*game, lying, 5, 29));   // box row 2 in row 31, below the floor
  EXPECT_FALSE(shapeCollides(*game, lying, 5, 27));  // row 29: inside, empty
}

TEST_F(Grid, LockCopiesOnlyBlockSquaresAndStaysInsideTheGrid) {
  clearGrid();
  putBlock(10, 20);  // under an empty box square of the T: (box 0, 0) at (10, 20)
  cellAt(game->playfield, 10, 20).fill = Color{9, 9, 9, 255};
  setPiece(5, 10, 20);
  lockPiece(*game, 10, 20);
  EXPECT_EQ(cellAt(game->playfield, 10, 20).fill.r, 9);
  EXPECT_EQ(cellAt(game->playfield, 11, 21).occupancy, Block);
  EXPECT_EQ(cellAt(game->playfield, 11, 21).fill.r, 200);
  EXPECT_EQ(cellAt(game->playfield, 12, 22).occupancy, Block);
  EXPECT_EQ(cellAt(game->playfield, 10, 22).occupancy, Empty);

  // A lock reaching below the floor keeps the squares inside and drops the rest; the sanitizer
  // build catches any write outside the grid.
  Playfield before = game->playfield;
  setPiece(2, 0, 29);
  lockPiece(*game, 0, 29);
  EXPECT_EQ(cellAt(game->playfield, 1, 29).occupancy, Block);
  EXPECT_EQ(cellAt(game->playfield, 1, 30).occupancy, Block);  // a locked square overwrites
  lockPiece(*game, -2, 3);                                     // wholly left of the grid
  lockPiece(*game, 20, 3);                                     // box column 1 in column 21
  for (int c = 0; c <= 20; ++c)
    for (int r = 0; r <= 28; ++r)
      EXPECT_EQ(cellAt(game->playfield, c, r).occupancy, cellAt(before, c, r).occupancy);
}

TEST_F(Grid, SpawnDrawsFromTheSharedGenerator) {
  auto expectedIndex = [](double u) { return static_cast<int>(std::floor(u * 7)); };
  seedRandom(99);
  const int i = expectedIndex(randomUniform());
  const int j = expectedIndex(randomUniform());
  const int k = expectedIndex(randomUniform());
  seedRandom(99);
  EXPECT_EQ(spawnPiece(*game, true), j);
  EXPECT_EQ(game->currentPiece.templateIndex, i);
  EXPECT_EQ(game->nextPiece.templateIndex, j);
  EXPECT_EQ(pattern(game->currentPiece), pattern(game->templates[i]));
  EXPECT_EQ(spawnPiece(*game, false), k);
  EXPECT_EQ(game->currentPiece.templateIndex, j);
  EXPECT_EQ(game->nextPiece.templateIndex, k);
}

TEST(Playfield, ResizeKeepsContentsAndReportsUpperBounds) {
  Playfield pf;
  EXPECT_EQ(pf.lastColumn, -1);
  EXPECT_EQ(pf.lastRow, -1);
  resizePlayfield(pf, 2, 3);
  cellAt(pf, 1, 2).occupancy = Block;
  cellAt(pf, 2, 3).occupancy = Border;
  resizePlayfield(pf, 4, 5);
  EXPECT_EQ(cellAt(pf, 1, 2).occupancy, Block);
  EXPECT_EQ(cellAt(pf, 2, 3).occupancy, Border);
  EXPECT_EQ(cellAt(pf, 4, 5).occupancy, Empty);
  EXPECT_TRUE(insidePlayfield(pf, 4, 5));
  EXPECT_FALSE(insidePlayfield(pf, 5, 5));
  EXPECT_FALSE(insidePlayfield(pf, -1, 0));
}

}  // namespace
