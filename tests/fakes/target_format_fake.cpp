#include "game/target_format.h"
#include "raylib_fake.h"

void matchWindowPixelOrder(const Texture2D& texture) {
  fake_raylib::state().calls.push_back(
      {"matchWindowPixelOrder",
       {double(texture.id), double(texture.width), double(texture.height)},
       {},
       {}});
}
