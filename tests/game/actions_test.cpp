/*
 * Tests readActions, which turns the fake raylib input state (keys, gamepad slots, touches) into
 * one frame's Actions, and then checks that those actions reach a running game. The table tests
 * reset the fake state, script one device state, call readActions and compare describe()'s
 * one-line text with the expected text. Touch cases feed one TouchGesture frame after frame,
 * because it carries the gesture across frames; it must be back at None after the final lift. The
 * DevicePlay fixture runs whole game frames to check that pad, key and drag input move, turn, drop
 * and pause the piece in the frame it arrives, and only once per frame.
 */
#include <string>
#include <vector>

#include "game/actions.h"
#include "game_fixture.h"

namespace {

using fake_raylib::state;

// The five actions and the drag, as one comparable line.
std::string describe(const Actions& a) {
  // Words come in a fixed order, so expected strings compare exactly: moveLeft with dropFaster
  // gives "left drop", and dragColumns -2 gives "drag-2".
  std::string s;
  if (a.moveLeft) s += "left ";
  if (a.moveRight) s += "right ";
  if (a.turn) s += "turn ";
  if (a.dropFaster) s += "drop ";
  if (a.pause) s += "pause ";
  if (a.dragColumns != 0) s += "drag" + std::to_string(a.dragColumns) + " ";
  // Removes the trailing space; a frame with no action describes as the empty string, which the
  // cases use for "nothing".
  if (!s.empty()) s.pop_back();
  return s;
}

struct DeviceCase {
  const char* what;
  // Runs after fake_raylib::reset(), so it only adds to a blank state; `actions` is the expected
  // describe() text.
  void (*script)(fake_raylib::State&);
  const char* actions;
};

// Marks the slot available and returns it, so a case can plug a pad and give it input in one
// expression; the stale-buttons case shows that a slot left unavailable must be ignored.
fake_raylib::Gamepad& plugged(fake_raylib::State& s, int pad) {
  s.gamepads[pad].available = true;
  return s.gamepads[pad];
}

// Turn and pause come only from presses, so holding Up or A gives nothing. The stick's dead zone
// includes its edge: -0.49 on the X axis gives nothing, while -0.5 moves left. Pushing the stick
// up never turns.
const DeviceCase kDeviceCases[] = {
    {"nothing", [](fake_raylib::State&) {}, ""},
    {"Left held", [](fake_raylib::State& s) { s.keysDown.insert(KEY_LEFT); }, "left"},
    {"Right held", [](fake_raylib::State& s) { s.keysDown.insert(KEY_RIGHT); }, "right"},
    {"Up pressed", [](fake_raylib::State& s) { s.keysPressed.insert(KEY_UP); }, "turn"},
    {"Up held after its press", [](fake_raylib::State& s) { s.keysDown.insert(KEY_UP); }, ""},
    {"Down held", [](fake_raylib::State& s) { s.keysDown.insert(KEY_DOWN); }, "drop"},
    {"P pressed", [](fake_raylib::State& s) { s.keysPressed.insert(KEY_P); }, "pause"},
    {"d-pad left held",
     [](fake_raylib::State& s) { plugged(s, 0).buttonsDown.insert(GAMEPAD_BUTTON_LEFT_FACE_LEFT); },
     "left"},
    {"d-pad right held",
     [](fake_raylib::State& s) {
       plugged(s, 0).buttonsDown.insert(GAMEPAD_BUTTON_LEFT_FACE_RIGHT);
     },
     "right"},
    {"d-pad down held",
     [](fake_raylib::State& s) { plugged(s, 0).buttonsDown.insert(GAMEPAD_BUTTON_LEFT_FACE_DOWN); },
     "drop"},
    {"d-pad up pressed",
     [](fake_raylib::State& s) {
       plugged(s, 0).buttonsPressed.insert(GAMEPAD_BUTTON_LEFT_FACE_UP);
     },
     "turn"},
    {"A pressed",
     [](fake_raylib::State& s) {
       plugged(s, 0).buttonsPressed.insert(GAMEPAD_BUTTON_RIGHT_FACE_DOWN);
     },
     "turn"},
    {"A held after its press",
     [](fake_raylib::State& s) {
       plugged(s, 0).buttonsDown.insert(GAMEPAD_BUTTON_RIGHT_FACE_DOWN);
     },
     ""},
    {"Start pressed",
     [](fake_raylib::State& s) {
       plugged(s, 0).buttonsPressed.insert(GAMEPAD_BUTTON_MIDDLE_RIGHT);
     },
     "pause"},
    {"B, X, Y and Select pressed",
     [](fake_raylib::State& s) {
       plugged(s, 0).buttonsPressed = {GAMEPAD_BUTTON_RIGHT_FACE_RIGHT,
                                       GAMEPAD_BUTTON_RIGHT_FACE_LEFT, GAMEPAD_BUTTON_RIGHT_FACE_UP,
                                       GAMEPAD_BUTTON_MIDDLE_LEFT};
     },
     ""},
    {"stick left inside the dead zone",
     [](fake_raylib::State& s) { plugged(s, 0).axes[GAMEPAD_AXIS_LEFT_X] = -0.49f; }, ""},
    {"stick left on the dead zone's edge",
     [](fake_raylib::State& s) { plugged(s, 0).axes[GAMEPAD_AXIS_LEFT_X] = -0.5f; }, "left"},
    {"stick right all the way",
     [](fake_raylib::State& s) { plugged(s, 0).axes[GAMEPAD_AXIS_LEFT_X] = 1.0f; }, "right"},
    {"stick down outside the dead zone",
     [](fake_raylib::State& s) { plugged(s, 0).axes[GAMEPAD_AXIS_LEFT_Y] = 0.7f; }, "drop"},
    {"stick up: no turn",
     [](fake_raylib::State& s) { plugged(s, 0).axes[GAMEPAD_AXIS_LEFT_Y] = -1.0f; }, ""},
    {"stick down-left",
     [](fake_raylib::State& s) {
       plugged(s, 0).axes[GAMEPAD_AXIS_LEFT_X] = -0.7f;
       // Slot 0 was already made available by the line above, so the second axis is set on it
       // directly.
       s.gamepads[0].axes[GAMEPAD_AXIS_LEFT_Y] = 0.7f;
     },
     "left drop"},
    {"right stick and triggers",
     [](fake_raylib::State& s) {
       auto& pad = plugged(s, 0);
       pad.axes[GAMEPAD_AXIS_RIGHT_X] = -1.0f;
       pad.axes[GAMEPAD_AXIS_RIGHT_Y] = 1.0f;
       // Only the left stick and the face, d-pad and Start buttons count; the right stick and both
       // triggers at full travel give no action.
       pad.axes[GAMEPAD_AXIS_LEFT_TRIGGER] = pad.axes[GAMEPAD_AXIS_RIGHT_TRIGGER] = 1.0f;
     },
     ""},
    {"an unplugged slot's stale buttons",
     [](fake_raylib::State& s) {
       // Slot 1 is never made available, so its leftover held and pressed buttons must not count.
       s.gamepads[1].buttonsDown.insert(GAMEPAD_BUTTON_LEFT_FACE_LEFT);
       s.gamepads[1].buttonsPressed.insert(GAMEPAD_BUTTON_MIDDLE_RIGHT);
     },
     ""},
    {"key and pad turn in one frame",
     [](fake_raylib::State& s) {
       s.keysPressed.insert(KEY_UP);
       // A key and a pad in another slot both ask for a turn, but Actions holds one flag, so
       // describe shows "turn" once.
       plugged(s, 2).buttonsPressed.insert(GAMEPAD_BUTTON_RIGHT_FACE_DOWN);
     },
     "turn"},
    {"two pads pause in one frame",
     [](fake_raylib::State& s) {
       plugged(s, 0).buttonsPressed.insert(GAMEPAD_BUTTON_MIDDLE_RIGHT);
       plugged(s, 3).buttonsPressed.insert(GAMEPAD_BUTTON_MIDDLE_RIGHT);
     },
     "pause"},
};

TEST(ReadActions, EachDeviceInputGivesItsAction) {
  for (const DeviceCase& c : kDeviceCases) {
    // Resetting per case keeps one script's keys or pads from leaking into the next case.
    fake_raylib::reset();
    c.script(state());
    TouchGesture touch;
    EXPECT_EQ(describe(readActions(touch, 0.0)), c.actions) << c.what;
  }
}

TEST(ReadActions, EveryGamepadSlotIsRead) {
  // Linux hands a first pad the last slot; the browser and Windows the first.
  for (int slot = 0; slot < kGamepadCount; ++slot) {
    fake_raylib::reset();
    auto& pad = plugged(state(), slot);
    pad.buttonsDown.insert(GAMEPAD_BUTTON_LEFT_FACE_RIGHT);
    // A held button, a pressed button and an axis on the same slot check all three kinds of read
    // for each slot index.
    pad.buttonsPressed.insert(GAMEPAD_BUTTON_RIGHT_FACE_DOWN);
    pad.axes[GAMEPAD_AXIS_LEFT_Y] = 0.9f;
    TouchGesture touch;
    EXPECT_EQ(describe(readActions(touch, 0.0)), "right turn drop") << "slot " << slot;
  }
}

// One frame of touches: the fingers' positions (none: all lifted) and the clock.
struct TouchFrame {
  std::vector<Vector2> fingers;
  double at;
  // The expected describe() text after readActions sees this frame.
  const char* actions;  // what the frame asks for
};

struct GestureCase {
  const char* what;
  std::vector<TouchFrame> frames;
};

// The drag values fit a count in 20-pixel steps from where the last reported column ended. Going
// 600 to 620 gives drag1; 665 is 45 px past 620, so drag2. Going left, 555 is -45, so drag-2 and
// the count restarts at 560; then 575 (+15) gives nothing and 581 (+21) gives drag1. A 100-pixel
// jump gives drag5 in one frame.
const GestureCase kGestures[] = {
    {"a tap turns when lifted",
     {{{{600, 300}}, 0.0, ""}, {{{603, 302}}, 0.1, ""}, {{}, 0.2, "turn"}}},
    {"a press held too long is no tap", {{{{600, 300}}, 0.0, ""}, {{}, 0.6, ""}}},
    {"a slide right moves a column per square",
     {{{{600, 300}}, 0.0, ""},
      {{{619, 302}}, 0.1, ""},
      {{{620, 305}}, 0.2, "drag1"},
      {{{665, 305}}, 0.3, "drag2"},
      {{}, 0.4, ""}}},
    {"a slide left, then back right",
     {{{{600, 300}}, 0.0, ""},
      {{{555, 300}}, 0.1, "drag-2"},
      {{{575, 290}}, 0.2, ""},
      {{{581, 310}}, 0.3, "drag1"},
      {{}, 0.4, ""}}},
    {"a fast slide moves many columns in one frame",
     {{{{600, 300}}, 0.0, ""}, {{{700, 300}}, 0.02, "drag5"}, {{}, 0.04, ""}}},
    {"a slide down drops faster until lifted",
     {{{{600, 300}}, 0.0, ""},
      {{{605, 325}}, 0.1, "drop"},
      {{{640, 330}}, 0.2, "drop"},  // keeps dropping, sideways travel ignored
      {{{640, 330}}, 0.9, "drop"},
      {{}, 1.0, ""}}},
    {"a slide up does nothing", {{{{600, 300}}, 0.0, ""}, {{{600, 270}}, 0.1, ""}, {{}, 0.2, ""}}},
    {"a two-finger tap pauses",
     {{{{600, 300}}, 0.0, ""},
      {{{600, 300}, {700, 320}}, 0.05, ""},
      {{{700, 320}}, 0.15, ""},
      {{}, 0.2, "pause"}}},
    {"a long two-finger press does nothing", {{{{600, 300}, {700, 320}}, 0.0, ""}, {{}, 0.8, ""}}},
    {"a second finger stops a slide",
     {{{{600, 300}}, 0.0, ""},
      {{{600, 300}, {800, 300}}, 0.05, ""},
      {{{700, 300}, {800, 300}}, 0.1, ""},
      {{}, 0.2, "pause"}}},
    {"a new gesture after a slide starts afresh",
     {{{{600, 300}}, 0.0, ""},
      {{{630, 300}}, 0.1, "drag1"},
      {{}, 0.2, ""},
      {{{630, 300}}, 0.3, ""},
      {{}, 0.35, "turn"}}},
};

TEST(TouchGestures, FramesOfTouchesGiveTheirActions) {
  for (const GestureCase& g : kGestures) {
    fake_raylib::reset();
    TouchGesture touch;
    for (std::size_t k = 0; k < g.frames.size(); ++k) {
      // The fingers are replaced each frame; an empty vector means every finger is lifted.
      state().touches = g.frames[k].fingers;
      EXPECT_EQ(describe(readActions(touch, g.frames[k].at)), g.frames[k].actions)
          << g.what << ", frame " << k;
    }
    // Every case ends with all fingers lifted, so any gesture still open at that point is a
    // failure.
    EXPECT_EQ(touch.kind, TouchGesture::None) << g.what << ": not over when lifted";
  }
}

// Only occupancy is compared, which is enough to tell a turned piece from an unturned one whatever
// its colours.
bool sameShape(const Shape& a, const Shape& b) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (a.cells[c][r].occupancy != b.cells[c][r].occupancy) return false;
  return true;
}

