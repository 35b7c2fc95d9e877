/*
 * Replaces the game's window-to-texture copy helpers with recorders that append to the raylib
 * fake's call list, so tests see them in order among the drawing calls, texture id first in each
 * call's numbers.
 */
#include "game/target_format.h"
#include "raylib_fake.h"

void matchWindowPixelOrder(const Texture2D& texture) {
  fake_raylib::state().calls.push_back(
      {"matchWindowPixelOrder",
       {double(texture.id), double(texture.width), double(texture.height)},
       {},
       {}});
}

void copyWindowToTexture(const Texture2D& texture, int x, int y, int windowX, int windowY,
                         int width, int height) {
  fake_raylib::state().calls.push_back({"copyWindowToTexture",
                                        {double(texture.id), double(x), double(y), double(windowX),
                                         double(windowY), double(width), double(height)},
                                        {},
                                        {}});
}
