#pragma once

#include <cstdint>

// The one random generator of the process, shared by piece choice and the particle emitters,
// so every draw anywhere shifts the later ones. 32-bit MT19937 with its own state fill.

// Fills the state from s: word 0 = s, word i = word(i-1) * 1664525 + 1013904223 (mod 2^32).
// The first draw afterwards twists the whole state.
void seedRandom(std::uint32_t seed);

// The seed the game uses: the clock reading truncated toward zero, low 32 bits.
std::uint32_t seedFromClockReading(double seconds);

// Next output divided by 2^32: a double in [0, 1).
double randomUniform();
