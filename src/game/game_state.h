/*
 * Declares the game's three states as a one-byte enum with fixed values.
 */
#pragma once

#include <cstdint>

enum GameState : std::int8_t { Falling = 0, Landed = 1, Flashing = 2 };
