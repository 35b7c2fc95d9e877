#pragma once

#include <X11/Xlib.h>

// Whether an event on the watched window's structure says the window itself is gone. Only its
// destruction does: a window manager unmaps a window it minimizes and maps it again when it
// is restored, and reparents, moves and resizes it, and the game plays on through all of it.
bool eventEndsWindow(const XEvent& event, Window window);
