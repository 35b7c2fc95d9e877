/*
 * Desktop entry point: returns 1 without a display, warns about a missing asset folder, seeds
 * randomness from the clock, then runs the game until its window closes.
 */
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "core/clock.h"
#include "core/random.h"
#include "game/asset_folder.h"
#include "game/desktop_loop.h"
#include "game/game.h"
#include "game/game_loop.h"
#include "platform/display_check.h"
#include "raylib.h"

namespace {

// Standard output carries only the game's own lines; raylib's log goes to standard error.
void logToStderr(int /*level*/, const char* format, va_list args) {
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
}

}  // namespace

int main() {
  // Installed first, so messages from every later raylib call already go to standard error.
  SetTraceLogCallback(logToStderr);
  std::string reason;
  if (!displayAvailable(reason)) {
    std::fprintf(stderr, "ZORP! needs a graphical display to run: %s.\n", reason.c_str());
    return 1;
  }
  std::error_code cwdError;
  // The error_code form never throws: if the working folder cannot be read, an empty path is
  // checked instead.
  const std::string notice = missingAssetFolderNotice(std::filesystem::current_path(cwdError));
  if (!notice.empty()) std::fprintf(stderr, "%s\n", notice.c_str());

  seedRandom(seedFromClockReading(clockSeconds()));
  auto game = std::make_unique<Game>();
  LoopTiming timing;
  startGame(*game, timing);
  runUntilClosed(*game, timing);
  game.reset();
  return 0;
}
