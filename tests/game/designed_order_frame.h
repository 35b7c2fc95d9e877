#pragma once

#include "game/game.h"

// The frame drawn call by call in its designed order: each square's fill then its outline,
// grid, "NEXT", piece, preview, flashing rows, "PAUSED", then every live particle's streak
// and quad, empty quads included. The draw-order probe compares its pixels with drawFrame's.
void drawFrameInDesignedOrder(Game& game, double lastTime);
