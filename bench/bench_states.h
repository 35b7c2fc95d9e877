#pragma once

#include "game/game.h"

// The scripted game states that the frame benchmarks measure, on the desktop and in the
// browser alike.

// A new game: empty well, a piece at the top, no sparks.
void freshGame(Game& game);

// Rows 8 to 29 mostly filled, one gap per row; the piece falls far above them.
void tallStack(Game& game);

// The tall stack with four full rows flashing; `until` is when the flash ends.
void fourRowsFlashing(Game& game, double until);
