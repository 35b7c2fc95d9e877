#pragma once

#include <cstdint>

#include "game/touch_gesture.h"

// What the player asks of the game in one frame, whichever device asked. The rules read only
// this; readActions is the one place that knows the devices.
struct Actions {
  bool moveLeft = false;    // held: moves at the repeat pace
  bool moveRight = false;   // held
  bool turn = false;        // pressed in this frame: one quarter turn
  bool dropFaster = false;  // held
  bool pause = false;       // pressed in this frame: pause or resume
  // A finger's drag: columns to move at once in this frame, negative to the left.
  std::int32_t dragColumns = 0;
};

// raylib gamepads read: the first four, wherever a platform puts a newly plugged pad.
constexpr int kGamepadCount = 4;
// How far the left stick must lean, of its full travel, to count as a held direction.
constexpr float kStickDeadZone = 0.5f;

// The keyboard, every connected gamepad and the touch screen, as this frame's actions. Any
// device asking for an action asks for it once: held and pressed flags are merged, not added.
// now: the frame's clock reading, for the touch gestures.
Actions readActions(TouchGesture& touch, double now);
