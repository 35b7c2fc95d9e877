#pragma once

#include <string>

// Whether the platform can show a window (an X display can be opened; on Windows, a window
// created). raylib's window creation crashes without one, so the game asks first. On failure,
// reason says what was missing.
bool displayAvailable(std::string& reason);
