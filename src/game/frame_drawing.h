#pragma once

#include "game/game.h"

// Draws the whole window from the Game, between BeginDrawing and EndDrawing. lastTime (the
// frame's clock reading) drives the flashing and pause pulses. Changes nothing in the Game
// but a Ring particle's zero size.
void drawFrame(Game& game, double lastTime);

// sin(rate * t) * 127 + 128 rounded half to even: 1 to 255.
unsigned char pulseBrightness(double rate, double t);
