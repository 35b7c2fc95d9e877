#pragma once

#include <cstdint>

struct Actions;

// One gesture on a touch screen, from the first finger down to the last one up, in game pixels
// (raylib scales touches to the game's frame wherever the page shows it).
//
// The gestures: a finger that slides sideways moves the piece a column for every square's width
// it travels; one that slides down drops the piece faster until it is lifted; a short tap turns
// the piece; a short tap of two fingers pauses or resumes. A finger decides what it does once it
// has travelled a square's width from where it came down, and keeps to that until lifted.
struct TouchGesture {
  enum Kind : std::int8_t { None, Undecided, Sideways, Down, Other };
  Kind kind = None;
  std::int32_t fingers = 0;  // the most fingers down at once in this gesture
  float startX = 0.0f;       // where the first finger came down
  float startY = 0.0f;
  float countedX = 0.0f;  // where the last column was counted, in a sideways slide
  double startTime = 0.0;
};

// A square's width in game pixels: the travel of a column's move, and the travel after which a
// finger is no longer tapping.
constexpr float kTouchSquare = 20.0f;
// The longest tap, from finger down to finger up.
constexpr double kTapSeconds = 0.5;

// Follows the gesture by this frame's touches and adds what it asks for to actions.
void readTouch(TouchGesture& gesture, double now, Actions& actions);
