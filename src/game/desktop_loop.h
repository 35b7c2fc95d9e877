#pragma once

#include "game/game.h"
#include "game/game_loop.h"

// The desktop's main loop, after startGame: frames until the window is asked to close or is
// found destroyed, then the shutdown (closeGame). The Game's destruction is left to the caller.
void runUntilClosed(Game& game, LoopTiming& timing);