// The devices in a running game: the rules see actions in the frame they happen.
class DevicePlay : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Runs the game's first frame before the grid is cleared and the piece placed, so the tests
    // start from a running game.
    frame();
    clearGrid();
    setPiece(6, 8, 5);
    // Drops the sounds recorded so far, so each test's soundsStarted() lists only its own sounds.
    fake_fbsound::state().calls.clear();
  }
  // Unlike plugged(), this leaves availability alone, so tests can plug and unplug the slot
  // themselves.
  fake_raylib::Gamepad& pad(int slot) { return state().gamepads[slot]; }
};

TEST_F(DevicePlay, APadPluggedInWhileRunningMovesTurnsDropsAndPausesInTheSameFrame) {
  frame();
  // With no input the piece stays at column 8, the baseline for the moves that follow.
  EXPECT_EQ(game->pieceX, 8);
  pad(3).available = true;
  pad(3).buttonsDown.insert(GAMEPAD_BUTTON_LEFT_FACE_LEFT);
  frame();
  EXPECT_EQ(game->pieceX, 7);
  pad(3).buttonsDown.clear();
  pad(3).axes[GAMEPAD_AXIS_LEFT_X] = 0.8f;
  frame(0.05);
  EXPECT_EQ(game->pieceX, 8);
  pad(3).axes[GAMEPAD_AXIS_LEFT_X] = 0.0f;

  Shape turned = game->currentPiece;
  // The expected shape is a rotated copy made before the press, so the check needs no knowledge of
  // the rotation itself.
  rotateShape(turned);
  pad(3).buttonsPressed.insert(GAMEPAD_BUTTON_RIGHT_FACE_DOWN);
  frame();
  EXPECT_TRUE(sameShape(game->currentPiece, turned));

  const int y = game->pieceY;
  pad(3).buttonsDown.insert(GAMEPAD_BUTTON_LEFT_FACE_DOWN);
  frame();
  EXPECT_EQ(game->pieceY, y);  // the held drop gathers a whole interval: the next frame steps
  frame();
  EXPECT_EQ(game->pieceY, y + 1);
  pad(3).buttonsDown.clear();

  pad(3).buttonsPressed.insert(GAMEPAD_BUTTON_MIDDLE_RIGHT);
  frame();
  EXPECT_TRUE(game->paused);
  pad(3).available = false;  // unplugged: the game stays paused and still
  frame();
  EXPECT_TRUE(game->paused);
  pad(0).available = true;
  // A pad in another slot can end the pause that slot 3 started before it was unplugged.
  pad(0).buttonsPressed.insert(GAMEPAD_BUTTON_MIDDLE_RIGHT);
  frame();
  EXPECT_FALSE(game->paused);
  // The sounds are one Move for each sideways step and one Flip for the turn; the drop and the two
  // pause toggles add none.
  EXPECT_EQ(soundsStarted(), (std::vector<std::string>{"Move", "Move", "Flip"}));
}

