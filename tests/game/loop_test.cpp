#include <algorithm>
#include <cmath>

#include "game/frame_drawing.h"
#include "game_fixture.h"

namespace {

class Loop : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    frame();  // the first frame's huge frame time makes one gravity step
    clearGrid();
    fake_fbsound::state().calls.clear();
  }

  // Holds Down until the piece locks (the state leaves Falling or a new piece appears).
  void dropUntilLocked() {
    hold(KEY_DOWN);
    for (int i = 0; i < 200; ++i) {
      const int before = static_cast<int>(soundsStarted().size());
      frame();
      bool locked = false;
      const auto started = soundsStarted();
      for (std::size_t k = static_cast<std::size_t>(before); k < started.size(); ++k)
        if (started[k] == "Set") locked = true;
      if (locked) break;
    }
    release(KEY_DOWN);
  }

  // Rows bottom..29 lack only column 10; the rows above up to 26 also lack column 11. A
  // straight piece dropped down column 10 then completes exactly 30 - bottom rows.
  void prepareClear(int rows) {
    clearGrid();
    for (int r = 26; r <= 29; ++r) {
      fillRow(r, 10);
      if (r < 30 - rows) cellAt(game->playfield, 11, r).occupancy = Empty;
    }
    setPiece(2, 9, 20);
  }

  // Template t becomes the piece that waits to fall after the next lock.
  void setNext(int t) {
    copyShape(game->nextPiece, game->templates[t]);
    game->nextPiece.templateIndex = t;
  }

  int blocksInWell() const {
    int blocks = 0;
    for (int c = 0; c <= game->lastColumn; ++c)
      for (int r = 0; r <= game->lastRow; ++r)
        if (cellAt(game->playfield, c, r).occupancy == Block) ++blocks;
    return blocks;
  }

  // Row 29 full but for column 1, and the straight piece standing above the gap: held Down
  // drops it in and starts a one-row flash.
  void prepareBottomRowClear() {
    fillRow(29, 1);
    setPiece(2, 0, 25);
  }

  // Frames of 1/64 s until the state is Flashing (at most one second of them).
  void frameUntilFlashing() {
    for (int i = 0; i < 64 && game->state != Flashing; ++i) frame(kTick);
  }

  static constexpr double kTick = 1.0 / 64.0;
};

TEST_F(Loop, FirstFrameMakesAGravityStep) {
  EXPECT_EQ(game->pieceY, 1);
  EXPECT_EQ(game->pieceX, 10);
}

TEST_F(Loop, HeldLeftMovesEveryThirdFrameAndSounds) {
  setPiece(6, 8, 5);
  hold(KEY_LEFT);
  std::vector<int> xs;
  for (int i = 0; i < 9; ++i) {
    frame();
    xs.push_back(game->pieceX);
  }
  EXPECT_EQ(xs, (std::vector<int>{7, 7, 7, 6, 6, 6, 5, 5, 5}));
  EXPECT_EQ(soundsStarted(), (std::vector<std::string>{"Move", "Move", "Move"}));
}

TEST_F(Loop, RepeatAndGravityNeedTimeStrictlyBeyondTheirMark) {
  setPiece(6, 8, 5);
  hold(KEY_LEFT);
  frame();
  EXPECT_EQ(game->pieceX, 7);
  frame(timing.moveRepeat);  // exactly on the repeat mark: no move yet
  EXPECT_EQ(game->pieceX, 7);
  frame(0.001);
  EXPECT_EQ(game->pieceX, 6);
  release(KEY_LEFT);

  fake_clock::set(4096.0);  // a round clock keeps the frame time exact
  timing.lastTime = 4096.0;
  timing.dropTimer = 0.0;
  frame(timing.dropInterval);  // exactly one interval gathered: no step yet
  EXPECT_EQ(game->pieceY, 5);
  frame(0.001);
  EXPECT_EQ(game->pieceY, 6);
}

