// The two raylib calls of the particle draw pass, doing nothing but keeping a checksum, so a
// benchmark linked with them sees the pass's own cost without a recorder's or a GPU's.
#include "null_raylib.h"

#include "raylib.h"

namespace null_raylib {
long long checksum = 0;
}

extern "C" {

void DrawLine(int startPosX, int startPosY, int endPosX, int endPosY, Color color) {
  null_raylib::checksum += startPosX + startPosY + endPosX + endPosY + color.r;
}

void DrawTexturePro(Texture2D texture, Rectangle, Rectangle dest, Vector2 origin, float,
                    Color tint) {
  null_raylib::checksum += texture.id + static_cast<long long>(dest.x + origin.x) + tint.a;
}

}  // extern "C"
