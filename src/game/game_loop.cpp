#include "game/game_loop.h"

#include "audio/fbsound.h"
#include "core/clock.h"
#include "game/asset_files.h"
#include "game/frame_drawing.h"

namespace {

constexpr double kFlashSeconds = 1.0;
constexpr double kSparkSeconds = 2.0;
constexpr double kLevelStep = -0.05;

// Points by number of rows cleared at once, and the rows counted toward the level.
constexpr std::int32_t kRowPoints[5] = {0, 100, 200, 400, 1600};

void cue(Game& game, SoundCue which) {
  const std::int32_t source = game.soundIds[static_cast<std::size_t>(which)];
  setSourcePosition(game.soundManager, source, Vec2(0.0, 0.0));
  playSource(game.soundManager, source, 1);
}

void placeNewPiece(Game& game) { game.pieceX = game.lastColumn / 2; }

// One column left (step -1) or right (step 1), where the walls and the stack allow it.
bool moveSideways(Game& game, std::int32_t step) {
  if (step < 0 ? !canMoveLeft(game) : !canMoveRight(game)) return false;
  game.pieceX += step;
  return true;
}

void handleInput(Game& game, LoopTiming& timing, const Actions& actions) {
  timing.dropTimer += timing.frameTime;
  if (timing.dropTimer > timing.dropInterval) {
    game.pieceY += 1;
    timing.dropTimer = 0.0;
  }

  // Left and right share one repeat timer, so with both held only left moves.
  if (actions.moveLeft && timing.lastTime > timing.nextMoveTime) {
    timing.nextMoveTime = timing.lastTime + timing.moveRepeat;
    if (moveSideways(game, -1)) cue(game, CueMove);
  }
  if (actions.moveRight && timing.lastTime > timing.nextMoveTime) {
    timing.nextMoveTime = timing.lastTime + timing.moveRepeat;
    if (moveSideways(game, 1)) cue(game, CueMove);
  }
  // A drag follows the finger at once, a column at a time, up to a wall or the stack; one
  // sound for the frame's moves.
  const std::int32_t step = actions.dragColumns < 0 ? -1 : 1;
  bool dragged = false;
  for (std::int32_t n = actions.dragColumns * step; n > 0 && moveSideways(game, step); --n)
    dragged = true;
  if (dragged) cue(game, CueMove);

  if (actions.turn) {
    Shape turned;
    copyShape(turned, game.currentPiece);
    rotateShape(turned);
    if (!shapeCollides(game, turned, game.pieceX, game.pieceY)) {
      rotateShape(game.currentPiece);
      cue(game, CueFlip);
    }
  }

  if (actions.dropFaster) timing.dropTimer = timing.dropInterval;
}

void restartGame(Game& game, LoopTiming& timing) {
  resetPlayfield(game);
  spawnPiece(game, true);
  placeNewPiece(game);
  game.score = 0;
  timing.dropInterval = kStartDropInterval;
  game.level = 0;
}

// rowsAlreadyFlashing: the rows of a flash the lock interrupted (0 when none was running).
void searchFullRows(Game& game, LoopTiming& timing, std::int32_t rowsAlreadyFlashing) {
  const std::int32_t n = findFullRows(game);
  // A lock at the top that adds no row to those already flashing completed nothing, so it
  // loses like any other lock at the top. Restarting the flash instead would freeze the game
  // whenever the waiting piece overlaps the stack: each new piece would lock at once again.
  const bool completedNothingAtTop = game.prevPieceY <= 0 && n == rowsAlreadyFlashing;
  game.fullRowCount = n;
  if (n >= 1 && n <= 4 && !completedNothingAtTop) {
    cue(game, n == 4 ? CueFull : CueLine);
    game.state = Flashing;
    game.flashUntil = timing.lastTime + kFlashSeconds;
    return;
  }
  // No row, or more rows than one clear can hold: a lock at the top loses the game.
  if (game.prevPieceY <= 0) restartGame(game, timing);
  game.state = Falling;
  game.flashUntil = 0.0;
  game.fullRowCount = 0;
}

void finishFlashing(Game& game, LoopTiming& timing) {
  const std::int32_t n = game.fullRowCount;
  if (n >= 1 && n <= 4) {
    game.score += kRowPoints[n];
    game.lines += n;
  }
  if (game.lines >= 10) {
    game.lines = 0;
    game.level += 1;
    timing.dropInterval += kLevelStep;
    if (timing.dropInterval < 0.0) timing.dropInterval = 0.0;
  }
  const std::int32_t listed = n < 4 ? n : 4;
  for (std::int32_t k = 0; k < listed; ++k)
    for (std::int32_t c = 1; c <= game.lastColumn - 1; ++c) {
      const Vec2 centre(c * 20 + game.originX + 10, game.fullRows[k] * 20 + game.originY + 10);
      emitBurst(game.particleSystem, centre, 3.0, 20, game.smokeTexture,
                timing.lastTime + kSparkSeconds);
    }
  cue(game, CueCrash);
  removeFullRows(game);
  game.state = Falling;
  game.fullRowCount = 0;
  game.flashUntil = 0.0;
}

}  // namespace

bool pieceHasLanded(const Game& game) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (game.currentPiece.cells[c][r].occupancy == Block && game.pieceY + r >= 2 &&
          occupiedAt(game.playfield, game.pieceX + c, game.pieceY + r))
        return true;
  return false;
}

void startGame(Game& game, LoopTiming& timing) {
  timing = LoopTiming{};
  initGame(game, 1280, 720);
  resetPlayfield(game);
  spawnPiece(game, true);
  placeNewPiece(game);

  if (!game.assetsLater) loadSounds(game);
}

void loadSounds(Game& game) {
  SoundManager& sm = game.soundManager;
  for (const char* file : kEffectFiles) loadWave(sm, file);
  const char* names[6] = {"Flip", "Move", "Set", "Line", "Full", "Crash"};
  for (std::int32_t i = 0; i < 6; ++i)
    game.soundIds[static_cast<std::size_t>(i)] = addSource(sm, i, 1, names[i]);
  loadMusic(sm, kMusicFile);
  FBS_SET_MASTERVOLUME(1.0f);
  setListenerPosition(sm, Vec2(0.0, 0.0));
}

void runFrame(Game& game, LoopTiming& timing) {
  game.prevPieceY = game.pieceY;
  timing.frameTime = clockSeconds() - timing.lastTime;
  timing.lastTime = clockSeconds();

  const Actions actions = readActions(timing.touch, timing.lastTime);
  if (actions.pause) game.paused = !game.paused;

  if (game.state == Falling && !game.paused) handleInput(game, timing, actions);

  std::int32_t rowsAlreadyFlashing = 0;
  if (pieceHasLanded(game)) {
    if (game.state == Flashing) rowsAlreadyFlashing = game.fullRowCount;
    lockPiece(game, game.pieceX, game.prevPieceY);
    cue(game, CueSet);
    game.pieceY = 0;
    placeNewPiece(game);
    spawnPiece(game, false);
    game.state = Landed;
  }

  if (game.state == Landed) {
    searchFullRows(game, timing, rowsAlreadyFlashing);
  } else if (game.state == Flashing && clockSeconds() >= game.flashUntil) {
    finishFlashing(game, timing);
  }

  drawFrame(game, timing.lastTime);
  update(game.soundManager);
  update(game.particleSystem, timing.frameTime);
  sleepMilliseconds(3);
}