TEST_F(Loop, LeftWinsOverRight) {
  setPiece(6, 8, 5);
  hold(KEY_LEFT);
  hold(KEY_RIGHT);
  for (int i = 0; i < 6; ++i) frame();
  EXPECT_EQ(game->pieceX, 6);
}

TEST_F(Loop, RefusedMovesAndTurnsAreSilentNoOps) {
  setPiece(2, 0, 5);  // straight piece standing in grid column 1, against the left wall
  hold(KEY_LEFT);
  frame();
  release(KEY_LEFT);
  EXPECT_EQ(game->pieceX, 0);
  press(KEY_UP);  // lying in box row 2 would put a square on the wall
  frame();
  EXPECT_EQ(game->currentPiece.cells[1][0].occupancy, Block);
  EXPECT_TRUE(soundsStarted().empty());

  game->pieceX = 5;
  press(KEY_UP);
  frame();
  EXPECT_EQ(game->currentPiece.cells[0][2].occupancy, Block);
  EXPECT_EQ(soundsStarted(), (std::vector<std::string>{"Flip"}));
}

TEST_F(Loop, StraightPieceAgainstEitherWallCannotTurnOutOfTheGrid) {
  // Standing in box column 2 against the left wall: box column 0 would be grid column -1.
  setPiece(2, 0, 5);
  rotateShape(game->currentPiece);
  rotateShape(game->currentPiece);
  game->pieceX = -1;
  press(KEY_UP);
  frame();
  EXPECT_EQ(game->currentPiece.cells[2][0].occupancy, Block);
  // Standing in box column 1 against the right wall: box column 3 would be grid column 21.
  setPiece(2, 18, 5);
  press(KEY_UP);
  frame();
  EXPECT_EQ(game->currentPiece.cells[1][0].occupancy, Block);
  EXPECT_TRUE(soundsStarted().empty());
}

TEST_F(Loop, PieceLandingOnTheFloorLocksWithItsLowestSquareInRow29) {
  setPiece(6, 8, 20);  // the square fills box rows 1 and 2
  dropUntilLocked();
  EXPECT_EQ(cellAt(game->playfield, 9, 29).occupancy, Block);
  EXPECT_EQ(cellAt(game->playfield, 10, 28).occupancy, Block);
  EXPECT_EQ(cellAt(game->playfield, 9, 27).occupancy, Empty);
  EXPECT_EQ(game->pieceY, 0);
  EXPECT_EQ(game->pieceX, 10);
  EXPECT_EQ(game->state, Falling);
  EXPECT_EQ(soundsStarted().back(), "Set");
}

TEST_F(Loop, OverlapInRowsZeroAndOneIsNotALanding) {
  setPiece(6, 8, 0);  // squares at rows 1 and 2, columns 9 and 10
  putBlock(9, 1);
  frame();
  EXPECT_EQ(game->state, Falling);
  EXPECT_TRUE(soundsStarted().empty());
  putBlock(10, 2);
  frame();
  EXPECT_EQ(soundsStarted(), (std::vector<std::string>{"Set"}));
}

TEST_F(Loop, LockHappensAtTheRowHeldAtTheStartOfTheFrame) {
  setPiece(6, 8, 10);
  putBlock(9, 13);  // one row below the square's lower row
  timing.dropTimer = timing.dropInterval;
  frame();  // gravity moves the piece onto the block, the lock puts it back one row
  EXPECT_EQ(cellAt(game->playfield, 9, 12).occupancy, Block);
  EXPECT_EQ(cellAt(game->playfield, 9, 11).occupancy, Block);
  EXPECT_EQ(cellAt(game->playfield, 9, 14).occupancy, Empty);
}

TEST_F(Loop, SidewaysMoveInTheSinkingFrameIsTestedAtTheNewRow) {
  setPiece(6, 8, 10);
  putBlock(9, 13);
  timing.dropTimer = timing.dropInterval;
  hold(KEY_RIGHT);  // at row 11 the square moved right, over columns 10 and 11, fits
  frame();
  EXPECT_EQ(game->pieceY, 11);
  EXPECT_EQ(game->pieceX, 9);
  EXPECT_EQ(game->state, Falling);
}

