#pragma once

#include <vector>

#include "game/playfield.h"

// A rectangle of grid squares, columns [column, column + columns) by rows [row, row + rows),
// kept in the texture with its lower left corner at pixel (x, y), counted as framebuffers
// count them (rows from the bottom), and upside down: its first row of squares lies lowest.
// (Copied through the texture instead, each part copied back keeps its own rectangle there,
// its rows the right way up.)
struct CachePiece {
  int column, row, columns, rows;
  int x, y;
};

// A copy of the window's pixels of the grid's squares (walls, floor, locked blocks), kept in
// a render texture: a frame copies them back instead of rasterizing hundreds of fills and
// outlines. The grid changes only when a piece locks, rows go or a game restarts.
struct GridCache {
  std::vector<Cell> seen;  // the grid as the last frame drew it; none at first
  int windowWidth = 0;     // the window's size in pixels then
  int windowHeight = 0;
  bool copied = false;            // whether the render target holds that grid's copy
  std::vector<CachePiece> shown;  // the parts of the copy that hold squares
};

// Notes the grid and the window's size of this frame, and whether both are as in the frame
// before. A change drops the copy: it no longer shows the grid.
bool sameAsLastFrame(GridCache& cache, const Playfield& pf, int windowWidth, int windowHeight);

// The parts of the layout's pieces to copy back so that every drawn square of the grid is
// shown: rectangles of rows alike, each row cut where it has a long stretch of empty squares
// (copying few empty squares costs less than one more copy).
// `square` is the squares' size in pixels.
std::vector<CachePiece> partsWithSquares(const Playfield& pf, const std::vector<CachePiece>& layout,
                                         int square);

// Where the squares of a grid of `columns` x `rows` squares of `square` pixels go in a texture
// of width x height pixels: the rows from the first, as many as the texture holds; the rows
// left over beside them, cut into pieces as wide as the room there, one after the other. No
// pieces when the grid does not fit.
std::vector<CachePiece> cacheLayout(int columns, int rows, int square, int width, int height);
