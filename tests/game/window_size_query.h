#pragma once

#include <string>

// "W x H": a window's size as XGetGeometry answers it on a connection of the caller's own,
// asked with garbage in every output, so that a failed query that leaves them shows.
// Apart from the probe's raylib code, whose names clash with Xlib's.
std::string windowSizeNow(void* windowHandle);
