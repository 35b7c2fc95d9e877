#pragma once

// Whether the game's window still exists. When another program destroys the window (as
// `xdotool windowclose` does), raylib's X11 backend never reports it as closing and would
// loop on without a window, so the game watches for the destruction itself.
//
// The game links its platform's watch (platform/x11 or platform/win32/window_watch.cpp);
// tests link a scripted fake.

// Starts watching the open window; the handle is raylib's GetWindowHandle(), on X11 the
// window's id, on Windows its HWND.
void watchWindow(void* windowHandle);
// Once per frame: true from the first call after the window was destroyed. Reads only what
// the display server has already sent, with no round trip.
bool windowGone();
void stopWatchingWindow();

// What every platform's watch prints on stderr, once, when it finds the window gone.
inline constexpr const char kWindowGoneLine[] =
    "ZORP!: the window was destroyed by another program; closing the game.\n";
