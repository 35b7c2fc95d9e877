/*
 * Watches the window, runs at least one frame until it closes or vanishes, then shuts down.
 */
#include "game/desktop_loop.h"

#include "platform/window_watch.h"
#include "raylib.h"

void runUntilClosed(Game& game, LoopTiming& timing) {
  watchWindow(GetWindowHandle());
  do {
    runFrame(game, timing);
  } while (!WindowShouldClose() && !windowGone());
  stopWatchingWindow();
  closeGame(game);
}
