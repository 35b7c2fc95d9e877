#pragma once

#include <cstdint>

#include "game/cell.h"

// A 4 x 4 piece box, indexed cells[column][row]; its Block squares are the piece.
struct Shape {
  std::int32_t templateIndex = 0;
  Cell cells[4][4];
};

// Quarter turn counter-clockwise on screen about the box centre: [c][r] goes to [r][3 - c].
void rotateShape(Shape& shape);
void copyShape(Shape& destination, const Shape& source);