TEST_F(DevicePlay, AKeyAndAPadHeldTogetherActOncePerFrame) {
  // Nine frames with Left held on the keyboard alone, then on the keyboard and two pads.
  std::vector<int> alone, together;
  hold(KEY_LEFT);
  for (int i = 0; i < 9; ++i) {
    frame();
    alone.push_back(game->pieceX);
  }
  // Puts the piece back where the keyboard-only run started, so the two column sequences compare
  // step by step.
  setPiece(6, 8, 5);
  pad(0).available = pad(1).available = true;
  pad(0).buttonsDown.insert(GAMEPAD_BUTTON_LEFT_FACE_LEFT);
  // Pad 0's d-pad and pad 1's stick both ask for left on top of the key; any extra step would make
  // `together` differ from `alone`.
  pad(1).axes[GAMEPAD_AXIS_LEFT_X] = -1.0f;
  for (int i = 0; i < 9; ++i) {
    frame();
    together.push_back(game->pieceX);
  }
  EXPECT_EQ(together, alone);

  // Up and A pressed in one frame: one quarter turn, one sound.
  release(KEY_LEFT);
  pad(0).buttonsDown.clear();
  pad(1).axes[GAMEPAD_AXIS_LEFT_X] = 0.0f;
  // Clears the sounds so only this frame's turn is counted.
  fake_fbsound::state().calls.clear();
  Shape once = game->currentPiece;
  rotateShape(once);
  press(KEY_UP);
  pad(0).buttonsPressed.insert(GAMEPAD_BUTTON_RIGHT_FACE_DOWN);
  frame();
  EXPECT_TRUE(sameShape(game->currentPiece, once));
  EXPECT_EQ(soundsStarted(), (std::vector<std::string>{"Flip"}));
}

TEST_F(DevicePlay, ADragMovesThePieceAtOnceUpToTheWall) {
  const Shape held = game->currentPiece;
  state().touches = {{600, 300}};
  frame();
  // 80 px is four 20-pixel squares, so the piece goes from column 8 to 4 in one frame with a
  // single Move sound.
  state().touches = {{520, 300}};  // four squares left, in one frame
  frame();
  EXPECT_EQ(game->pieceX, 4);
  EXPECT_EQ(soundsStarted(), (std::vector<std::string>{"Move"}));
  // 320 px further left is 16 more columns, more than the space to the wall, so the piece stops
  // against it.
  state().touches = {{200, 300}};  // far past the wall: the piece stops against it
  frame();
  const int atWall = game->pieceX;
  EXPECT_LT(atWall, 4);
  EXPECT_FALSE(canMoveLeft(*game));
  state().touches.clear();
  // Lifting the finger neither moves the piece nor turns it, because the touch had slid.
  frame();
  EXPECT_EQ(game->pieceX, atWall);
  EXPECT_TRUE(sameShape(game->currentPiece, held));  // the lift was no tap: no turn
  EXPECT_EQ(soundsStarted(), (std::vector<std::string>{"Move", "Move"}));
}

}  // namespace
