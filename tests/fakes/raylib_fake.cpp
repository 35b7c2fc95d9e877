/*
 * Implements the raylib window, input, drawing, resource and rlgl functions as C-linkage stubs
 * over one State. Calls with effects append a Call holding their numbers, text and colour; queries
 * answer from scripted fields and are not recorded. All loaders take ids from the single
 * nextTextureId counter, so ids never repeat across textures, render targets and fonts until
 * reset. reset replaces the whole State, including the call list and the counter.
 */
#include "raylib_fake.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace fake_raylib {

// One per program, built on first use; unlike the audio fake it is destroyed normally at exit.
State& state() {
  static State s;
  return s;
}

void reset() { state() = State{}; }

// Copies the matching calls in the order they were made.
std::vector<Call> callsNamed(const std::string& name) {
  std::vector<Call> out;
  for (const Call& c : state().calls)
    if (c.name == name) out.push_back(c);
  return out;
}

namespace {
// The colour defaults to all zero for calls that have none, as Call's own default does.
void record(std::string name, std::vector<double> args, std::string text = {},
            Color color = {0, 0, 0, 0}) {
  state().calls.push_back({std::move(name), std::move(args), std::move(text), color});
}
}  // namespace

}  // namespace fake_raylib

using fake_raylib::record;
using fake_raylib::state;

