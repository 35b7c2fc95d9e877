#pragma once

// True when an X server answers on $DISPLAY. raylib's X11 backend crashes instead of
// failing when it has none, so the probe asks first. Kept apart from probe.cpp because
// Xlib's and raylib's headers declare clashing names.
bool DisplayReachable();
