/*
 * Turns touch points into piece actions frame by frame, keeping one TouchGesture between frames.
 * readTouch opens a gesture on the first touch, fixes its kind after a square's travel and adds
 * drags or faster drops; once no finger is down, finish turns a short gesture into a pause or a
 * turn and resets it.
 */
#include "game/touch_gesture.h"

#include <algorithm>
#include <cmath>

#include "game/actions.h"
#include "raylib.h"

namespace {

// What the finger asked for when all fingers are up again.
void finish(TouchGesture& gesture, double now, Actions& actions) {
  // Only a gesture no longer than kTapSeconds acts here; a finger that slid has left Undecided and
  // turns nothing.
  if (now - gesture.startTime <= kTapSeconds) {
    if (gesture.fingers >= 2)
      actions.pause = true;
    else if (gesture.kind == TouchGesture::Undecided)
      actions.turn = true;
  }
  gesture = TouchGesture{};
}

}  // namespace

void readTouch(TouchGesture& gesture, double now, Actions& actions) {
  const int count = GetTouchPointCount();
  if (count <= 0) {
    if (gesture.kind != TouchGesture::None) finish(gesture, now, actions);
    return;
  }
  const Vector2 at = GetTouchPosition(0);
  if (gesture.kind == TouchGesture::None) {
    gesture.kind = TouchGesture::Undecided;
    gesture.startX = gesture.countedX = at.x;
    gesture.startY = at.y;
    gesture.startTime = now;
  }
  gesture.fingers = std::max(gesture.fingers, count);
  // A second finger makes it a two-finger gesture, which moves nothing.
  if (gesture.fingers >= 2) return;

  const float dx = at.x - gesture.startX;
  const float dy = at.y - gesture.startY;
  if (gesture.kind == TouchGesture::Undecided &&
      (std::fabs(dx) >= kTouchSquare || std::fabs(dy) >= kTouchSquare)) {
    // Down wins only when the drop exceeds the sideways travel; a tie such as dx 20 and dy 20 goes
    // Sideways.
    if (dy > std::fabs(dx))
      gesture.kind = TouchGesture::Down;
    else if (std::fabs(dx) >= std::fabs(dy))
      gesture.kind = TouchGesture::Sideways;
    else
      gesture.kind = TouchGesture::Other;  // upward: nothing
  }
  if (gesture.kind == TouchGesture::Sideways) {
    // countedX moves in whole squares, so a 45-pixel slide right gives two columns and keeps 5
    // toward the next one.
    while (at.x - gesture.countedX >= kTouchSquare) {
      actions.dragColumns += 1;
      gesture.countedX += kTouchSquare;
    }
    while (gesture.countedX - at.x >= kTouchSquare) {
      actions.dragColumns -= 1;
      gesture.countedX -= kTouchSquare;
    }
  }
  if (gesture.kind == TouchGesture::Down) actions.dropFaster = true;
}
