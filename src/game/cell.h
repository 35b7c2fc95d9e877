#pragma once

#include <cstdint>

#include "raylib.h"

enum Occupancy : std::int8_t { Empty = 0, Border = 1, Block = 2 };

// One square of the grid or of a piece box.
struct Cell {
  Color outline{0, 0, 0, 0};
  Color fill{0, 0, 0, 0};
  std::int8_t occupancy = Empty;
};

// Walls, floor and blocks all stop a piece.
inline bool isOccupied(const Cell& cell) { return cell.occupancy != Empty; }
inline bool holdsBlock(const Cell& cell) { return cell.occupancy > Border; }