TEST_F(Loop, FlashingLastsOneSecondThenScoresByTheTable) {
  struct Case {
    int rows;
    int points;
    const char* startCue;
  };
  const Case cases[] = {{1, 100, "Line"}, {2, 200, "Line"}, {3, 400, "Line"}, {4, 1600, "Full"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    game->score = 0;
    game->lines = 0;
    prepareClear(c.rows);
    fake_fbsound::state().calls.clear();
    dropUntilLocked();
    ASSERT_EQ(game->state, Flashing);
    EXPECT_EQ(game->fullRowCount, c.rows);
    EXPECT_EQ(soundsStarted(), (std::vector<std::string>{"Set", c.startCue}));
    EXPECT_DOUBLE_EQ(game->flashUntil, timing.lastTime + 1.0);

    frame(0.9);
    EXPECT_EQ(game->state, Flashing);
    EXPECT_EQ(game->score, 0);
    frame(0.2);
    EXPECT_EQ(game->state, Falling);
    EXPECT_EQ(game->score, c.points);
    EXPECT_EQ(game->lines, c.rows);
    EXPECT_EQ(game->fullRowCount, 0);
    EXPECT_EQ(game->flashUntil, 0.0);
    EXPECT_EQ(soundsStarted().back(), "Crash");
    EXPECT_EQ(findFullRows(*game), 0);
    init(game->particleSystem, 5000);
  }
}

TEST_F(Loop, TenLinesRaiseTheLevelAndDropTheExcess) {
  game->lines = 8;
  prepareClear(4);
  dropUntilLocked();
  frame(1.1);
  EXPECT_EQ(game->lines, 0);
  EXPECT_EQ(game->level, 1);
  EXPECT_DOUBLE_EQ(timing.dropInterval, 1.45);
}

TEST_F(Loop, ThirtyLevelUpsLeaveTheIntervalAtExactlyZero) {
  for (int i = 1; i <= 31; ++i) {
    game->lines = 9;
    game->state = Flashing;
    game->fullRowCount = 1;
    game->fullRows[0] = 29;
    game->flashUntil = 0.0;
    fillRow(29);
    frame();
    ASSERT_EQ(game->level, i);
    if (i == 29) {
      EXPECT_GT(timing.dropInterval, 0.0);
    }
    if (i >= 30) {
      EXPECT_EQ(timing.dropInterval, 0.0);
    }
  }
  // With no interval the piece falls a row every frame.
  setPiece(6, 8, 5);
  frame();
  frame();
  EXPECT_EQ(game->pieceY, 7);
}

TEST_F(Loop, LockAtTheTopRestartsUnlessItCompletesARow) {
  game->score = 500;
  game->level = 3;
  game->lines = 4;
  timing.dropInterval = 1.0;
  setPiece(6, 8, 0);  // squares at rows 1 and 2
  putBlock(9, 3);
  putBlock(15, 20);
  timing.dropTimer = timing.dropInterval;
  frame();
  EXPECT_EQ(game->score, 0);
  EXPECT_EQ(game->level, 0);
  EXPECT_EQ(game->lines, 4);
  EXPECT_EQ(timing.dropInterval, 1.5);
  EXPECT_EQ(cellAt(game->playfield, 15, 20).occupancy, Empty);
  EXPECT_EQ(cellAt(game->playfield, 9, 1).occupancy, Empty);
  EXPECT_EQ(game->state, Falling);

  // The same lock completing row 2 flashes instead.
  game->score = 500;
  setPiece(6, 8, 0);
  fillRow(2);
  cellAt(game->playfield, 9, 2).occupancy = Empty;
  cellAt(game->playfield, 10, 2).occupancy = Empty;
  putBlock(9, 3);
  timing.dropTimer = timing.dropInterval;
  frame();
  EXPECT_EQ(game->state, Flashing);
  EXPECT_EQ(game->score, 500);
}

// While rows flash the next piece waits at the top; if it already overlaps the stack there it
// locks at once. Such a lock must complete a new row to flash again; otherwise it is a lock at
// the top that completed nothing, and the game is lost.
TEST_F(Loop, AWaitingPieceThatLocksAtOnceMustCompleteANewRow) {
  enum Stack { SpawnAreaFree, CompletesRow3, CompletesNothing };
  struct Case {
    const char* name;
    Stack stack;
    int rowsFlashing;  // after the frame in which the waiting piece may lock
    int points;        // once the flash is over
  };
  const Case cases[] = {
      {"spawn area free", SpawnAreaFree, 1, 100},
      {"the lock completes row 3", CompletesRow3, 2, 200},
      {"the lock completes no row", CompletesNothing, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearGrid();
    game->score = 0;
    game->lines = 0;
    prepareBottomRowClear();
    // The straight piece waits standing in column 11; a block at (11, 2) makes it overlap.
    if (c.stack != SpawnAreaFree) putBlock(11, 2);
    if (c.stack == CompletesRow3) fillRow(3, 11);
    setNext(2);
    hold(KEY_DOWN);
    frameUntilFlashing();
    release(KEY_DOWN);
    ASSERT_EQ(game->state, Flashing);
    setNext(5);  // the T after it overlaps nothing: it only ever waits
    fake_fbsound::state().calls.clear();

    frame(kTick);
    const double startedAt = timing.lastTime;
    if (c.rowsFlashing == 0) {
      EXPECT_EQ(game->state, Falling);
      EXPECT_EQ(blocksInWell(), 0);  // restarted: the flashing row went with the rest
      EXPECT_EQ(soundsStarted(), (std::vector<std::string>{"Set"}));
      continue;
    }
    ASSERT_EQ(game->state, Flashing);
    EXPECT_EQ(game->fullRowCount, c.rowsFlashing);
    if (c.stack == CompletesRow3) {
      EXPECT_EQ(game->fullRows[0], 3);
      EXPECT_EQ(game->fullRows[1], 29);
      EXPECT_EQ(soundsStarted(), (std::vector<std::string>{"Set", "Line"}));
      EXPECT_DOUBLE_EQ(game->flashUntil, startedAt + 1.0);  // the flash starts again
    } else {
      EXPECT_TRUE(soundsStarted().empty());
    }
    while (game->state == Flashing && timing.lastTime < startedAt + 2.0) frame(kTick);
    EXPECT_EQ(game->state, Falling);
    EXPECT_EQ(game->score, c.points);
    EXPECT_EQ(game->lines, c.rowsFlashing);
    EXPECT_EQ(findFullRows(*game), 0);
    init(game->particleSystem, 5000);
  }
}

// Two positions in which every new piece overlapped the stack at once: each lock restarted
// the flash, so the rows were never removed and the game froze with "Set" playing every frame.
TEST_F(Loop, AStackUnderTheSpawnAreaDuringAFlashRestartsTheGame) {
  struct Case {
    const char* name;
    bool holdDown;
  };
  const Case cases[] = {{"a square completes row 2 at the top", false},
                        {"columns 11 and 12 reach row 2 while row 29 clears", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearGrid();
    game->score = 500;
    if (c.holdDown) {
      prepareBottomRowClear();
      for (int r = 2; r <= 28; ++r) {
        putBlock(11, r);
        putBlock(12, r);
      }
      hold(KEY_DOWN);
    } else {
      fillRow(2);
      cellAt(game->playfield, 11, 2).occupancy = Empty;
      cellAt(game->playfield, 12, 2).occupancy = Empty;
      putBlock(11, 3);
      setPiece(6, 10, 0);
      timing.dropTimer = timing.dropInterval;
    }
    fake_fbsound::state().calls.clear();
    frameUntilFlashing();
    ASSERT_EQ(game->state, Flashing);
    EXPECT_EQ(soundsStarted(), (std::vector<std::string>{"Set", "Line"}));

    frame(kTick);  // every template overlaps the stack at row 2: the waiting piece locks
    EXPECT_EQ(game->state, Falling);
    EXPECT_EQ(game->score, 0);
    EXPECT_EQ(blocksInWell(), 0);

    // Ten seconds on, play goes on: no flash outlasts its second and pieces keep falling.
    int flashingRun = 0;
    int longestFlashingRun = 0;
    for (int i = 0; i < 640; ++i) {
      frame(kTick);
      flashingRun = game->state == Flashing ? flashingRun + 1 : 0;
      longestFlashingRun = std::max(longestFlashingRun, flashingRun);
    }
    release(KEY_DOWN);
    EXPECT_LE(longestFlashingRun, 65);
    const auto sounds = soundsStarted();
    EXPECT_LT(std::count(sounds.begin(), sounds.end(), "Set"), 64);
  }
}

TEST_F(Loop, PauseStopsInputAndGravityButNotTheClock) {
  setPiece(6, 8, 5);
  timing.dropTimer = 1.4;
  press(KEY_P);
  frame();
  ASSERT_TRUE(game->paused);
  hold(KEY_LEFT);
  hold(KEY_DOWN);
  press(KEY_UP);
  frame(3.0);
  frame(3.0);
  EXPECT_EQ(game->pieceX, 8);
  EXPECT_EQ(game->pieceY, 5);
  EXPECT_TRUE(soundsStarted().empty());
  release(KEY_LEFT);
  release(KEY_DOWN);
  press(KEY_P);
  frame();
  EXPECT_FALSE(game->paused);
  EXPECT_EQ(game->pieceY, 5);  // six paused seconds did not count toward gravity
  frame(0.1);
  EXPECT_EQ(game->pieceY, 6);  // the timer it had carries on
}

TEST_F(Loop, FlashEndingDuringThePauseStillRemovesItsRows) {
  prepareClear(1);
  dropUntilLocked();
  ASSERT_EQ(game->state, Flashing);
  press(KEY_P);
  frame();
  frame(1.1);
  EXPECT_TRUE(game->paused);
  EXPECT_EQ(game->state, Falling);
  EXPECT_EQ(game->score, 100);
  EXPECT_EQ(soundsStarted().back(), "Crash");
  EXPECT_GT(liveParticles(*game), 0);
}

TEST_F(Loop, ClearedRowThrowsNineteenBurstsFromTheCellCentres) {
  prepareClear(1);
  dropUntilLocked();
  fake_clock::advance(1.1);
  fake_raylib::state().calls.clear();
  runFrame(*game, timing);

  EXPECT_EQ(liveParticles(*game), 19 * 21);
  for (int i = 0; i < 19 * 21; ++i)
    EXPECT_DOUBLE_EQ(game->particleSystem.particles[static_cast<std::size_t>(i)].expiry,
                     timing.lastTime + 2.0);
  // Emitted particles are drawn once at their start, in reverse slot order, before moving.
  const auto lines = fake_raylib::callsNamed("DrawLine");
  ASSERT_EQ(lines.size(), 19u * 21u);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::size_t slot = lines.size() - 1 - k;
    const double cx = static_cast<double>(slot / 21 + 1) * 20 + 440 + 10;
    const double cy = 29 * 20 + 60 + 10;
    EXPECT_NEAR(lines[k].args[0], cx, 3.5) << slot;
    EXPECT_NEAR(lines[k].args[1], cy, 3.5) << slot;
  }
}

TEST_F(Loop, SparksKeepMovingWhilePaused) {
  prepareClear(1);
  dropUntilLocked();
  frame(1.1);
  press(KEY_P);
  frame();
  ASSERT_TRUE(game->paused);
  const Vec2 before = game->particleSystem.particles[0].position;
  frame();
  EXPECT_FALSE(game->particleSystem.particles[0].position == before);
  frame(2.5);
  EXPECT_EQ(liveParticles(*game), 0);
}

TEST_F(Loop, BurstsDrawFromTheGeneratorThePiecesUse) {
  prepareClear(1);
  dropUntilLocked();
  fake_clock::advance(1.1);
  seedRandom(4242);
  runFrame(*game, timing);  // 399 sparks, two draws each
  spawnPiece(*game, false);
  seedRandom(4242);
  for (int i = 0; i < 19 * 21 * 2; ++i) randomUniform();
  EXPECT_EQ(game->nextPiece.templateIndex, static_cast<int>(std::floor(randomUniform() * 7)));
}

TEST(Startup, OpensTheWindowAndLoadsTheSoundsInOrder) {
  fake_raylib::reset();
  fake_fbsound::reset();
  fake_clock::reset();
  auto game = std::make_unique<Game>();
  LoopTiming timing;
  startGame(*game, timing);

  const auto window = fake_raylib::callsNamed("InitWindow");
  ASSERT_EQ(window.size(), 1u);
  EXPECT_EQ(window[0].text, "ZORP!");
  EXPECT_EQ(window[0].args, (std::vector<double>{1280, 720}));
  EXPECT_EQ(fake_raylib::callsNamed("SetConfigFlags")[0].args[0], 0x44);
  EXPECT_EQ(fake_raylib::callsNamed("SetTargetFPS")[0].args[0], 60);
  EXPECT_EQ(fake_raylib::callsNamed("SetWindowMinSize")[0].args, (std::vector<double>{320, 240}));
  // The render target's colour texture is re-stored in the window's pixel order, size kept.
  const auto reorders = fake_raylib::callsNamed("matchWindowPixelOrder");
  ASSERT_EQ(reorders.size(), 1u);
  EXPECT_EQ(reorders[0].args,
            (std::vector<double>{double(game->renderTarget.texture.id), 640, 480}));
  EXPECT_EQ(fake_raylib::callsNamed("LoadTexture")[0].text, "res/gfx/prt/smoke1.png");
  EXPECT_EQ(fake_raylib::callsNamed("LoadFontEx")[0].text, "res/fnt/moon_of_jupiter.ttf");
  EXPECT_EQ(fake_raylib::callsNamed("LoadFontEx")[0].args, (std::vector<double>{12, 0, 250}));
  EXPECT_EQ(game->particleSystem.particles.size(), 5001u);
  EXPECT_EQ(game->pieceX, 10);
  EXPECT_EQ(game->pieceY, 0);

  std::vector<std::string> loads;
  for (const auto& c : fake_fbsound::state().calls)
    if (c.name == "FBS_LOAD_WAVFILE" || c.name == "FBS_LOAD_MP3FILE") loads.push_back(c.text);
  EXPECT_EQ(loads, (std::vector<std::string>{"res/sfx/snd/flip.wav", "res/sfx/snd/move.wav",
                                             "res/sfx/snd/set.wav", "res/sfx/snd/line.wav",
                                             "res/sfx/snd/full.wav", "res/sfx/snd/crash.wav",
                                             "res/sfx/mus/Glass Room.mp3"}));
  const auto creates = fake_fbsound::callsNamed("FBS_CREATE_SOUND");
  ASSERT_EQ(creates.size(), 12u);
  for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(creates[i].args[0], double(i / 2));
  EXPECT_EQ(game->soundIds, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
  const auto master = fake_fbsound::callsNamed("FBS_SET_MASTERVOLUME");
  ASSERT_EQ(master.size(), 1u);
  EXPECT_EQ(master[0].args[0], 1.0);
  EXPECT_TRUE(fake_fbsound::callsNamed("FBS_PLAY_WAVE").empty());  // music is never played

  closeGame(*game);
  std::vector<std::string> order;
  for (const auto& c : fake_raylib::state().calls)
    if (c.name == "UnloadRenderTexture" || c.name == "UnloadTexture" || c.name == "UnloadFont" ||
        c.name == "CloseWindow")
      order.push_back(c.name);
  EXPECT_EQ(order, (std::vector<std::string>{"UnloadRenderTexture", "UnloadTexture", "UnloadFont",
                                             "CloseWindow"}));
  // The font released is the one loaded, not the smoke texture twice.
  EXPECT_EQ(fake_raylib::callsNamed("UnloadFont")[0].args[0], double(game->font.texture.id));
  EXPECT_EQ(fake_fbsound::callsNamed("FBS_DESTROY_SOUND").size(), 12u);
}

std::vector<int> occupancy(const Shape& piece) {
  std::vector<int> out;
  for (const auto& column : piece.cells)
    for (const Cell& cell : column) out.push_back(cell.occupancy);
  return out;
}

// The calls that load the font and the sounds, in order, each as its name, file and numbers.
std::vector<std::string> assetLoads() {
  std::vector<std::string> out;
  const auto add = [&](const std::string& name, const std::string& text,
                       const std::vector<double>& args) {
    std::string line = name + " " + text;
    for (double a : args) line += " " + std::to_string(a);
    out.push_back(line);
  };
  for (const auto& c : fake_raylib::callsNamed("LoadFontEx")) add(c.name, c.text, c.args);
  for (const auto& c : fake_fbsound::state().calls)
    if (c.name == "FBS_LOAD_WAVFILE" || c.name == "FBS_LOAD_MP3FILE" ||
        c.name == "FBS_CREATE_SOUND" || c.name == "FBS_SET_MASTERVOLUME")
      add(c.name, c.text, c.args);
  return out;
}

TEST(Startup, AssetsLeftForLaterPlaySilentlyUntilLoadedThenLoadAsAtOnce) {
  const auto start = [](bool later) {
    fake_raylib::reset();
    fake_fbsound::reset();
    fake_clock::reset();
    seedRandom(7);
    auto game = std::make_unique<Game>();
    game->assetsLater = later;
    LoopTiming timing;
    startGame(*game, timing);
    return std::make_pair(std::move(game), timing);
  };
  const auto turnAFrame = [](Game& game, LoopTiming& timing) {
    fake_raylib::state().keysPressed.insert(KEY_UP);
    fake_clock::advance(1.0 / 60.0);
    runFrame(game, timing);
    fake_raylib::state().keysPressed.clear();
  };
  auto [atOnce, atOnceTiming] = start(false);
  const std::vector<std::string> loadedAtOnce = assetLoads();
  ASSERT_EQ(loadedAtOnce.size(), 1u + 6u + 12u + 1u + 1u);
  turnAFrame(*atOnce, atOnceTiming);
  const std::vector<int> turned = occupancy(atOnce->currentPiece);
  closeGame(*atOnce);

  auto [later, timing] = start(true);
  EXPECT_EQ(assetLoads(), std::vector<std::string>{});
  EXPECT_EQ(later->smokeTexture.id, atOnce->smokeTexture.id);  // the first frame's own texture
  // The game plays meanwhile, every cue silent: the same turn as with the sounds loaded.
  turnAFrame(*later, timing);
  EXPECT_EQ(occupancy(later->currentPiece), turned);
  EXPECT_TRUE(fake_fbsound::callsNamed("FBS_PLAY_SOUND").empty());

  loadSounds(*later);
  loadFont(*later);
  EXPECT_EQ(assetLoads(), loadedAtOnce);
  EXPECT_EQ(later->soundIds, atOnce->soundIds);
  turnAFrame(*later, timing);
  const auto plays = fake_fbsound::callsNamed("FBS_PLAY_SOUND");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].args[0], 0.0);  // the first of the "Flip" source's two voices
  closeGame(*later);
}

}  // namespace
