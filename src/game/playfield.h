#pragma once

#include <cstdint>
#include <vector>

#include "game/cell.h"

// The grid: a growable 2-D array of Cells indexed [column][row], upper bounds -1 when empty.
struct Playfield {
  std::int32_t lastColumn = -1;
  std::int32_t lastRow = -1;
  std::vector<Cell> cells;  // column by column
};

// Resizes to columns 0..lastColumn and rows 0..lastRow, keeping the squares that remain;
// new squares are new Cells.
void resizePlayfield(Playfield& pf, std::int32_t lastColumn, std::int32_t lastRow);

inline bool insidePlayfield(const Playfield& pf, std::int32_t c, std::int32_t r) {
  return c >= 0 && r >= 0 && c <= pf.lastColumn && r <= pf.lastRow;
}

inline Cell& cellAt(Playfield& pf, std::int32_t c, std::int32_t r) {
  return pf.cells[static_cast<std::size_t>(c) * static_cast<std::size_t>(pf.lastRow + 1) +
                  static_cast<std::size_t>(r)];
}
inline const Cell& cellAt(const Playfield& pf, std::int32_t c, std::int32_t r) {
  return pf.cells[static_cast<std::size_t>(c) * static_cast<std::size_t>(pf.lastRow + 1) +
                  static_cast<std::size_t>(r)];
}

// A square outside the grid counts as occupied, so no test ever lets a piece leave it.
inline bool occupiedAt(const Playfield& pf, std::int32_t c, std::int32_t r) {
  return !insidePlayfield(pf, c, r) || isOccupied(cellAt(pf, c, r));
}
