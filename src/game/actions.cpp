/*
 * Builds one frame's Actions from the keyboard, each available gamepad, then the touch gesture.
 * Keyboard and pads only set flags through ||, so devices asking together give one action.
 */
#include "game/actions.h"

#include "raylib.h"

Actions readActions(TouchGesture& touch, double now) {
  Actions a;
  a.moveLeft = IsKeyDown(KEY_LEFT);
  a.moveRight = IsKeyDown(KEY_RIGHT);
  a.turn = IsKeyPressed(KEY_UP);
  a.dropFaster = IsKeyDown(KEY_DOWN);
  a.pause = IsKeyPressed(KEY_P);

  // Every slot: a platform may put a newly plugged pad in any of them (Linux starts at the last).
  for (int pad = 0; pad < kGamepadCount; ++pad) {
    if (!IsGamepadAvailable(pad)) continue;
    const float x = GetGamepadAxisMovement(pad, GAMEPAD_AXIS_LEFT_X);
    const float y = GetGamepadAxisMovement(pad, GAMEPAD_AXIS_LEFT_Y);
    // A stick at -0.6 moves left and one at -0.4 is ignored; the limit is inclusive, so exactly
    // -0.5 counts.
    a.moveLeft = a.moveLeft || IsGamepadButtonDown(pad, GAMEPAD_BUTTON_LEFT_FACE_LEFT) ||
                 x <= -kStickDeadZone;
    a.moveRight = a.moveRight || IsGamepadButtonDown(pad, GAMEPAD_BUTTON_LEFT_FACE_RIGHT) ||
                  x >= kStickDeadZone;
    a.dropFaster = a.dropFaster || IsGamepadButtonDown(pad, GAMEPAD_BUTTON_LEFT_FACE_DOWN) ||
                   y >= kStickDeadZone;
    a.turn = a.turn || IsGamepadButtonPressed(pad, GAMEPAD_BUTTON_RIGHT_FACE_DOWN) ||
             IsGamepadButtonPressed(pad, GAMEPAD_BUTTON_LEFT_FACE_UP);
    a.pause = a.pause || IsGamepadButtonPressed(pad, GAMEPAD_BUTTON_MIDDLE_RIGHT);
  }

  // Touch is read last, with the flags gathered so far.
  readTouch(touch, now, a);
  return a;
}
