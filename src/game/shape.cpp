/*
 * Turns a piece box a quarter turn through a scratch box, and copies boxes square by square along
 * with their template index.
 */
#include "game/shape.h"

void rotateShape(Shape& shape) {
  Shape turned;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) turned.cells[r][3 - c] = shape.cells[c][r];
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) shape.cells[c][r] = turned.cells[c][r];
}

void copyShape(Shape& destination, const Shape& source) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) destination.cells[c][r] = source.cells[c][r];
  destination.templateIndex = source.templateIndex;
}
