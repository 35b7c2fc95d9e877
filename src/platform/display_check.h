#pragma once

#include <string>

// Whether an X display can be opened. raylib's window creation crashes without one, so the
// game asks first. On failure, reason says what was missing.
bool displayAvailable(std::string& reason);