extern "C" {

void SetConfigFlags(unsigned int flags) { record("SetConfigFlags", {double(flags)}); }
void InitWindow(int width, int height, const char* title) {
  // A null title is recorded as empty text.
  record("InitWindow", {double(width), double(height)}, title ? title : "");
}
void CloseWindow(void) { record("CloseWindow", {}); }
bool WindowShouldClose(void) { return state().shouldClose; }
// Answers the fixed kWindowHandle, so the window watch fake can tell whether it was handed this
// window.
void* GetWindowHandle(void) { return fake_raylib::kWindowHandle; }
void SetWindowMinSize(int width, int height) {
  record("SetWindowMinSize", {double(width), double(height)});
}
void SetTargetFPS(int fps) { record("SetTargetFPS", {double(fps)}); }
void BeginDrawing(void) { record("BeginDrawing", {}); }
void EndDrawing(void) { record("EndDrawing", {}); }
void ClearBackground(Color color) { record("ClearBackground", {}, {}, color); }
// There is no edge detection: a key answers true on every frame until the test removes it from the
// set.
bool IsKeyPressed(int key) { return state().keysPressed.count(key) > 0; }
int GetRenderWidth(void) { return state().renderWidth; }
int GetRenderHeight(void) { return state().renderHeight; }
bool IsKeyDown(int key) { return state().keysDown.count(key) > 0; }

// Only slots 0 to 3 exist; any other index answers false instead of indexing past the array.
bool IsGamepadAvailable(int gamepad) {
  return gamepad >= 0 && gamepad < 4 && state().gamepads[gamepad].available;
}
bool IsGamepadButtonDown(int gamepad, int button) {
  return IsGamepadAvailable(gamepad) && state().gamepads[gamepad].buttonsDown.count(button) > 0;
}
bool IsGamepadButtonPressed(int gamepad, int button) {
  return IsGamepadAvailable(gamepad) && state().gamepads[gamepad].buttonsPressed.count(button) > 0;
}
// For an unplugged pad or an axis outside 0..5, triggers answer their resting -1 and other axes 0;
// an axis outside the range is never a trigger, so it answers 0.
float GetGamepadAxisMovement(int gamepad, int axis) {
  const bool trigger = axis == GAMEPAD_AXIS_LEFT_TRIGGER || axis == GAMEPAD_AXIS_RIGHT_TRIGGER;
  if (!IsGamepadAvailable(gamepad) || axis < 0 || axis >= 6) return trigger ? -1.0f : 0.0f;
  return state().gamepads[gamepad].axes[axis];
}
int GetTouchPointCount(void) { return static_cast<int>(state().touches.size()); }
// An index outside the fingers down answers (-1, -1).
Vector2 GetTouchPosition(int index) {
  const auto& t = state().touches;
  return index >= 0 && static_cast<std::size_t>(index) < t.size()
             ? t[static_cast<std::size_t>(index)]
             : Vector2{-1.0f, -1.0f};
}

// The recorded numbers are posX, posY and fontSize, with the text and colour alongside.
void DrawText(const char* text, int posX, int posY, int fontSize, Color color) {
  record("DrawText", {double(posX), double(posY), double(fontSize)}, text ? text : "", color);
}
void DrawRectangle(int posX, int posY, int width, int height, Color color) {
  record("DrawRectangle", {double(posX), double(posY), double(width), double(height)}, {}, color);
}
void DrawRectangleLines(int posX, int posY, int width, int height, Color color) {
  record("DrawRectangleLines", {double(posX), double(posY), double(width), double(height)}, {},
         color);
}
void DrawLine(int startPosX, int startPosY, int endPosX, int endPosY, Color color) {
  record("DrawLine", {double(startPosX), double(startPosY), double(endPosX), double(endPosY)}, {},
         color);
}
// Fourteen numbers in this order: texture id, width, height, the source's x, y, width and height,
// the same four for dest, origin x and y, then rotation; the tint goes in the colour.
void DrawTexturePro(Texture2D texture, Rectangle source, Rectangle dest, Vector2 origin,
                    float rotation, Color tint) {
  record("DrawTexturePro",
         {double(texture.id), double(texture.width), double(texture.height), source.x, source.y,
          source.width, source.height, dest.x, dest.y, dest.width, dest.height, origin.x, origin.y,
          rotation},
         {}, tint);
}

// Recorded as a call carrying the level and the formatted text, which is cut to 511 characters.
void TraceLog(int logLevel, const char* text, ...) {
  char line[512];
  va_list args;
  va_start(args, text);
  std::vsnprintf(line, sizeof line, text, args);
  va_end(args);
  record("TraceLog", {double(logLevel)}, line);
}

// Never fails; every texture is 32 by 32 and takes the next id.
Texture2D LoadTexture(const char* fileName) {
  record("LoadTexture", {}, fileName ? fileName : "");
  return Texture2D{static_cast<unsigned int>(state().nextTextureId++), 32, 32, 1,
                   PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
}
void UnloadTexture(Texture2D texture) { record("UnloadTexture", {double(texture.id)}); }
// Takes two ids, framebuffer first and texture second. Example: in a fresh state rt.id is 1 and
// rt.texture.id is 2.
RenderTexture2D LoadRenderTexture(int width, int height) {
  record("LoadRenderTexture", {double(width), double(height)});
  RenderTexture2D rt{};
  rt.id = static_cast<unsigned int>(state().nextTextureId++);
  rt.texture = Texture2D{static_cast<unsigned int>(state().nextTextureId++), width, height, 1,
                         PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
  return rt;
}
void UnloadRenderTexture(RenderTexture2D target) {
  record("UnloadRenderTexture", {double(target.id)});
}
// Records only whether codepoints were given (1 or 0), never the pointer itself; the glyph count
// copies codepointCount and the atlas is 128 by 128.
Font LoadFontEx(const char* fileName, int fontSize, const int* codepoints, int codepointCount) {
  record("LoadFontEx", {double(fontSize), codepoints ? 1.0 : 0.0, double(codepointCount)},
         fileName ? fileName : "");
  Font font{};
  font.baseSize = fontSize;
  font.glyphCount = codepointCount;
  font.texture = Texture2D{static_cast<unsigned int>(state().nextTextureId++), 128, 128, 1,
                           PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
  return font;
}
void UnloadFont(Font font) { record("UnloadFont", {double(font.texture.id)}); }
void SetTextureFilter(Texture2D texture, int filter) {
  record("SetTextureFilter", {double(texture.id), double(filter)});
}

// rlgl: the batch flush and the blending switch around the opaque squares.
void rlDrawRenderBatchActive(void) { record("rlDrawRenderBatchActive", {}); }
void rlEnableColorBlend(void) { record("rlEnableColorBlend", {}); }
void rlDisableColorBlend(void) { record("rlDisableColorBlend", {}); }
void rlDisableDepthMask(void) { record("rlDisableDepthMask", {}); }
void rlEnableDepthMask(void) { record("rlEnableDepthMask", {}); }
void rlEnableDepthTest(void) { record("rlEnableDepthTest", {}); }

// rlgl: the copies of the grid between the window and the render target.
int rlGetVersion(void) { return state().glVersion; }
void rlBindFramebuffer(unsigned int target, unsigned int framebuffer) {
  record("rlBindFramebuffer", {double(target), double(framebuffer)});
}
void rlDisableFramebuffer(void) { record("rlDisableFramebuffer", {}); }
// All nine numbers are recorded in argument order, the buffer mask last.
void rlBlitFramebuffer(int srcX, int srcY, int srcWidth, int srcHeight, int dstX, int dstY,
                       int dstWidth, int dstHeight, int bufferMask) {
  record("rlBlitFramebuffer",
         {double(srcX), double(srcY), double(srcWidth), double(srcHeight), double(dstX),
          double(dstY), double(dstWidth), double(dstHeight), double(bufferMask)});
}

}  // extern "C"
