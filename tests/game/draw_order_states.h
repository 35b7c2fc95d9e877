#pragma once

#include <functional>
#include <vector>

#include "game/game.h"

// Fixed game states for the pixel comparison of the game's drawing with the designed call
// order, on the desktop and in the browser. Each state starts from the one before; none moves
// by itself: the clock reading handed to the drawing is fixed and sparks never retire.
struct DrawOrderState {
  const char* name;
  double lastTime;  // drives the pulses
  std::function<void(Game&)> setUp;
};

// A new grid with the first piece in place, as the first state expects (after initGame).
void prepareDrawOrderGame(Game& game);

// The states in order.
const std::vector<DrawOrderState>& drawOrderStates();
