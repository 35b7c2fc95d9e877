/*
 * Resizes the column-major grid by building a new vector and copying the squares that lie inside
 * both the old and the new bounds.
 */
#include "game/playfield.h"

#include <algorithm>

void resizePlayfield(Playfield& pf, std::int32_t lastColumn, std::int32_t lastRow) {
  // Negative last indices clamp to zero, so an emptied grid ends with lastColumn or lastRow at -1.
  const std::int32_t columns = std::max(lastColumn + 1, 0);
  const std::int32_t rows = std::max(lastRow + 1, 0);
  std::vector<Cell> resized(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
  const std::int32_t keepColumns = std::min(columns, pf.lastColumn + 1);
  const std::int32_t keepRows = std::min(rows, pf.lastRow + 1);
  for (std::int32_t c = 0; c < keepColumns; ++c)
    for (std::int32_t r = 0; r < keepRows; ++r)
      resized[static_cast<std::size_t>(c) * static_cast<std::size_t>(rows) +
              static_cast<std::size_t>(r)] = cellAt(pf, c, r);
  pf.cells = std::move(resized);
  pf.lastColumn = columns - 1;
  pf.lastRow = rows - 1;
}
