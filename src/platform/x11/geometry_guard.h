#pragma once

// Mesa's software GL asks the X server for the window's size before it draws. Once another
// program has destroyed the window, Xlib's XGetGeometry fails and leaves its outputs as they
// were, and the driver sizes its framebuffer from that uninitialised memory: frames of
// seconds and a gigabyte of memory before the game sees the window is gone. So the desktop
// programs define XGetGeometry themselves and export it, which puts the driver's calls
// through this guard: it passes each call on to Xlib and answers a failed one with a window
// of no size at the origin.
//
// In CMake, zorp_guard_x11_geometry(target) compiles the guard into the executable itself
// (a static library's member would not be linked in) and exports the symbol.

// Geometry queries that failed since the program started (the guard's test reads it).
long failedGeometryQueries();
