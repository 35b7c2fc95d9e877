#pragma once

#include <set>
#include <string>
#include <vector>

#include "raylib.h"

// A recording stand-in for the raylib functions the game calls. Tests script the keyboard,
// the gamepads, the touches and the close request, then read back every call in order.
namespace fake_raylib {

struct Call {
  std::string name;
  std::vector<double> args;  // numbers in argument order (rectangles and vectors flattened)
  std::string text;          // DrawText's text, file names, window title
  Color color{0, 0, 0, 0};   // the call's colour, when it has one
};

// A gamepad slot as raylib reports it. An unplugged slot answers nothing, whatever is scripted.
struct Gamepad {
  bool available = false;
  std::set<int> buttonsDown;     // IsGamepadButtonDown answers true for these
  std::set<int> buttonsPressed;  // IsGamepadButtonPressed answers true for these
  float axes[6] = {0.0f, 0.0f, 0.0f, 0.0f, -1.0f, -1.0f};  // triggers rest at -1
};

struct State {
  std::vector<Call> calls;
  std::set<int> keysDown;     // IsKeyDown answers true for these
  std::set<int> keysPressed;  // IsKeyPressed answers true for these
  Gamepad gamepads[4];
  std::vector<Vector2> touches;  // the fingers down, in game pixels
  bool shouldClose = false;      // WindowShouldClose's answer
  int nextTextureId = 1;
  int renderWidth = 1280;  // the window's size in pixels, as GetRenderWidth/Height answer
  int renderHeight = 720;
  int glVersion = 3;  // rlGetVersion's answer: RL_OPENGL_33
};

State& state();
void reset();

// What GetWindowHandle answers.
inline void* const kWindowHandle = reinterpret_cast<void*>(0x5a0);

// The calls with this name, in order.
std::vector<Call> callsNamed(const std::string& name);

}  // namespace fake_raylib
