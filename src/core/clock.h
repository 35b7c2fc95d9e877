#pragma once

// The one clock of the game: seconds on the monotonic clock counted from system boot.
// The game links the real clock; tests link a scripted one with the same two functions.
double clockSeconds();
void sleepMilliseconds(int ms);
