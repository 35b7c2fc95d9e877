#pragma once

#include <cstdint>
#include <vector>

#include "audio/sound_manager.h"
#include "fx/particle_system.h"
#include "game/game_state.h"
#include "game/grid_cache.h"
#include "game/piece_templates.h"
#include "game/playfield.h"
#include "game/shape.h"
#include "raylib.h"

// Everything a running game needs. One Game lives for the whole process.
struct Game {
  std::int32_t score = 0;
  std::int32_t level = 0;
  std::int32_t lines = 0;  // rows cleared since the last level-up
  std::int32_t lastColumn = 20;
  std::int32_t lastRow = 30;
  std::int32_t originX = 440;  // window x of the left edge of column 0
  std::int32_t originY = 60;   // window y of the top edge of row 0
  bool paused = false;
  std::int8_t state = Falling;
  Font font{};
  std::int32_t windowWidth = 1280;
  std::int32_t windowHeight = 720;
  // The window's raylib flags; an entry point whose window keeps one size leaves out
  // FLAG_WINDOW_RESIZABLE before startGame.
  unsigned int windowFlags = FLAG_WINDOW_RESIZABLE | FLAG_VSYNC_HINT;
  // Set before startGame by an entry point that has the font and the sound files only after
  // the first frame (the browser's): startGame then leaves loadFont and loadSounds to it.
  bool assetsLater = false;
  std::int32_t targetWidth = 640;
  std::int32_t targetHeight = 480;
  Texture2D smokeTexture{};
  RenderTexture2D renderTarget{};  // keeps a copy of the drawn grid (see GridCache)
  GridCache gridCache;
  ParticleSystem particleSystem;
  SoundManager soundManager;           // its construction starts the audio library
  std::vector<std::int32_t> soundIds;  // "Flip", "Move", "Set", "Line", "Full", "Crash"
  Playfield playfield;
  Shape templates[kTemplateCount];
  Shape currentPiece;
  Shape nextPiece;
  std::int32_t fullRows[4] = {0, 0, 0, 0};  // full rows found, top to bottom
  std::int32_t fullRowCount = 0;
  double flashUntil = 0.0;
  std::int32_t pieceX = 0;  // grid column of the falling piece's box column 0
  std::int32_t prevPieceY = 0;
  std::int32_t pieceY = 0;  // grid row of the falling piece's box row 0
};

// Indices into soundIds.
enum SoundCue : std::int32_t { CueFlip = 0, CueMove, CueSet, CueLine, CueFull, CueCrash };

void initGame(Game& game, std::int32_t width, std::int32_t height);
// Loads the font (initGame's step after the texture); nothing draws with it.
void loadFont(Game& game);
void closeGame(Game& game);
void resetPlayfield(Game& game);
std::int32_t spawnPiece(Game& game, bool first);
void lockPiece(Game& game, std::int32_t column, std::int32_t row);
// Lists at most four full rows in fullRows but returns how many rows are full in all.
std::int32_t findFullRows(Game& game);
std::int32_t removeFullRows(Game& game);
bool canMoveLeft(const Game& game);
bool canMoveRight(const Game& game);

// Whether some Block square of the shape, with its box at (column, row), lies on an occupied
// square or outside the grid.
bool shapeCollides(const Game& game, const Shape& shape, std::int32_t column, std::int32_t row);
