#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "clock_fake.h"
#include "core/random.h"
#include "fbsound_fake.h"
#include "game/game.h"
#include "game/game_loop.h"
#include "raylib_fake.h"

// A started game on the recording fakes, driven one frame at a time.
class GameFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  std::unique_ptr<Game> game;
  LoopTiming timing;

  void SetUp() override {
    fake_raylib::reset();
    fake_clock::reset();
    fake_fbsound::reset();
    seedRandom(2024);
    game = std::make_unique<Game>();
    startGame(*game, timing);
    fake_raylib::state().calls.clear();
    fake_fbsound::state().calls.clear();
  }

  // Advances the clock by dt, then runs one frame with the keys as scripted.
  void frame(double dt = kFrame) {
    fake_clock::advance(dt);
    runFrame(*game, timing);
    fake_raylib::state().keysPressed.clear();  // a press is seen in one frame only
    for (auto& pad : fake_raylib::state().gamepads) pad.buttonsPressed.clear();
  }

  void hold(int key) { fake_raylib::state().keysDown.insert(key); }
  void release(int key) { fake_raylib::state().keysDown.erase(key); }
  void press(int key) { fake_raylib::state().keysPressed.insert(key); }

  // An empty grid with its walls, ready for a hand-made position.
  void clearGrid() { resetPlayfield(*game); }

  void putBlock(int c, int r) {
    Cell& cell = cellAt(game->playfield, c, r);
    cell.occupancy = Block;
    cell.fill = Color{1, 2, 3, 255};
    cell.outline = Color{80, 80, 80, 255};
  }

  // Fills the inner squares of row r, leaving out column `gap` (none when 0).
  void fillRow(int r, int gap = 0) {
    for (int c = 1; c < game->lastColumn; ++c)
      if (c != gap) putBlock(c, r);
  }

  // Makes template t the falling piece with its box at (x, y), as if it had just been placed.
  void setPiece(int t, int x, int y) {
    copyShape(game->currentPiece, game->templates[t]);
    game->currentPiece.templateIndex = t;
    game->pieceX = x;
    game->pieceY = y;
    game->prevPieceY = y;
  }

  // Names of the sound sources started by the audio layer, in order. Voices are created two
  // per source in the order Flip, Move, Set, Line, Full, Crash.
  std::vector<std::string> soundsStarted() const {
    static const char* names[6] = {"Flip", "Move", "Set", "Line", "Full", "Crash"};
    std::vector<std::string> out;
    for (const auto& call : fake_fbsound::callsNamed("FBS_PLAY_SOUND"))
      out.emplace_back(names[static_cast<int>(call.args[0]) / 2]);
    return out;
  }

  static int liveParticles(const Game& g) {
    int live = 0;
    for (const Particle& p : g.particleSystem.particles)
      if (p.alive != 0) ++live;
    return live;
  }
};
