#pragma once

#include "game/actions.h"
#include "game/game.h"
#include "game/touch_gesture.h"

// The loop's own timing, in seconds, and the touch gesture it follows from frame to frame.
struct LoopTiming {
  double lastTime = 0.0;      // clock reading at the start of the current frame
  double frameTime = 0.0;     // seconds since the previous frame
  double dropTimer = 0.0;     // time gathered toward the next gravity step
  double dropInterval = 1.5;  // seconds per gravity step; shrinks with the level
  double nextMoveTime = 0.0;  // clock time after which the next sideways move may happen
  double moveRepeat = 0.04;   // spacing of sideways moves while an arrow key is held
  TouchGesture touch;
};

constexpr double kStartDropInterval = 1.5;

// Opens the window, prepares the first game and loads the font and the sounds (unless the
// game's assetsLater says they come later).
void startGame(Game& game, LoopTiming& timing);
// Loads the effect waves, gives each its source, loads the music and sets the volume and the
// listener: startGame's last steps. Until then every cue is silent.
void loadSounds(Game& game);

// One whole frame: input, rules, drawing, sound and particle updates, and the short sleep.
void runFrame(Game& game, LoopTiming& timing);

// Whether some Block square of the falling piece lies on an occupied square in row 2 or below.
bool pieceHasLanded(const Game& game);
